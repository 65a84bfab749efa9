/*
 * Walks the notches one at a time, popping a remembered window when the direction reverses and
 * asking the callback for a new one otherwise, so a single call can do both.
 */
#include "ZoomTrail.h"

#include <cstdlib>

std::optional<TWindowTexts> TZoomTrail::Zoom(const TWindowTexts &window, const TZoomPoint &at,
                                             int notches, const TZoomNotch &notch) {
    const int direction = notches > 0 ? 1 : -1;
    std::optional<TWindowTexts> zoomed;
    TWindowTexts current = window;
    for (int i = 0; i < std::abs(notches); ++i) {
        if (from_.empty() || current != last_ || at != at_) {
            from_.clear(); // a new trail from here
            at_ = at;
        }
        if (!from_.empty() && direction == -direction_) {
            current = from_.back(); // back to where the last notch came from
            from_.pop_back();
        } else {
            const std::optional<TWindowTexts> next = notch(current, direction);
            if (!next) {
                break; // the zoom's end
            }
            // Two notches in, then three out: the first two pop and empty the trail, so the third
            // is computed and sets the new direction.
            if (from_.empty()) {
                direction_ = direction;
            }
            from_.push_back(current);
            current = *next;
        }
        last_ = current;
        zoomed = current;
    }
    return zoomed;
}
