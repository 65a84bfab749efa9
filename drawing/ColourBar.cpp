/*
 * The strip and its labels both take their place from ColourBarRect, so for one picture size they
 * line up, and both are left out when it gives nullopt. DrawColourBar paints into the view's image
 * from the colour table, while LayOutColourBarLabels draws nothing and hands placed labels back to
 * its caller. The heights given for the labels must be the range the colours were made with, or
 * the text would name the wrong colours.
 */
#include "ColourBar.h"

#include <cmath>
#include <cstddef>

#include "tick_rule.h"

std::optional<TColourBarRect> ColourBarRect(int width, int height) {
    if (width < 2 * kColourBarGap + kColourBarWidth || height < 10) {
        return std::nullopt;
    }
    const int right = width - 1 - kColourBarGap;
    return TColourBarRect{right - kColourBarWidth + 1, right, height / 10, 9 * height / 10};
}

void DrawColourBar(TDraw3D &view, const THeightColours &colours) {
    const std::optional<TColourBarRect> bar =
        ColourBarRect(view.Image.Width(), view.Image.Height());
    if (!bar) {
        return;
    }
    const long rows = bar->bottom - bar->top + 1;
    for (int row = bar->top; row <= bar->bottom; ++row) {
        // Multiplying before dividing spreads 256 bands over the rows without gaps at the ends:
        // with 401 rows the top row gives band 0, entry 255, and the last gives 256 * 400 / 401 =
        // 255, entry 0. The band stays below 256 because row - top is below rows.
        const auto band = static_cast<std::size_t>(kPaletteSize * (row - bar->top) / rows);
        const TRgb colour = colours.Table()[kPaletteSize - 1 - band];
        view.DrawLine({bar->left, row}, {bar->right, row}, colour.r, colour.g, colour.b);
    }
}

std::vector<TPlacedLabel> LayOutColourBarLabels(int width, int height, double lowest,
                                                double highest, const TPictureText &text,
                                                std::span<const TPlacedLabel> taken) {
    const std::optional<TColourBarRect> bar = ColourBarRect(width, height);
    if (!bar) {
        return {};
    }
    // Pixel rows grow downwards: the highest height at the top row.
    const auto candidate = [&](std::string label, int row) {
        return TLabelCandidate{
            .texts = {std::move(label)},
              .point = { bar->left - 1,             row},
              .side = TSide::Left
        };
    };
    const TRangeTexts ends = RangeTexts(lowest, highest);
    std::vector<TLabelCandidate> candidates;
    // Written as a negation so that a NaN end also comes here; equal ends would make rowsPerUnit
    // below divide by zero.
    if (!(highest > lowest)) {
        candidates.push_back(candidate(ends.hi, (bar->top + bar->bottom) / 2));
    } else {
        const double rowsPerUnit = (bar->bottom - bar->top) / (highest - lowest);
        const auto rowOf = [&](double z) {
            return bar->bottom - static_cast<int>(std::lround((z - lowest) * rowsPerUnit));
        };
        candidates.push_back(candidate(ends.hi, bar->top));
        candidates.push_back(candidate(ends.lo, bar->bottom));
        const TTicks ticks = TicksFor(lowest, highest);
        for (std::size_t i = 0; i < ticks.values.size(); ++i) {
            const int row = rowOf(ticks.values[i]);
            // Ticks that round to an end row are dropped, since the end labels stand there: for
            // -0.44 to 1 over rows 50 to 450, tick 1 lands on row 50 and goes, tick 0 on row 328
            // and stays.
            if (row > bar->top && row < bar->bottom) {
                TLabelCandidate between = candidate(ticks.labels[i], row);
                const std::string shorter = ShortTickLabel(ticks.values[i], ticks.labels[i]);
                if (shorter != ticks.labels[i]) {
                    between.texts.push_back(shorter);
                }
                candidates.push_back(std::move(between));
            }
        }
    }
    return PlaceLabels(candidates, text, width, height, taken);
}
