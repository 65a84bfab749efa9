// Lines that leave the picture, cut to it: the pixels that DrawLine would plot for the whole line
// on a raster without bounds, from its left end with its tie rule, of which only those inside the
// bitmap are written.
//
// The ends may lie anywhere in the 32-bit range, so the line is not walked from its end: the
// first and last steps inside are solved for in closed form, and only the steps between them are
// walked, at most the picture's width or height. Along the major axis (x for a shallow line, the
// horizontal and diagonal ones included; y for a steep one, the vertical ones included) step t
// of L puts the minor coordinate n(t) = floor((2 m t + L - 1) / (2 L)) steps from the start,
// m being the minor length: the nearest integer to m t / L, an exact half rounded down, which is
// the pixel the midpoint loop's decision value chooses. The products reach 2^66, so the solving
// is done in 128-bit integers; the walk keeps the remainder of that division, below 2^34.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Draw3D.h"
#include "hidden_lines.h"
#include "visible_runs.h"

namespace {

__extension__ typedef __int128 Wide;

// Smallest integer not below p / q, for q > 0.
Wide CeilDiv(Wide p, Wide q) { return p >= 0 ? (p + q - 1) / q : -((-p) / q); }

// The steps t from first to last, both included; empty when last < first.
struct TStepRange {
    Wide first;
    Wide last;
};

// The t whose major coordinate start + dir * t lies in 0..limit-1.
TStepRange MajorSteps(Wide start, int dir, Wide limit) {
    return dir > 0 ? TStepRange{-start, limit - 1 - start} : TStepRange{start - limit + 1, start};
}

// The first t with n(t) >= c, for a minor length m > 0 over L steps: n(t) >= c exactly when
// 2 m t + L - 1 >= 2 L c.
Wide FirstStepReaching(Wide c, Wide m, Wide L) { return CeilDiv(2 * L * c - L + 1, 2 * m); }

// The t whose minor coordinate start + dir * n(t) lies in 0..limit-1, n(t) growing with t.
TStepRange MinorSteps(Wide start, int dir, Wide limit, Wide m, Wide L, Wide lastStep) {
    const Wide lowest = dir > 0 ? -start : start - limit + 1; // of n(t)
    const Wide highest = dir > 0 ? limit - 1 - start : start;
    if (m == 0) { // n(t) = 0 throughout
        return lowest <= 0 && 0 <= highest ? TStepRange{0, lastStep} : TStepRange{1, 0};
    }
    return {FirstStepReaching(lowest, m, L), FirstStepReaching(highest + 1, m, L) - 1};
}

} // namespace

void TDraw3D::DrawClippedLine(TScreenPoint P1, TScreenPoint P2, std::uint8_t R, std::uint8_t G,
                              std::uint8_t B, const THiddenSegment *visible,
                              const std::optional<TRgb> &back) {
    tk::Bitmap &bitmap = Image;
    // From the left end; a vertical line keeps its direction.
    const bool exchanged = P2.x < P1.x;
    const TScreenPoint left = exchanged ? P2 : P1;
    const TScreenPoint right = exchanged ? P1 : P2;
    const std::int64_t dx = std::int64_t{right.x} - left.x;
    const std::int64_t dy = std::int64_t{right.y} - left.y;
    const int s = dy < 0 ? -1 : 1;
    const std::int64_t a = dy < 0 ? -dy : dy;

    const bool steep = a > dx;
    const Wide L = steep ? a : dx; // steps along the major axis
    const Wide m = steep ? dx : a; // steps along the minor axis
    const Wide majorStart = steep ? left.y : left.x;
    const Wide minorStart = steep ? left.x : left.y;
    const int majorDir = steep ? s : 1;
    const int minorDir = steep ? 1 : s;
    const Wide majorLimit = steep ? bitmap.Height() : bitmap.Width();
    const Wide minorLimit = steep ? bitmap.Width() : bitmap.Height();

    const TStepRange major = MajorSteps(majorStart, majorDir, majorLimit);
    const TStepRange minor = MinorSteps(minorStart, minorDir, minorLimit, m, L, L);
    Wide first = std::max({Wide{0}, major.first, minor.first});
    const Wide last = std::min({L, major.last, minor.last});
    if (first > last) {
        return; // wholly off the bitmap
    }

    // The pixel of step t, and the remainder that carries the walk on from it.
    const Wide twiceL = L == 0 ? 1 : 2 * L;
    const auto pixelOf = [&](Wide t, std::int64_t &remainder) {
        const Wide numerator = 2 * m * t + L - 1;
        const Wide n = L == 0 ? 0 : numerator / twiceL;
        remainder = static_cast<std::int64_t>(L == 0 ? 0 : numerator % twiceL);
        const auto majorAt = static_cast<std::int32_t>(majorStart + majorDir * t);
        const auto minorAt = static_cast<std::int32_t>(minorStart + minorDir * n);
        return steep ? TScreenPoint{minorAt, majorAt} : TScreenPoint{majorAt, minorAt};
    };
    std::int64_t remainder = 0;
    std::int64_t unused = 0;
    TScreenPoint p = pixelOf(first, remainder);
    const TRgb front{R, G, B};
    TRgb runColour = front; // of the run in progress, and of the line's first visible pixel
    bool anyVisible = false;
    // The part drawn, between its end pixels (a copy at full precision draws it so too), in P1
    // to P2 order.
    const auto record = [&](TScreenPoint start, TScreenPoint end) {
        if (Segments != nullptr) {
            const TScreenEnd from = TScreenEnd::AtPixel(exchanged ? end : start);
            const TScreenEnd to = TScreenEnd::AtPixel(exchanged ? start : end);
            Segments->Add({from.pixel, to.pixel, runColour.r, runColour.g, runColour.b, from.exact,
                           to.exact});
        }
    };
    const TScreenPoint firstPixel = p;
    const TScreenPoint lastPixel = pixelOf(last, unused);
    TVisibleRuns runs(record);

    const auto twoL = static_cast<std::int64_t>(twiceL);
    const auto twoM = static_cast<std::int64_t>(2 * m);
    std::int32_t &majorAt = steep ? p.y : p.x;
    std::int32_t &minorAt = steep ? p.x : p.y;
    std::int32_t row = p.y;
    std::uint8_t *line = bitmap.ScanLine(row);
    for (;;) {
        if (p.y != row) {
            row = p.y;
            line = bitmap.ScanLine(row);
        }
        if (visible == nullptr || visible->Visible(p)) {
            const TRgb &colour =
                back && visible != nullptr && visible->Underside(p) ? *back : front;
            if (anyVisible && colour != runColour) {
                runs.Split();
            }
            runColour = colour;
            anyVisible = true;
            std::uint8_t *pixel = line + static_cast<std::size_t>(p.x) * 3;
            pixel[0] = colour.b;
            pixel[1] = colour.g;
            pixel[2] = colour.r;
            runs.Visible(p);
        } else {
            runs.Hidden();
        }
        if (first == last) {
            break;
        }
        ++first;
        majorAt += majorDir;
        remainder += twoM;
        if (remainder >= twoL) {
            remainder -= twoL;
            minorAt += minorDir;
        }
    }
    if (!runs.AnyHidden()) {
        record(firstPixel, lastPixel);
    }
    runs.Finish();
}
