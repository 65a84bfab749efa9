#pragma once
// An animated turn: the picture drawn again and again with the horizontal angle moved on by the
// same number of degrees each time, written as a looping GIF.
//
// The angle of frame k (k = 0, 1, ...) is a text, as the --alfa option takes one:
//  - frame 0: the --alfa text itself, as given;
//  - frame k >= 1: ALFA + k * DEGREES worked out exactly in decimal from the two texts' decimal
//    values, and written out in full: "-" for a value below zero, the integer digits without
//    leading zeros ("0" when there are none), then, when the value has a fractional part, "."
//    and its digits without trailing zeros. No exponent, no blanks.
// So `surface3d-render --alfa TEXT x.png` with frame k's text draws frame k's picture.
//
// A frame whose projection faults (a horizontal angle of 0, 90, 180, 270 or 360, a vertical one
// of 0) is drawn at the nearest angles that do not, a hundredth of a degree at a time in the
// turn's direction (NearestDrawableAngles): ("0", "45") frame 2 -> "90" faults, drawn at
// "90.01"; with --beta 0 the vertical angle becomes "0.01". The frame is then the picture of
// `surface3d-render --alfa 90.01 x.png`.
//
//   ("30", "5", 3) -> "45"        ("30", "2.5", 1) -> "32.5"      ("1", "-0.25", 4) -> "0"
//   ("-1", "0.3", 5) -> "0.5"     ("3e1", "1e-2", 2) -> "30.02"   (" 30 ", "5", 0) -> " 30 "

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Draw3D.h"
#include "DrawableAngles.h"
#include "Holes.h"
#include "options.h"

// A sum whose text would be longer than this many characters is refused (only exponents in the
// thousands come near it).
inline constexpr std::size_t kMaxTurnedTextLength = 10000;

// Frame k's angle text, as above. Throws UsageError when alfa or degrees is not a number, or the
// text would be longer than kMaxTurnedTextLength.
std::string TurnedAngleText(std::string_view alfa, std::string_view degrees, int k);

// Every frame was left out: no file is written. what() says so.
class NoFrameError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Told about a frame left out: its number k, its angle text and the fault's message.
using LeftOutNote = std::function<void(int k, const std::string &alfa, const std::string &message)>;

// Told about a frame drawn at other angles than asked: its number k, the angles asked and drawn.
using MovedNote = std::function<void(int k, const TAngleTexts &asked, const TAngleTexts &drawn)>;

// Draws options.frames pictures into `view`, frame k with frame k's angle text (moved to the
// nearest drawable angles when its projection faults; `moved` is told), and writes the ones
// that complete to options.outputPath as a looping GIF with options.delay between frames.
// A frame that faults even so is left out and `note` is told; `frameDone` is told the number of
// frames drawn so far after each one. Returns the number of frames written; `samples`, when
// given, is told the grid's samples and how many were undefined (the same in every frame, as
// only the angle changes).
// Throws TInvalidNumber (a field is not a number), UsageError (an angle text too long) before
// anything is drawn; NoFrameError when every frame faults, or when every sample is undefined;
// PictureFileError for the file. Only a complete file replaces the target.
int WriteTurningGif(const RenderOptions &options, TDraw3D &view, const LeftOutNote &note,
                    const MovedNote &moved, const std::function<void(int done)> &frameDone = {},
                    TSampleCount *samples = nullptr);
