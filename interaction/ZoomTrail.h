#pragma once
// Zoom steps that give their texts back. Every notch rounds the window limits to their texts
// and derives the upper y limit to two decimals, so a notch out does not undo a notch in
// exactly: computed from the texts, + then - from the defaults would end at a lower y of
// -2.9996, not -3. The trail remembers the windows its notches started from, and a notch that
// goes back the way the last one came, about the same point, from the window that notch gave,
// returns the window it started from, texts and all:
//
//   -3.8, 3.2, -3, 1.67   +  -> -3.1, 2.5, -2.533, 1.20   -  -> -3.8, 3.2, -3, 1.67
//   from the defaults + + - -, or two notches in at once and two out    -> the defaults
//   + about the centre, - about the bottom-right corner (computed) -> -4.5, 2.5, -2.533, 2.13
//
// Any other notch is computed from the window it is given (the zoom's own rounding), and one
// that does not go on from the trail's last window (texts changed by another step, typed, or
// undone; another point; another client size) starts a new trail. The trail holds one window
// per notch taken in one direction: no more than the notches between the window it began from
// and the end of the zoom's range.

#include <functional>
#include <optional>
#include <vector>

#include "WindowSteps.h"

// Where a zoom is about: the point of the picture at these fractions of its width and height
// (it stays where it is), and the view's client size, from which the upper y limit is derived.
struct TZoomPoint {
    double fx = 0.5;
    double fy = 0.5;
    int clientWidth = 0;
    int clientHeight = 0;

    bool operator==(const TZoomPoint &) const = default;
};

// One notch in (+1) or out (-1) from a window, or nullopt where it is not taken (Zoomed).
using TZoomNotch = std::function<std::optional<TWindowTexts>(const TWindowTexts &, int notch)>;

class TZoomTrail {
  public:
    // The window after `notches` notches (positive: in) about `at` from `window`, notch by
    // notch, each one taken back or computed by `notch`; nullopt when not one notch is taken.
    std::optional<TWindowTexts> Zoom(const TWindowTexts &window, const TZoomPoint &at, int notches,
                                     const TZoomNotch &notch);

  private:
    std::vector<TWindowTexts> from_; // the window each notch of the trail started from
    TWindowTexts last_;              // the window the trail's last notch gave
    TZoomPoint at_;
    int direction_ = 0; // of the trail's notches
};
