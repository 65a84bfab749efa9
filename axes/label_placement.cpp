#include "label_placement.h"

#include <array>
#include <optional>

std::vector<TPlacedLabel> PlaceLabels(std::span<const TLabelCandidate> candidates,
                                      const TPictureText &text, int width, int height) {
    std::vector<TPlacedLabel> placed;
    const auto fits = [&](const TTextBox &box) {
        if (box.Empty() || !box.Inside(width, height)) {
            return false;
        }
        for (const TPlacedLabel &other : placed) {
            if (box.Touches(other.box, kSpacing)) {
                return false;
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const TLabelCandidate &candidate = candidates[i];
        const std::array<TSide, 2> sides = {candidate.side, Opposite(candidate.side)};
        std::optional<TPlacedLabel> chosen;
        for (const std::string &shown : candidate.texts) {
            for (const TSide side : sides) {
                const TScreenPoint origin = text.OriginFor(shown, candidate.point, side, kLabelGap);
                const TTextBox box = text.Measure(shown).Moved(origin);
                if (fits(box)) {
                    chosen = TPlacedLabel{shown, origin, box, i};
                    break;
                }
            }
            if (chosen) {
                break;
            }
        }
        if (chosen) {
            placed.push_back(*chosen);
        }
    }
    return placed;
}
