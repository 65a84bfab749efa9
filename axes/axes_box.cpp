/*
 * Works out where the box round the surface, its ticks and its labels fall on the bitmap, then
 * draws them. ScaleEdges picks, from the eye's position, one edge per axis to carry the scale.
 * LayOutBox projects the box and those scales into pixel lines and label candidates, and
 * PlaceLabels turns the candidates into placed labels. DrawAxesBox draws the lines first and the
 * labels over them. The view's projection must be set up beforehand, since every position goes
 * through it; a point that cannot be projected travels as an empty optional and is left out.
 */
#include "axes_box.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "fault.h"
#include "tick_rule.h"

namespace {

// One axis's extent, low end first whatever order the limits came in.
struct TSpan {
    double lo = 0.0;
    double hi = 0.0;

    double Mid() const { return lo + (hi - lo) / 2.0; }
};

TSpan SpanOf(double a, double b) { return {std::min(a, b), std::max(a, b)}; }

// The step is `length` times the length of `direction`, so callers pass unit vectors to get
// distances in the surface's own units.
TPoint3D Along(const TPoint3D &p, const TPoint3D &direction, double length) {
    return {p.x + direction.x * length, p.y + direction.y * length, p.z + direction.z * length};
}

TPoint3D Between(const TBoxEdge &edge, double fraction) {
    return {edge.from.x + (edge.to.x - edge.from.x) * fraction,
            edge.from.y + (edge.to.y - edge.from.y) * fraction,
            edge.from.z + (edge.to.z - edge.from.z) * fraction};
}

// A point that could not be projected counts as off the bitmap.
bool OnBitmap(const TDraw3D &view, const std::optional<TScreenPoint> &p) {
    return p && p->x >= 0 && p->y >= 0 && p->x < view.Image.Width() && p->y < view.Image.Height();
}

// The side a label stands on to continue the screen direction (dx, dy): rows grow downwards.
TSide SideAlong(int dx, int dy) {
    // A tie goes to the horizontal side: (5, -5) gives Right and (2, -7) gives Above. Two equal
    // pixels, (0, 0), give Right.
    if (std::abs(dx) >= std::abs(dy)) {
        return dx >= 0 ? TSide::Right : TSide::Left;
    }
    return dy > 0 ? TSide::Below : TSide::Above;
}

// The point of the edge where its own axis has `value`.
TPoint3D AtValue(const TScaleEdge &scale, double value) {
    // Only one coordinate needs replacing because the edge runs parallel to its axis; the other
    // two are the same along its whole length.
    TPoint3D p = scale.edge.from;
    switch (scale.axis) {
    case TAxis::X:
        p.x = value;
        break;
    case TAxis::Y:
        p.y = value;
        break;
    case TAxis::Z:
        p.z = value;
        break;
    }
    return p;
}

// `from` is the low end because ScaleEdges builds its edges from SpanOf, whatever order the limits
// had.
double LowEnd(const TScaleEdge &scale) {
    return scale.axis == TAxis::X   ? scale.edge.from.x
           : scale.axis == TAxis::Y ? scale.edge.from.y
                                    : scale.edge.from.z;
}

double HighEnd(const TScaleEdge &scale) {
    return scale.axis == TAxis::X   ? scale.edge.to.x
           : scale.axis == TAxis::Y ? scale.edge.to.y
                                    : scale.edge.to.z;
}

// Indexed like the result of ScaleEdges: x, y, z.
constexpr std::array<const char *, 3> kAxisNames = {"x", "y", "z"};

// The larger of the x and y ranges, 1 when both are 0: what the ticks and names are measured by.
double BoxSize(const TBoxLimits &limits) {
    // The limits may come in descending order, hence the absolute values. The z range plays no
    // part, so a flat or very tall surface keeps the same tick length.
    const double size = std::max(std::abs(limits.x2 - limits.x1), std::abs(limits.y2 - limits.y1));
    return size > 0.0 ? size : 1.0;
}

double TickLength(const TBoxLimits &limits) { return kTickFraction * BoxSize(limits); }

} // namespace

// Only a FloatFault becomes an empty result; any other exception passes through to the caller.
std::optional<TScreenPoint> ProjectedPixel(const TDraw3D &view, const TPoint3D &point) {
    try {
        return view.PixelOfPoint(point);
    } catch (const FloatFault &) {
        return std::nullopt;
    }
}

TPoint3D EyeOf(const TDraw3D &view) { return view.ProjCenter; }

// Edges 0 to 3 run along x, 4 to 7 along y and 8 to 11 along z, each from its low end to its high
// end.
std::array<TBoxEdge, 12> BoxEdges(const TBoxLimits &limits) {
    const TSpan x = SpanOf(limits.x1, limits.x2);
    const TSpan y = SpanOf(limits.y1, limits.y2);
    const TSpan z = SpanOf(limits.z1, limits.z2);
    std::array<TBoxEdge, 12> edges;
    std::size_t i = 0;
    for (const double zc : {z.lo, z.hi}) {
        for (const double yc : {y.lo, y.hi}) {
            edges[i++] = {
                {x.lo, yc, zc},
                {x.hi, yc, zc}
            };
        }
    }
    for (const double zc : {z.lo, z.hi}) {
        for (const double xc : {x.lo, x.hi}) {
            edges[i++] = {
                {xc, y.lo, zc},
                {xc, y.hi, zc}
            };
        }
    }
    for (const double yc : {y.lo, y.hi}) {
        for (const double xc : {x.lo, x.hi}) {
            edges[i++] = {
                {xc, yc, z.lo},
                {xc, yc, z.hi}
            };
        }
    }
    return edges;
}

std::array<TScaleEdge, 3> ScaleEdges(const TBoxLimits &limits, const TDraw3D &view) {
    const TSpan x = SpanOf(limits.x1, limits.x2);
    const TSpan y = SpanOf(limits.y1, limits.y2);
    const TSpan z = SpanOf(limits.z1, limits.z2);
    const TPoint3D eye = EyeOf(view);
    // The x and y scales lie on the horizontal face away from the eye. With z from 0 to 1 the
    // middle is 0.5: an eye at z = 3 puts them at 0, an eye at z = -2 puts them at 1.
    const double floor = eye.z >= z.Mid() ? z.lo : z.hi;
    // -1 where the eye is on the low side of the axis's middle, +1 on the high side.
    const double sideX = eye.x < x.Mid() ? -1.0 : 1.0;
    const double sideY = eye.y < y.Mid() ? -1.0 : 1.0;
    // The x scale runs along the side of the box nearer the eye in y, and the y scale along the
    // side nearer in x. Their outward directions point away from the box on those sides, so ticks
    // and names do not run into it.
    const double nearX = sideX < 0 ? x.lo : x.hi;
    const double nearY = sideY < 0 ? y.lo : y.hi;

    std::array<TScaleEdge, 3> scales;
    scales[0] = {
        TAxis::X, {{x.lo, nearY, floor}, {x.hi, nearY, floor}},
         { 0.0,               sideY,                  0.0}
    };
    scales[1] = {
        TAxis::Y, {{nearX, y.lo, floor}, {nearX, y.hi, floor}},
         { sideX,                 0.0,                  0.0}
    };

    // The vertical edges, and which of them lie on the outline.
    struct Corner {
        double sx;
        double sy;
    };

    constexpr std::array<Corner, 4> kCorners = {
        {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}
    };
    // The side face at the low (s < 0) or high end is turned to the eye only when the eye lies
    // strictly beyond that face's plane. An eye between both planes sees neither face from
    // outside.
    const auto facesEye = [](double s, double eyeAt, const TSpan &span) {
        return s < 0 ? eyeAt < span.lo : eyeAt > span.hi;
    };
    // A vertical edge is on the outline when exactly one of the two side faces meeting there is
    // turned to the eye. With x and y from -1 to 1 and the eye at (5, 5), corner (1, 1) has both
    // and (-1, -1) neither, while (1, -1) and (-1, 1) have one each and qualify.
    const auto onOutline = [&](const Corner &c) {
        return facesEye(c.sx, eye.x, x) != facesEye(c.sy, eye.y, y);
    };
    // Scales the corner's (±1, ±1) to a vector of length 1, so that the z ticks are as long as
    // those of x and y.
    const double diagonal = std::sqrt(0.5);
    const double tickLength = TickLength(limits);
    const TTicks ticks = TicksFor(z.lo, z.hi);
    // Ranked by the ticks drawn whole on the picture, then by the column of the edge's middle.
    int bestShown = -1;
    // The largest int stands for "no column": an edge whose middle cannot be projected never wins
    // a tie on the column.
    int bestColumn = std::numeric_limits<int>::max();
    bool bestOnOutline = false;
    for (const Corner &c : kCorners) {
        const double xc = c.sx < 0 ? x.lo : x.hi;
        const double yc = c.sy < 0 ? y.lo : y.hi;
        const TScaleEdge candidate{
            TAxis::Z, {{xc, yc, z.lo},   {xc, yc, z.hi}},
             { c.sx * diagonal, c.sy * diagonal,            0.0}
        };
        // A tick counts only when both its root on the edge and its outer tip are on the bitmap.
        int shown = 0;
        for (const double value : ticks.values) {
            const TPoint3D at = AtValue(candidate, value);
            shown +=
                OnBitmap(view, ProjectedPixel(view, at)) &&
                        OnBitmap(view,
                                 ProjectedPixel(view, Along(at, candidate.outward, tickLength)))
                    ? 1
                    : 0;
        }
        const std::optional<TScreenPoint> middle =
            ProjectedPixel(view, Between(candidate.edge, 0.5));
        const int column = middle ? middle->x : std::numeric_limits<int>::max();
        const bool outline = onOutline(c);
        // An outline edge with a tick on the picture beats every other edge.
        const auto rank = [](bool isOutline, int count) {
            return std::pair{isOutline && count > 0, count};
        };
        // The first corner always wins, as its count of at least 0 beats the starting -1, so
        // scales[2] is filled even if no tick is visible. Later, an outline edge showing 1 tick,
        // (true, 1), beats an inner one showing 5, (false, 5), but with 0 ticks it ranks (false,
        // 0) and loses. Equal ranks go to the edge further left.
        if (rank(outline, shown) > rank(bestOnOutline, bestShown) ||
            (rank(outline, shown) == rank(bestOnOutline, bestShown) && column < bestColumn)) {
            bestShown = shown;
            bestColumn = column;
            bestOnOutline = outline;
            scales[2] = candidate;
        }
    }
    return scales;
}

// Draws nothing itself: the view is only read, for its projection and bitmap size, and the result
// holds pixel lines and placed labels.
TBoxPicture LayOutBox(const TBoxLimits &limits, const TDraw3D &view, const TPictureText &text,
                      std::span<const TPlacedLabel> keepClear) {
    TBoxPicture picture;
    const auto addLine = [&](const std::optional<TScreenPoint> &a,
                             const std::optional<TScreenPoint> &b) {
        // A line with an end off the bitmap is dropped whole, not clipped. Cutting each edge into
        // kEdgePieces pieces therefore loses only the pieces that leave the picture, not the
        // entire edge.
        if (OnBitmap(view, a) && OnBitmap(view, b)) {
            picture.lines.emplace_back(*a, *b);
        }
    };
    for (const TBoxEdge &edge : BoxEdges(limits)) {
        std::optional<TScreenPoint> previous = ProjectedPixel(view, edge.from);
        for (int piece = 1; piece <= kEdgePieces; ++piece) {
            const std::optional<TScreenPoint> next =
                ProjectedPixel(view, Between(edge, static_cast<double>(piece) / kEdgePieces));
            addLine(previous, next);
            // Carried over even when empty, so that the piece after a point that failed to project
            // is skipped too and no line bridges the gap.
            previous = next;
        }
    }

    const double size = BoxSize(limits);
    const std::array<TScaleEdge, 3> scales = ScaleEdges(limits, view);

    // A candidate at `end`, standing on as it continues the screen direction from `from`.
    const auto candidate = [](std::vector<std::string> texts, TScreenPoint from, TScreenPoint end) {
        return TLabelCandidate{std::move(texts), end, SideAlong(end.x - from.x, end.y - from.y)};
    };
    // Kept apart while the axes are walked, so that PlaceLabels gets the names of all axes first,
    // then the first and last ticks of each axis, then the ticks between.
    std::vector<TLabelCandidate> names;
    std::vector<TLabelCandidate> ends;
    std::vector<TLabelCandidate> inner;
    for (std::size_t a = 0; a < scales.size(); ++a) {
        const TScaleEdge &scale = scales[a];
        const TPoint3D middle = Between(scale.edge, 0.5);
        const std::optional<TScreenPoint> base = ProjectedPixel(view, middle);
        const std::optional<TScreenPoint> name =
            ProjectedPixel(view, Along(middle, scale.outward, kNameFraction * size));
        if (base && name) {
            // Where there is no room beyond the edge, the name stands by the edge's middle.
            TLabelCandidate named = candidate({kAxisNames[a]}, *base, *name);
            named.fallback = *base;
            names.push_back(std::move(named));
        }
        const TTicks ticks = TicksFor(LowEnd(scale), HighEnd(scale));
        for (std::size_t t = 0; t < ticks.values.size(); ++t) {
            const TPoint3D at = AtValue(scale, ticks.values[t]);
            const std::optional<TScreenPoint> root = ProjectedPixel(view, at);
            const std::optional<TScreenPoint> tip =
                ProjectedPixel(view, Along(at, scale.outward, TickLength(limits)));
            addLine(root, tip);
            // addLine copes with empty points, but the label below needs both pixels. They need
            // not be on the bitmap here.
            if (!root || !tip) {
                continue;
            }
            std::vector<std::string> texts = {ticks.labels[t]};
            // The shorter text goes second, as an alternative, and only when it differs from the
            // full one.
            if (std::string shorter = ShortTickLabel(ticks.values[t], ticks.labels[t]);
                shorter != ticks.labels[t]) {
                texts.push_back(std::move(shorter));
            }
            // Of five ticks, 0 and 4 are ends; a single tick is an end as well.
            const bool end = t == 0 || t + 1 == ticks.values.size();
            (end ? ends : inner).push_back(candidate(std::move(texts), *root, *tip));
        }
    }
    std::vector<TLabelCandidate> ordered = std::move(names);
    ordered.insert(ordered.end(), ends.begin(), ends.end());
    ordered.insert(ordered.end(), inner.begin(), inner.end());
    picture.labels = PlaceLabels(ordered, text, view.Image.Width(), view.Image.Height(), keepClear);
    return picture;
}

void DrawPlacedLabels(TDraw3D &view, std::span<const TPlacedLabel> labels,
                      const TPictureText &text) {
    for (const TPlacedLabel &label : labels) {
        text.Draw(view.Image, label.text, label.origin, 0, 0, 0);
        // Segments is optional. When it is there, it receives each label with the same text and
        // origin as the bitmap, so the two agree.
        if (view.Segments != nullptr) {
            view.Segments->AddLabel({label.text, label.origin, 0, 0, 0});
        }
    }
}

std::vector<TPlacedLabel> DrawAxesBox(TDraw3D &view, const TBoxLimits &limits,
                                      const TPictureText &text,
                                      std::span<const TPlacedLabel> keepClear) {
    TBoxPicture picture = LayOutBox(limits, view, text, keepClear);
    // Both ends of each line are on the bitmap already, as LayOutBox keeps no others.
    for (const auto &[from, to] : picture.lines) {
        view.DrawLine(from, to, kBoxGrey, kBoxGrey, kBoxGrey);
    }
    DrawPlacedLabels(view, picture.labels, text);
    // A member of a local object is not moved by a plain return, so without std::move the labels
    // would be copied.
    return std::move(picture.labels);
}
