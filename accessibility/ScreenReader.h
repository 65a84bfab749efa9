#pragma once
// What a screen reader reads of the program beyond what Qt tells it by itself. Qt already gives
// every control its role, the buttons their captions as names and the tooltips as descriptions;
// the toolkit makes the two windows windows (AT-SPI "frame", named by their captions) and the
// picture an image (AccessibleRoles.h). Here:
//
// The eleven fields get the names their rows of kFields give them (Fields.h), unique among them,
// and the labels before them become their buddies (AT-SPI "labelled by"); the captions stay as
// they are:
//   EditAlfa     "Horizontal angle"            labelled by "Horizont. angle"
//   EditX1       "Scale, left x"               labelled by "x =" (the first field of its row)
//   EditX2       "Scale, right x"              (no label of its own)
//
// The view's picture is the image "Picture"; its description says what the picture shows, from
// the texts the fields held for it, and changes whenever a picture is finished:
//   at start-up          "Blank: Start draws the wire-frame of z = exp(−x²−y²)·cos(4x²+2y²)"
//   a Start completes,   "Wire-frame of z = exp(−x²−y²)·cos(4x²+2y²), horizontal angle 30°,
//   a gesture's frame     vertical angle 30°, distance 7"
//   a Start faults       "Not finished: the wire-frame of z = …, horizontal angle 90°, vertical
//                         angle 30°, distance 7, stopped at “Invalid floating point operation”;
//                         the picture shows what was drawn before the fault"
//                        (a fault while the texts are read leaves the previous picture, a fault
//                         while drawing a part of the new one: both were drawn before it)
//   a Start stops at a text that is not a number: nothing is drawn and the description stays,
//                         as true of the picture as before
// Blanks around a text are left out ("  7 " reads "distance 7"). A picture of a typed formula
// names it as typed: "Wire-frame of z = x^2-y^2, horizontal angle 30°, ...". A picture drawn
// with hidden lines says so after the eye: "..., distance 7, hidden lines removed" (and
// "..., distance 7, hidden lines removed, stopped at ..." when a Start faults). A picture that
// shows its heights (the box with axes, the colour bar) names the box, if drawn, and them after
// the eye and its options, the heights written as the box's labels write numbers (RangeTexts):
// "..., distance 7, in a box with axes, heights from −0.44 to 1". A Start that faults drew no
// box: its description names none.
// A grid other than 50 x 50 is named after the formula: "z = x^2-y^2, grid 200 x 100,
// horizontal angle ...". Undefined samples are told after the rest:
//   some undefined       "Wire-frame of z = sqrt(1-x^2-y^2), ..., distance 7; 558 of 2 500
//                         samples undefined, left out"
//   all undefined        "Nothing drawn: the wire-frame of z = 1/(x-x), ..., distance 7 has all
//                         2 500 samples undefined"

#include <optional>
#include <string_view>

#include "Frame.h"
#include "FrameOptions.h"
#include "Grid.h"
#include "Holes.h"
#include "Parameters.h"

class QLabel;
class QLineEdit;
class QWidget;

// Names the control panel's field of `row` and gives it its label, if any, as its buddy.
void NameFieldForScreenReaders(const TField &row, QLineEdit &edit, QLabel *label);

// Names the view's picture, lets it take the focus, and describes it as start-up leaves it,
// blank.
void DescribeBlankPicture(QWidget &picture);

// The picture shows the finished drawing of `texts`, of the typed `formula` unless it is empty,
// on `grid`, with `samples` undefined of the grid's.
void DescribeFinishedPicture(QWidget &picture, const TParameterTexts &texts,
                             std::string_view formula = {}, const TFrameOptions &options = {},
                             const TGrid &grid = {}, const TSampleCount &samples = {},
                             const std::optional<TDrawnHeights> &heights = std::nullopt);

// A Start from `texts` ended at the fault whose message is `fault`.
void DescribeStoppedPicture(QWidget &picture, const TParameterTexts &texts, std::string_view fault,
                            std::string_view formula = {}, const TFrameOptions &options = {},
                            const TGrid &grid = {});
