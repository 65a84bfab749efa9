#pragma once
// Turning the surface with the mouse and keys, without a window system: how each gesture step
// moves the eye, the texts it writes into the angle and distance fields, and the queue that
// lets input come faster than frames.
//
// The eye's values are always those of its texts (at most two decimals), so a frame drawn from
// the texts is the frame of the eye, and Start afterwards draws it again.

#include <optional>
#include <string>

#include "Parameters.h"

// Where the eye is: horizontal and vertical angle in degrees, centre distance.
struct TEye {
    double alfa = 0.0;
    double beta = 0.0;
    double dist = 0.0;

    bool operator==(const TEye &) const = default;
};

// The eye of the default texts: 30, 30, 7.
TEye HomeEye();

// The eye the angle and distance texts name, or nullopt when one of them is not a number or is
// beyond the range of a double ("1e5000"): a gesture then does not turn.
std::optional<TEye> EyeOfTexts(const TParameterTexts &texts);

// The texts of an eye, with at most two decimals and no trailing zeros:
//   (29.5, 30, 7.7) -> "29.5", "30", "7.7"     (-0.001, 0.125, 8.47) -> "0", "0.13", "8.47"
void WriteEyeTexts(const TEye &eye, TParameterTexts &texts);

// A drag by (dx, dy) pixels, rows growing downwards, turns the surface as if it were grabbed:
// half a degree a pixel, to the right lowers the horizontal angle, downwards raises the vertical
// angle. The vertical angle stays within -89..89; one typed beyond that range is kept until the
// motion brings it back:  beta 88 by dy 10 -> 89   beta 120 by dy 10 -> 120   by dy -10 -> 115.
TEye Dragged(const TEye &eye, int dx, int dy);

// A turn by the arrow keys: degrees to the right (horizontal angle down) and upwards (vertical
// angle down), clamped as a drag is.
TEye Turned(const TEye &eye, double right, double up);

// Wheel notches towards the surface (positive) or away: each divides or multiplies the distance
// by 1.1. A step that would give a distance of 1e6 or more, or one that rounds to zero, is not
// taken (the text stays short and the eye off the origin).
TEye MovedCloser(const TEye &eye, int notches);

// The eye as its texts give it back: each value rounded to two decimals.
TEye RoundedEye(const TEye &eye);

// Input that comes faster than frames: keeps only the newest eye, and asks for a frame only
// when none is waiting already.
class TFrameQueue {
  public:
    // Holds `eye` as the next frame; true when the caller must schedule a frame (none was
    // waiting), false when the waiting one will draw this eye instead.
    bool Post(const TEye &eye);

    // The eye to draw now, or nullopt when nothing is waiting (a frame was dropped).
    std::optional<TEye> Take();

    // Forgets the waiting eye.
    void Clear() { pending_.reset(); }

  private:
    std::optional<TEye> pending_;
};
