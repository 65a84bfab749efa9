#pragma once
// Angles that cannot be shown: the projection set-up faults for a few eyes (a horizontal angle
// of 0, 90, 180, 270 or 360, a vertical angle of 0, with most other angles). The gestures and the
// animated turn draw such an eye at the nearest eye that does not fault, in steps of a hundredth
// of a degree (the gestures' two-decimal texts), in the direction the motion went:
//
//   asked (alfa, beta)   direction   drawn
//   90, 30               +1, 0       90.01, 30
//   0, 30                -1, 0       -0.01, 30
//   30, 0                0, +1       30, 0.01
//   30, 0                +1, 0       30, 0.01     (only the vertical angle can mend it)
//   45, 30               any         45, 30       (draws as asked)
//
// Start never moves an angle: it draws what the fields say, or shows the fault.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The two angle texts of an eye.
struct TAngleTexts {
    std::string alfa;
    std::string beta;

    bool operator==(const TAngleTexts &) const = default;
};

// The furthest an angle is moved, in hundredths of a degree.
inline constexpr int kMaxAngleNudge = 100;

// Whether the projection set-up faults for the angles the texts name, read as Start reads them
// (to Real6), with a centre distance of 1 (the distance moves the eye, never the fault). False
// for a text that is not a number (Start reports that itself).
bool ProjectionFaults(std::string_view alfa, std::string_view beta);

// A text moved by a number of hundredths of a degree (negative: downwards).
using TAngleShift = std::function<std::string(const std::string &text, int hundredths)>;

// The angles as asked when they draw; otherwise the nearest that do, k = 1, 2, ... hundredths
// away: first the angle the motion moved alone (the horizontal one when it moved both or
// neither), then the other alone, then both, each in its direction (+1 or -1; 0 for an angle
// the motion did not move, which is then moved upwards).
// nullopt when none within kMaxAngleNudge hundredths draws.
std::optional<TAngleTexts> NearestDrawableAngles(const TAngleTexts &asked, int alfaDirection,
                                                 int betaDirection, const TAngleShift &shift);
