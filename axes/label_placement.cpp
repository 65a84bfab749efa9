/*
 * Makes one greedy pass over the candidates, testing each trial box against the picture, the
 * labels placed so far and those in `taken`; nothing placed is moved later, so the result depends
 * on the order of the candidates.
 */
#include "label_placement.h"

#include <array>
#include <optional>

std::vector<TPlacedLabel> PlaceLabels(std::span<const TLabelCandidate> candidates,
                                      const TPictureText &text, int width, int height,
                                      std::span<const TPlacedLabel> taken) {
    std::vector<TPlacedLabel> placed;
    const auto clear = [](const TTextBox &box, std::span<const TPlacedLabel> others) {
        for (const TPlacedLabel &other : others) {
            if (box.Touches(other.box, kSpacing)) {
                return false;
            }
        }
        return true;
    };
    // `placed` is captured by reference, so each call sees the labels accepted up to then. A text
    // that measures to an empty box is refused.
    const auto fits = [&](const TTextBox &box) {
        return !box.Empty() && box.Inside(width, height) && clear(box, placed) && clear(box, taken);
    };
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const TLabelCandidate &candidate = candidates[i];
        const std::array<TSide, 2> sides = {candidate.side, Opposite(candidate.side)};
        std::vector<TScreenPoint> points = {candidate.point};
        if (candidate.fallback) {
            points.push_back(*candidate.fallback);
        }
        std::optional<TPlacedLabel> chosen;
        // The break below leaves only the loop over sides; the `!chosen` conditions end the outer
        // two, so a later text or point cannot replace the first fit.
        for (std::size_t p = 0; p < points.size() && !chosen; ++p) {
            for (std::size_t t = 0; t < candidate.texts.size() && !chosen; ++t) {
                const std::string &shown = candidate.texts[t];
                for (const TSide side : sides) {
                    const TScreenPoint origin = text.OriginFor(shown, points[p], side, kLabelGap);
                    const TTextBox box = text.Measure(shown).Moved(origin);
                    if (fits(box)) {
                        // The index ties a label to its candidate, as positions shift when one is
                        // left out: with candidate 1 of 0..2 dropped, placed[1].candidate is 2.
                        chosen = TPlacedLabel{shown, origin, box, i};
                        break;
                    }
                }
            }
        }
        if (chosen) {
            placed.push_back(*chosen);
        }
    }
    return placed;
}
