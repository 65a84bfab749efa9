// Line rasteriser: the midpoint form of Bresenham's algorithm in integers, always run from the
// left endpoint, writing straight into the rows of the 24-bit bitmap.
//
// Screen space: column x grows to the right, row y grows downwards. A pixel in column c is the
// bytes 3c (blue), 3c + 1 (green), 3c + 2 (red) of its row. A line asks the bitmap for its rows
// once, all those between its ends (every one of them gets a pixel), and walks a pointer through
// them: three bytes a column, a row's length a row.

#include <cstddef>
#include <cstdint>

#include "Draw3D.h"
#include "hidden_lines.h"
#include "visible_runs.h"

namespace {

struct Colour {
    std::uint8_t b, g, r;
};

inline void Plot(std::uint8_t *pixel, Colour colour) {
    pixel[0] = colour.b;
    pixel[1] = colour.g;
    pixel[2] = colour.r;
}

inline bool Inside(TScreenPoint p, std::int32_t width, std::int32_t height) {
    return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height;
}

inline bool Inside(TScreenPoint P1, TScreenPoint P2, const tk::Bitmap &bitmap) {
    return Inside(P1, bitmap.Width(), bitmap.Height()) &&
           Inside(P2, bitmap.Width(), bitmap.Height());
}

// The pixels of the line between two pixels on the bitmap, handed to plot(pixel address, column,
// row) one by one, from the left end (a vertical line from P1). Always inlined, so that the plain
// DrawLine is the bare loop.
//
// One column per step on a shallow line, one row per step on a steep one; the other coordinate
// advances when the decision value e is above 0. Horizontal, vertical and diagonal lines are the
// same loops: e stays at or below 0 when the other coordinate does not change (a 0 difference),
// and above it when that changes at every step (equal differences). The decision value and its
// increments are 64-bit: twice a difference of two in-range coordinates does not fit 32 bits on
// a raster taller or wider than 2^30.
template <class PlotPixel>
[[gnu::always_inline]] inline void Rasterise(tk::Bitmap &bitmap, TScreenPoint P1, TScreenPoint P2,
                                             PlotPixel plot) {
    std::int32_t x = P1.x;
    std::int32_t y = P1.y;
    std::int32_t x2 = P2.x;
    std::int32_t y2 = P2.y;
    if (x2 < x) {
        x = P2.x;
        y = P2.y;
        x2 = P1.x;
        y2 = P1.y;
    }
    const std::int64_t run = static_cast<std::int64_t>(x2) - x;
    const std::int64_t rise = static_cast<std::int64_t>(y2) - y;
    const std::int32_t s = rise > 0 ? 1 : -1;
    const std::int64_t a = rise > 0 ? rise : -rise;
    const auto stride = static_cast<std::ptrdiff_t>(bitmap.BytesPerLine());
    const std::ptrdiff_t rowStep = s * stride;
    const std::int32_t top = y < y2 ? y : y2;
    std::uint8_t *pixel = bitmap.ScanLines(top, y < y2 ? y2 : y) +
                          static_cast<std::ptrdiff_t>(y - top) * stride +
                          static_cast<std::ptrdiff_t>(x) * 3;
    plot(pixel, x, y);
    if (a > run) { // steep
        std::int64_t e = 2 * run - a;
        const std::int64_t stay = 2 * run;
        const std::int64_t advance = 2 * (run - a);
        while (y != y2) {
            y += s;
            pixel += rowStep;
            if (e > 0) {
                ++x;
                pixel += 3;
                e += advance;
            } else {
                e += stay;
            }
            plot(pixel, x, y);
        }
    } else { // shallow, horizontal, diagonal or a single pixel
        std::int64_t e = 2 * a - run;
        const std::int64_t stay = 2 * a;
        const std::int64_t advance = 2 * (a - run);
        while (x < x2) {
            ++x;
            pixel += 3;
            if (e > 0) {
                y += s;
                pixel += rowStep;
                e += advance;
            } else {
                e += stay;
            }
            plot(pixel, x, y);
        }
    }
}

} // namespace

void TDraw3D::DrawLine(TScreenPoint P1, TScreenPoint P2, std::uint8_t R, std::uint8_t G,
                       std::uint8_t B) {
    DrawProjectedLine(TScreenEnd::AtPixel(P1), TScreenEnd::AtPixel(P2), R, G, B);
}

void TDraw3D::DrawProjectedLine(const TScreenEnd &E1, const TScreenEnd &E2, std::uint8_t R,
                                std::uint8_t G, std::uint8_t B) {
    const TScreenPoint P1 = E1.pixel;
    const TScreenPoint P2 = E2.pixel;
    // The bounds are the picture's, read afresh on every call; no clipping unless asked for.
    if (!Inside(P1, P2, Image)) {
        if (ClipLines) {
            DrawClippedLine(P1, P2, R, G, B);
        }
        return;
    }
    if (Segments != nullptr) {
        Segments->Add({P1, P2, R, G, B, E1.exact, E2.exact});
    }
    const Colour colour{B, G, R};
    Rasterise(Image, P1, P2,
              [colour](std::uint8_t *pixel, std::int32_t, std::int32_t) { Plot(pixel, colour); });
}

namespace {

// The position on the line from `from` to `to` (screen space, unrounded) nearest to the centre of
// `pixel`: where a piece of a partly hidden line starts or ends in a vector copy.
TScreenPosition OnLine(TScreenPosition from, TScreenPosition to, TScreenPoint pixel) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > 0.0)) {
        return from;
    }
    double s = ((pixel.x - from.x) * dx + (pixel.y - from.y) * dy) / length2;
    s = s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
    return {from.x + s * dx, from.y + s * dy};
}

} // namespace

void TDraw3D::DrawProjectedLine(const TScreenEnd &E1, const TScreenEnd &E2, std::uint8_t R,
                                std::uint8_t G, std::uint8_t B, const THiddenSegment &visible,
                                const std::optional<TRgb> &back) {
    const TScreenPoint P1 = E1.pixel;
    const TScreenPoint P2 = E2.pixel;
    if (!Inside(P1, P2, Image)) {
        if (ClipLines) {
            DrawClippedLine(P1, P2, R, G, B, &visible, back);
        }
        return;
    }
    const TRgb front{R, G, B};
    TRgb runColour = front; // of the run in progress, and of the line's first visible pixel
    // A run's record, out of line: it is made at most once per hidden stretch of a line.
    const auto record = [&](TScreenPoint first, TScreenPoint last) __attribute__((noinline)) {
        if (Segments != nullptr) {
            Segments->Add({first, last, runColour.r, runColour.g, runColour.b,
                           OnLine(E1.exact, E2.exact, first), OnLine(E1.exact, E2.exact, last)});
        }
    };
    TVisibleRuns runs(record);
    if (back) {
        bool anyVisible = false;
        Rasterise(Image, P1, P2, [&](std::uint8_t *pixel, std::int32_t x, std::int32_t y) {
            if (!visible.Visible({x, y})) {
                runs.Hidden();
                return;
            }
            const TRgb &colour = visible.Underside({x, y}) ? *back : front;
            if (anyVisible && colour != runColour) {
                runs.Split();
            }
            runColour = colour;
            anyVisible = true;
            Plot(pixel, Colour{colour.b, colour.g, colour.r});
            runs.Visible({x, y});
        });
    } else {
        // One colour: the test and the plot inlined in the rasteriser's loops (called, the
        // pixel's work cost the default mesh's hidden-line gesture frame 1.27 ms instead of 1.16).
        const Colour colour{B, G, R};
        Rasterise(
            Image, P1, P2,
            [&](std::uint8_t * pixel, std::int32_t x, std::int32_t y)
                __attribute__((always_inline)) {
                    if (visible.Visible({x, y})) {
                        Plot(pixel, colour);
                        runs.Visible({x, y});
                    } else {
                        runs.Hidden();
                    }
                });
    }
    if (!runs.AnyHidden() && Segments != nullptr) {
        // the whole line in one colour, recorded as the plain DrawProjectedLine records it
        Segments->Add({P1, P2, runColour.r, runColour.g, runColour.b, E1.exact, E2.exact});
    }
    runs.Finish();
}
