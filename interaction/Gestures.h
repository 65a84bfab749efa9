#pragma once
// Turning the surface with the mouse and keys, without a window system: how each gesture step
// moves the eye, the texts it writes into the angle and distance fields, and the queue that
// lets input come faster than frames.
//
// The eye's values are always those of its texts (at most two decimals), so a frame drawn from
// the texts is the frame of the eye, and Start afterwards draws it again.

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "Parameters.h"
#include "WindowSteps.h"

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

// Ctrl+wheel notches towards the surface (positive) or away: each divides or multiplies the
// distance by 1.1. The steps keep the distance's magnitude within 0.1 .. 1e6, where every step
// changes its two-decimal text: a step that would take it nearer than 0.1 or to 1e6 and beyond is
// not taken, and from a typed distance nearer than 0.1 the first step away goes to 0.1 (its sign
// kept; from 0 to 0.1):
//   7 by 1 -> 6.36   0.11 by 1 -> 0.1   0.1 by 1 -> 0.1   990000 by -1 -> 990000
//   0.04 by -1 -> 0.1   -0.04 by -1 -> -0.1   0.04 by 1 -> 0.04   5e6 by 1 -> 4545454.55
TEye MovedCloser(const TEye &eye, int notches);

// The eye as its texts give it back: each value rounded to two decimals.
TEye RoundedEye(const TEye &eye);

// Which of the eye's values a step moves: a horizontal drag or turn the horizontal angle, a
// vertical one the vertical angle, Ctrl+wheel and Ctrl++ / Ctrl+- the distance, Home all three.
struct TEyeAxes {
    bool alfa = false;
    bool beta = false;
    bool dist = false;
};

// Where a gesture step starts from. The screen is the state: a value the step does not move is
// the one the fields show (and the picture, drawn from them); a value it moves goes on from the
// eye the gesture last asked for, so that repeated steps pass an angle whose picture faults
// (that frame is not shown and the fields keep the last good texts). A text typed since the
// gesture last read or wrote it wins over both. While a frame is still waiting to be drawn, the
// step goes on from the waiting eye, which is about to be on the screen. (The view asks only for
// eyes whose projection draws (DrawableEye), so a frame that faults is one whose drawing does,
// an eye inside the surface; the rows below take a faulting angle as their example.)
//
//   fields        last asked   waiting  step moves  starts from
//   1, 30, 7      0, 30, 7     no       alfa        0, 30, 7    Right from 0 (faulted): -1
//   1, 30, 7      0, 30, 7     no       dist        1, 30, 7    Ctrl+wheel draws 1, 30, 6.36
//   80, 30, 7     90, 30, 7    no       alfa        90, 30, 7   Shift+Left: 100
//   30, 30, 7     29, 30, 7    yes      dist        29, 30, 7   the waiting turn is kept
//   45*, 30, 7    0, 30, 7     no       alfa        45, 30, 7   * typed: the typed value
//
// An angle asked for at a value whose projection faults is drawn a hundredth on (DrawableEye);
// the step that goes on moving it starts from the value asked, not the one drawn, so the
// hundredth does not stay in the motion: Right from 1 asks 0 and draws -0.01, the next Right
// gives -1 and a Left instead 1 again. Steps of the same gesture that leave that angle alone (a
// drag's vertical motions) keep this; a step of another gesture that moves the eye but leaves
// that angle alone (Ctrl++, Up) starts from the field, and from then on the drawn value is the
// angle's. Zooming and panning move no value of the eye and change nothing of this.
//
// A Start run draws from the fields alone: afterwards the gesture starts from them again.
class TGestureEye {
  public:
    // The eye a step that moves `moved` starts from, for the fields' texts now; nullopt when
    // an angle or the distance text gives no eye (EyeOfTexts).
    std::optional<TEye> From(const TParameterTexts &texts, TEyeAxes moved);

    // The step asked for `eye` and draws `drawn` (its faulting angles moved on); its frame
    // waits to be drawn.
    void Asked(TEye eye, TEye drawn);

    void Asked(const TEye &eye) { Asked(eye, eye); }

    // A new gesture begins (a press, a key, a burst of wheel notches).
    void NewGesture() { newGesture_ = true; }

    // The waiting frame was shown, and the fields now hold `texts`.
    void Shown(const TParameterTexts &texts);

    // The waiting frame faulted and is not shown: the fields keep their texts.
    void Dropped() { waiting_ = false; }

    // Forgets the last asked eye: the next step starts from the fields alone.
    void Forget();

  private:
    std::optional<TEye> asked_;       // as the last step asked for it
    TEye drawn_;                      // as its frame draws it
    TEyeAxes moved_;                  // what the step in progress moves
    std::array<std::string, 3> read_; // the fields' texts when the gesture last read or wrote
    bool waiting_ = false;
    bool newGesture_ = false; // no step asked for an eye since the gesture began
};

// Input that comes faster than frames: keeps only the newest frame (an eye, or all the texts a
// frame draws from), and asks for a frame only when none is waiting already.
template <class TFrame = TEye> class TFrameQueue {
  public:
    // Holds `frame` as the next frame; true when the caller must schedule a frame (none was
    // waiting), false when the waiting one will draw this frame instead.
    bool Post(const TFrame &frame) {
        const bool schedule = !pending_.has_value();
        pending_ = frame;
        return schedule;
    }

    // The frame to draw now, or nullopt when nothing is waiting (a frame was dropped).
    std::optional<TFrame> Take() {
        std::optional<TFrame> frame = std::move(pending_);
        pending_.reset();
        return frame;
    }

    // The frame waiting to be drawn, if any.
    const std::optional<TFrame> &Waiting() const { return pending_; }

    // Forgets the waiting frame.
    void Clear() { pending_.reset(); }

  private:
    std::optional<TFrame> pending_;
};
