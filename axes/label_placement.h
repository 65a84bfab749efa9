#pragma once
// Placing labels in a picture so that none is cut by the picture's edge and none overlaps
// another.
//
// Each candidate is a point (a tick's end, a point beyond an axis's middle), the side of it the
// label should stand on, its texts (the full one first, then shorter forms of the same thing) and
// perhaps a second point to stand by when no text fits at the first (the axis's middle itself).
// Candidates are taken in the order given, and an earlier one keeps its place: the caller lists
// what matters most first. For each candidate the order of preference is
//   1. the full text on the preferred side,
//   2. the full text on the opposite side,
//   3. each shorter text, on the preferred side and then on the opposite one,
//   4. steps 1 to 3 at the second point,
//   5. left out.
// A place is taken when the text's box lies inside the picture and stays at least kSpacing pixels
// clear of every label placed before. The two sides across are never tried: there the label
// would sit on the line it names.
//
//   picture 100 x 50; "10" Right of {90, 25}      -> does not fit, so Left of it
//   two candidates at the same point, same side    -> the second moves to the other side
//   "12345" at {2, 25} in a picture 20 wide, with no shorter text -> left out
//   "z" at {-30, 25} (off the picture), second point {10, 25}      -> beside {10, 25}

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "picture_text.h"
#include "screen_point.h"

struct TLabelCandidate {
    std::vector<std::string> texts; // full first, then shorter forms
    TScreenPoint point;
    TSide side = TSide::Right;
    std::optional<TScreenPoint> fallback = std::nullopt; // the second point, if any
};

struct TPlacedLabel {
    std::string text;
    TScreenPoint origin; // of the baseline
    TTextBox box;        // in picture pixels
    std::size_t candidate = 0;
};

inline constexpr int kSpacing = 2;  // pixels between two labels' boxes
inline constexpr int kLabelGap = 3; // pixels between a label's box and its point

// `taken`: the boxes of labels placed before, by another stage, that these stay clear of too.
std::vector<TPlacedLabel> PlaceLabels(std::span<const TLabelCandidate> candidates,
                                      const TPictureText &text, int width, int height,
                                      std::span<const TPlacedLabel> taken = {});
