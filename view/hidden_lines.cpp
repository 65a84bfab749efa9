// Hidden lines: the mesh's triangles rasterised into a depth buffer in the view's central
// projection, and the per-pixel test of a line against it. Plain doubles throughout: nothing here
// raises a fault; values that are not finite simply cover no pixel.

#include "hidden_lines.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "Draw3D.h"

namespace {

// Where no triangle covers a pixel centre. A line's depth is positive wherever it is tested
// (only segments wholly before the near plane are), so 0 hides nothing there; and fresh memory
// is 0 already.
constexpr double kNothing = 0.0;

// A pixel centre on an edge of a triangle counts as inside it, within this many pixels.
constexpr double kEdgeSlack = 1e-9;

// Twice the signed screen area below which a triangle covers no pixel centre (edge-on).
constexpr double kMinArea = 1e-12;

double Dot(const TPoint3D &a, const TPoint3D &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

TPoint3D Minus(const TPoint3D &a, const TPoint3D &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The point a fraction `f` of the way from a to b.
bool Finite(const TPoint3D &p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

TPoint3D Between(const TPoint3D &a, const TPoint3D &b, double f) {
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}

using TDoubles4 = double __attribute__((vector_size(32)));
using TFloats4 = float __attribute__((vector_size(16)));
using TFloats8 = float __attribute__((vector_size(32)));
using TInts8 = int __attribute__((vector_size(32)));

// line[c] = max(line[c], depth c) for c = first .. last, depth c being stored + step c computed
// in doubles and rounded to a float, in groups of eight columns over the triangle's whole column
// range boxFirst .. boxLast: the same count of groups on every row of a triangle, which a loop
// whose length changes from row to row is not, and no column left over for a loop of one column
// at a time. A group's columns outside the span keep their value, and the groups stay within
// columns 0 .. lastColumn (the last one moved back to end there: a column computed twice stores
// the same value), so a group touches its own row only. The same operations as one column at a
// time, so the same depths; a picture narrower than a group takes them one at a time.
[[gnu::always_inline]] inline void StoreNearer(float *line, int boxFirst, int boxLast, int first,
                                               int last, int lastColumn, double stored,
                                               double step) {
    if (lastColumn < 7) {
        for (int column = first; column <= last; ++column) {
            line[column] = std::max(line[column], static_cast<float>(stored + step * column));
        }
        return;
    }
    const TDoubles4 lanes{0.0, 1.0, 2.0, 3.0};
    const TInts8 lanes8{0, 1, 2, 3, 4, 5, 6, 7};
    for (int group = boxFirst; group <= boxLast; group += 8) {
        const int start = std::min(group, lastColumn - 7);
        const TDoubles4 low = static_cast<double>(start) + lanes;
        const TFloats4 near0 = __builtin_convertvector(stored + step * low, TFloats4);
        const TFloats4 near1 = __builtin_convertvector(stored + step * (low + 4.0), TFloats4);
        const TFloats8 depth = __builtin_shufflevector(near0, near1, 0, 1, 2, 3, 4, 5, 6, 7);
        const TInts8 columns = start + lanes8;
        TFloats8 cells;
        std::memcpy(&cells, line + start, sizeof cells);
        cells = columns >= first && columns <= last && cells < depth ? depth : cells;
        std::memcpy(line + start, &cells, sizeof cells);
    }
}

} // namespace

void TDepthMemory::Release() {
    if (mapping_ != nullptr) {
        munmap(mapping_, mappedBytes_);
    }
    mapping_ = nullptr;
    mappedBytes_ = 0;
    values_ = nullptr;
}

void TDepthMemory::Zeroed(std::size_t count) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    Release();
    if (count == 0) {
        return;
    }
    // Anonymous memory reads as zeros; one huge page more than needed leaves room to start the
    // values on a boundary, and the pages are asked for before the first write touches them.
    // Where the system says no, the block keeps its small pages.
    const std::size_t bytes = (count * sizeof(float) + kHugePage - 1) / kHugePage * kHugePage;
    void *mapping = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto address = reinterpret_cast<std::uintptr_t>(mapping);
    void *start = reinterpret_cast<void *>((address + kHugePage - 1) / kHugePage * kHugePage);
    madvise(start, bytes, MADV_HUGEPAGE);
    mapping_ = mapping;
    mappedBytes_ = bytes + kHugePage;
    values_ = static_cast<float *>(start);
}

THiddenViewSetup HiddenViewSetupOf(const TDraw3D &view) {
    return {view.ProjCenter,    view.PlaneNormal,   view.ProjMatrix, view.Dist,
            view.ScaleX,        view.ScaleY,        view.OffsetX,    view.OffsetY,
            view.Image.Width(), view.Image.Height()};
}

double THiddenLines::InverseDepth(const TPoint3D &P) const {
    if (!Finite(P)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return Dot(setup_.PlaneNormal, Minus(setup_.ProjCenter, P)) / eyeTerm_;
}

// The central projection of P: Q = S + t (P - S), then its plane coordinates and pixel position.
THiddenLines::TScreenVertex THiddenLines::ToScreen(const TPoint3D &P, double inverseDepth) const {
    const double t = 1.0 / inverseDepth;
    const TPoint3D &s = setup_.ProjCenter;
    const TPoint3D q{s.x + (P.x - s.x) * t, s.y + (P.y - s.y) * t, s.z + (P.z - s.z) * t};
    const auto &m = setup_.ProjMatrix;
    const double u = m[0][0] * q.x + m[1][0] * q.y + m[2][0] * q.z;
    const double v = m[0][1] * q.x + m[1][1] * q.y + m[2][1] * q.z;
    return {setup_.ScaleX * u + setup_.OffsetX, setup_.OffsetY - setup_.ScaleY * v, t};
}

void THiddenLines::TWritten::Add(const TWritten &other) {
    if (other.lastRow < other.firstRow) {
        return;
    }
    if (lastRow < firstRow) {
        *this = other;
        return;
    }
    firstRow = std::min(firstRow, other.firstRow);
    lastRow = std::max(lastRow, other.lastRow);
    firstColumn = std::min(firstColumn, other.firstColumn);
    lastColumn = std::max(lastColumn, other.lastColumn);
}

void THiddenLines::ClearRows(const TWritten &written, bool withSides, TRows rows) {
    const auto width = static_cast<std::size_t>(setup_.Width);
    const int first = std::max(written.firstRow, rows.first);
    const int last = std::min(written.lastRow, rows.last);
    for (int row = first; row <= last; ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * width;
        float *line = depth_.data() + start;
        std::fill(line + written.firstColumn, line + written.lastColumn + 1, kNothing);
        if (withSides) {
            std::fill(sides_.begin() + static_cast<std::ptrdiff_t>(start) + written.firstColumn,
                      sides_.begin() + static_cast<std::ptrdiff_t>(start) + written.lastColumn + 1,
                      std::uint8_t{0});
        }
    }
}

void THiddenLines::Build(const THiddenViewSetup &setup, std::span<const TPoint3D> samples, int nx,
                         int ny, bool sides) {
    const bool resized = setup.Width != setup_.Width || setup.Height != setup_.Height;
    // What the last build wrote, cleared band by band below (or here when nothing is filled).
    const TWritten previous = resized ? TWritten{} : written_;
    const bool previousSides = keepSides_;
    written_ = {};
    setup_ = setup;
    const auto pixels = static_cast<std::size_t>(std::max(setup.Width, 0)) *
                        static_cast<std::size_t>(std::max(setup.Height, 0));
    if (resized) {
        depth_.Zeroed(pixels);
        sides_.clear();
    }
    // The sides outside the rectangle the last build wrote are 0 already: every build clears
    // the sides it wrote, and a build without sides writes none.
    if (sides && sides_.size() != pixels) {
        sides_.assign(pixels, 0);
    }
    keepSides_ = sides && !depth_.empty();
    eyeTerm_ = Dot(setup.PlaneNormal, setup.ProjCenter);
    hides_ = std::isfinite(eyeTerm_) && eyeTerm_ != 0.0 && nx >= 2 && ny >= 2 &&
             samples.size() >= static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) &&
             !depth_.empty();
    if (!hides_) {
        if (!depth_.empty()) {
            ClearRows(previous, previousSides, {0, setup_.Height - 1});
        }
        return;
    }

    // Each sample projected once: its 1/t, and its screen vertex when it is before the near plane.
    const std::size_t count = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    samples_.assign(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count));
    nx_ = static_cast<std::size_t>(nx);
    ny_ = static_cast<std::size_t>(ny);
    inverseDepth_.resize(count);
    screen_.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        inverseDepth_[k] = InverseDepth(samples[k]);
        if (inverseDepth_[k] >= kNearDepth) {
            screen_[k] = ToScreen(samples[k], inverseDepth_[k]);
        }
    }

    // Each triangle, by its number (CornersOf), goes to the bands of the rows it can cover, in
    // order; one clipped against the near plane to every band.
    const int lastRow = setup_.Height - 1;
    const int bandCount = (setup_.Height + kBandRows - 1) / kBandRows;
    bins_.resize(static_cast<std::size_t>(bandCount));
    for (std::vector<std::uint32_t> &bin : bins_) {
        bin.clear();
    }
    bandWritten_.assign(static_cast<std::size_t>(bandCount), TWritten{});
    for (int i = 0; i + 1 < nx; ++i) {
        for (int j = 0; j + 1 < ny; ++j) {
            for (std::uint32_t k = 0; k < 2; ++k) {
                const auto number = static_cast<std::uint32_t>(
                    2 * (static_cast<std::size_t>(i) * ny_ + static_cast<std::size_t>(j)) + k);
                const auto corner = CornersOf(number);
                const double g[3] = {inverseDepth_[corner[0]], inverseDepth_[corner[1]],
                                     inverseDepth_[corner[2]]};
                int firstBand = 0;
                int lastBand = bandCount - 1;
                if (g[0] >= kNearDepth && g[1] >= kNearDepth && g[2] >= kNearDepth) {
                    const double minY = std::min(
                        {screen_[corner[0]].y, screen_[corner[1]].y, screen_[corner[2]].y});
                    const double maxY = std::max(
                        {screen_[corner[0]].y, screen_[corner[1]].y, screen_[corner[2]].y});
                    if (!(maxY >= -kEdgeSlack && minY <= lastRow + kEdgeSlack)) {
                        continue;
                    }
                    // The rows FillTriangle can write, found as it finds them.
                    const int row0 = static_cast<int>(std::ceil(std::max(0.0, minY - kEdgeSlack)));
                    const int row1 =
                        static_cast<int>(std::floor(std::min<double>(lastRow, maxY + kEdgeSlack)));
                    if (row0 > row1) {
                        continue;
                    }
                    firstBand = row0 / kBandRows;
                    lastBand = row1 / kBandRows;
                }
                for (int band = firstBand; band <= lastBand; ++band) {
                    bins_[static_cast<std::size_t>(band)].push_back(number);
                }
            }
        }
    }

    // Each band cleared of the last build and filled by one task: its rows are written by no
    // other, and its triangles come in the order above, so the buffer is the same whichever
    // threads run the bands.
    auto fill = [&](int band) {
        const TRows rows{band * kBandRows, std::min(lastRow, band * kBandRows + kBandRows - 1)};
        ClearRows(previous, previousSides, rows);
        // Kept on this thread's stack while the band is filled: the bands' rectangles share
        // cache lines.
        TWritten written;
        for (const std::uint32_t triangle : bins_[static_cast<std::size_t>(band)]) {
            const auto corner = CornersOf(triangle);
            const double g[3] = {inverseDepth_[corner[0]], inverseDepth_[corner[1]],
                                 inverseDepth_[corner[2]]};
            const TPoint3D *world[3] = {&samples_[corner[0]], &samples_[corner[1]],
                                        &samples_[corner[2]]};
            const bool underside = keepSides_ && ShowsUnderside(*world[0], *world[1], *world[2]);
            if (g[0] >= kNearDepth && g[1] >= kNearDepth && g[2] >= kNearDepth) {
                FillTriangle(screen_[corner[0]], screen_[corner[1]], screen_[corner[2]], underside,
                             rows, written);
            } else {
                FillClipped(world, g, underside, rows, written);
            }
        }
        bandWritten_[static_cast<std::size_t>(band)] = written;
    };
    if (!builtBefore_) {
        // A stage built once (a single picture) fills on this thread: starting the threads
        // would cost more than they save; the builds after it (a gesture's frames, an
        // animated turn) fill on the workers.
        builtBefore_ = true;
        for (int band = 0; band < bandCount; ++band) {
            fill(band);
        }
    } else {
        if (!workers_) {
            workers_ = std::make_unique<TBandWorkers>();
        }
        workers_->Run(bandCount, fill);
    }
    for (const TWritten &written : bandWritten_) {
        written_.Add(written);
    }
}

// The samples of triangle `number`: 2 (i ny + j) + k, the cell (i, j) split along its diagonal
// (i, j) - (i + 1, j + 1), k = 0 the triangle (i, j) (i + 1, j) (i + 1, j + 1), k = 1 the
// triangle (i, j) (i + 1, j + 1) (i, j + 1).
std::array<std::size_t, 3> THiddenLines::CornersOf(std::uint32_t number) const {
    const std::size_t at = number / 2;
    return number % 2 == 0 ? std::array<std::size_t, 3>{at, at + ny_, at + ny_ + 1}
                           : std::array<std::size_t, 3>{at, at + ny_ + 1, at + 1};
}

// The normal (b - a) x (c - a), turned upwards, against the eye's direction from a: the plane's
// own points all give the same sign.
bool THiddenLines::ShowsUnderside(const TPoint3D &a, const TPoint3D &b, const TPoint3D &c) const {
    const TPoint3D u = Minus(b, a);
    const TPoint3D v = Minus(c, a);
    TPoint3D n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    if (n.z < 0.0) {
        n = {-n.x, -n.y, -n.z};
    }
    return n.z > 0.0 && Dot(Minus(setup_.ProjCenter, a), n) < 0.0;
}

// Sutherland-Hodgman against the plane 1/t = kNearDepth, in world space (1/t is affine there):
// a triangle gives at most a quadrilateral, filled as two triangles. A triangle with a vertex
// that is not finite compares false everywhere and is dropped.
void THiddenLines::FillClipped(const TPoint3D *world[3], const double inverseDepth[3],
                               bool underside, TRows rows, TWritten &written) {
    TScreenVertex kept[4];
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        const int next = (k + 1) % 3;
        const double g0 = inverseDepth[k];
        const double g1 = inverseDepth[next];
        const bool in0 = g0 >= kNearDepth;
        const bool in1 = g1 >= kNearDepth;
        if (in0) {
            kept[n++] = ToScreen(*world[k], g0);
        }
        if (in0 != in1 && std::isfinite(g0) && std::isfinite(g1)) {
            const double f = (g0 - kNearDepth) / (g0 - g1);
            kept[n++] = ToScreen(Between(*world[k], *world[next], f), kNearDepth);
        }
    }
    if (n >= 3) {
        FillTriangle(kept[0], kept[1], kept[2], underside, rows, written);
    }
    if (n == 4) {
        FillTriangle(kept[0], kept[2], kept[3], underside, rows, written);
    }
}

// Every pixel centre inside the triangle (edges included) gets the nearer of its stored depth
// and the triangle's depth there, pushed back by the triangle's slope-scaled bias; while the
// build keeps sides, a pixel where the triangle is the nearer also gets its side. Only the rows
// in `rows` (one band of the fill) are written, and `written` grows to hold them. Built twice,
// the loop over a row's columns eight floats wide where the processor has AVX2 (the same
// operations, so the same depths).
[[gnu::target_clones("avx2", "default")]] void
THiddenLines::FillTriangle(const TScreenVertex &a, const TScreenVertex &b, const TScreenVertex &c,
                           bool underside, TRows rows, TWritten &written) {
    const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(std::abs(area) > kMinArea) || !std::isfinite(area)) {
        return;
    }
    // Depth plane t = a.t + gx (x - a.x) + gy (y - a.y) through the three vertices.
    const double gx = ((b.t - a.t) * (c.y - a.y) - (c.t - a.t) * (b.y - a.y)) / area;
    const double gy = ((c.t - a.t) * (b.x - a.x) - (b.t - a.t) * (c.x - a.x)) / area;
    const double bias = kPixelSlack * (std::abs(gx) + std::abs(gy));
    if (!std::isfinite(bias)) {
        return;
    }
    constexpr double kKept = 1.0 - kRelativeSlack;
    const double columnStep = gx * kKept;

    const double minX = std::min({a.x, b.x, c.x});
    const double maxX = std::max({a.x, b.x, c.x});
    const double minY = std::min({a.y, b.y, c.y});
    const double maxY = std::max({a.y, b.y, c.y});
    const int lastColumn = setup_.Width - 1;
    const int lastRow = setup_.Height - 1;
    if (!(maxX >= -kEdgeSlack && minX <= lastColumn + kEdgeSlack && maxY >= -kEdgeSlack &&
          minY <= lastRow + kEdgeSlack)) {
        return;
    }
    // Rows and columns are clamped to the picture before they become integers: a vertex near the
    // near plane lies far off it.
    int row0 = static_cast<int>(std::ceil(std::max(0.0, minY - kEdgeSlack)));
    int row1 = static_cast<int>(std::floor(std::min<double>(lastRow, maxY + kEdgeSlack)));
    const double left = std::max(0.0, minX);
    const double right = std::min(static_cast<double>(lastColumn), maxX);
    const int boxFirst = static_cast<int>(std::ceil(left));
    const int boxLast = static_cast<int>(std::floor(right));

    // Edge p -> q: a point (x, y) is on the triangle's side when
    // sign ((q.x - p.x) (y - p.y) - (q.y - p.y) (x - p.x)) >= -slack, sign that of the area. On
    // row y that bounds x from one side by start + perRow y, formed once per edge: an edge whose
    // x coefficient is positive bounds from the left, a negative one from the right, and a
    // horizontal edge bounds the rows instead.
    const double sign = area > 0.0 ? 1.0 : -1.0;
    const TScreenVertex *edges[3][2] = {
        {&a, &b},
        {&b, &c},
        {&c, &a}
    };

    struct TBound {
        double start;
        double perRow;
    };

    // At most two edges bound each side (the three edges' y extents sum to zero); the bounds
    // missing are the box's own, left + 0 row and right + 0 row, which change nothing, so that
    // every row takes two of each without a loop.
    TBound lefts[3] = {
        {left, 0.0},
        {left, 0.0},
        {left, 0.0}
    };
    TBound rights[3] = {
        {right, 0.0},
        {right, 0.0},
        {right, 0.0}
    };
    int leftCount = 0;
    int rightCount = 0;
    for (const auto &edge : edges) {
        const TScreenVertex &p = *edge[0];
        const TScreenVertex &q = *edge[1];
        // ex (x - p.x) + ey (y - p.y) + slack >= 0
        const double ex = -sign * (q.y - p.y);
        const double ey = sign * (q.x - p.x);
        const double slack = kEdgeSlack * (std::abs(q.x - p.x) + std::abs(q.y - p.y));
        if (ex == 0.0) {
            const double limit = std::clamp(p.y - slack / ey, -1.0, lastRow + 1.0);
            if (ey > 0.0) {
                row0 = std::max(row0, static_cast<int>(std::ceil(limit)));
            } else {
                row1 = std::min(row1, static_cast<int>(std::floor(limit)));
            }
            continue;
        }
        const TBound bound{p.x + (ey * p.y - slack) / ex, -ey / ex};
        (ex > 0.0 ? lefts[leftCount++] : rights[rightCount++]) = bound;
    }
    // Only the rows of this band.
    row0 = std::max(row0, rows.first);
    row1 = std::min(row1, rows.last);
    const auto width = static_cast<std::size_t>(setup_.Width);
    int writtenFirst = setup_.Width;
    int writtenLast = -1;
    int rowsFirst = setup_.Height;
    int rowsLast = -1;
    for (int row = row0; row <= row1; ++row) {
        const double from = std::max(
            {left, lefts[0].start + lefts[0].perRow * row, lefts[1].start + lefts[1].perRow * row});
        const double to = std::min({right, rights[0].start + rights[0].perRow * row,
                                    rights[1].start + rights[1].perRow * row});
        if (!(from <= to)) {
            continue;
        }
        // 0 <= left <= from <= to <= right here: truncation rounds down.
        const int truncated = static_cast<int>(from);
        const int column0 = truncated + (truncated < from ? 1 : 0);
        const int column1 = static_cast<int>(to);
        if (column0 > column1) {
            continue;
        }
        float *line = depth_.data() + static_cast<std::size_t>(row) * width;
        // t (1 - kRelativeSlack) - bias along the row; t > 0 all over a triangle before the near
        // plane, so this is the relative slack of |t|.
        const double rowStored = (a.t + gy * (row - a.y) - gx * a.x) * kKept - bias;
        if (keepSides_) {
            // The span's sides first, against the depths before this triangle: a loop of its own
            // keeps the depth loop below as it is without sides (the two in one loop made the
            // build with sides a tenth slower).
            std::uint8_t *sideLine = sides_.data() + static_cast<std::size_t>(row) * width;
            const auto side = static_cast<std::uint8_t>(underside ? 1 : 0);
            for (int column = column0; column <= column1; ++column) {
                const double mine = rowStored + columnStep * column;
                sideLine[column] =
                    static_cast<float>(mine) > line[column] ? side : sideLine[column];
            }
        }
        StoreNearer(line, boxFirst, boxLast, column0, column1, lastColumn, rowStored, columnStep);
        writtenFirst = std::min(writtenFirst, column0);
        writtenLast = std::max(writtenLast, column1);
        rowsFirst = std::min(rowsFirst, row);
        rowsLast = row;
    }
    written.Add({rowsFirst, rowsLast, writtenFirst, writtenLast});
}

void THiddenLines::SetWorkers(int workers) { workers_ = std::make_unique<TBandWorkers>(workers); }

THiddenSegment THiddenLines::Segment(const TPoint3D &P1, const TPoint3D &P2) const {
    return Segment(P1, P2, TGridIndex{}, TGridIndex{});
}

THiddenSegment THiddenLines::Segment(const TPoint3D &P1, const TPoint3D &P2, TGridIndex at1,
                                     TGridIndex at2) const {
    if (!hides_) {
        return {};
    }
    double g1 = 0.0;
    double g2 = 0.0;
    TScreenVertex s1;
    TScreenVertex s2;
    Project(P1, at1, g1, s1);
    Project(P2, at2, g2, s2);
    return SegmentBetween(g1, s1, g2, s2);
}

// A sample's 1/t and screen vertex are those the build computed from the same point: the same
// values as projecting it here, without the division and the matrix. Only a point before the
// near plane has a screen vertex.
void THiddenLines::Project(const TPoint3D &P, TGridIndex at, double &inverseDepth,
                           TScreenVertex &screen) const {
    const std::size_t sample = at.i * ny_ + at.j;
    if (at.i < nx_ && at.j < ny_ && std::memcmp(&samples_[sample], &P, sizeof P) == 0) {
        inverseDepth = inverseDepth_[sample];
        if (inverseDepth >= kNearDepth) {
            screen = screen_[sample];
        }
        return;
    }
    inverseDepth = InverseDepth(P);
    if (inverseDepth >= kNearDepth) {
        screen = ToScreen(P, inverseDepth);
    }
}

THiddenSegment THiddenLines::SegmentBetween(double g1, const TScreenVertex &s1, double g2,
                                            const TScreenVertex &s2) const {
    THiddenSegment segment;
    if (!(g1 >= kNearDepth && g2 >= kNearDepth)) {
        return segment;
    }
    const double dx = s2.x - s1.x;
    const double dy = s2.y - s1.y;
    const double length2 = dx * dx + dy * dy;
    if (!std::isfinite(length2) || !std::isfinite(s1.t) || !std::isfinite(s2.t)) {
        return segment;
    }
    segment.depth_ = depth_.data();
    segment.sides_ = keepSides_ ? sides_.data() : nullptr;
    segment.width_ = setup_.Width;
    segment.height_ = setup_.Height;
    segment.x1_ = s1.x;
    segment.y1_ = s1.y;
    segment.t1_ = s1.t;
    segment.dt_ = s2.t - s1.t;
    const double towardsNearer = segment.dt_ >= 0.0 ? 1.0 : -1.0;
    if (length2 > kMinArea) {
        segment.dx_ = dx;
        segment.dy_ = dy;
        segment.invLength2_ = 1.0 / length2;
        segment.slack_ = towardsNearer * kPixelSlack / std::sqrt(length2);
    } else {
        // A line of one pixel: its nearer end stands for it.
        segment.slack_ = towardsNearer;
    }
    return segment;
}

bool THiddenSegment::Underside(TScreenPoint pixel) const {
    if (sides_ == nullptr || pixel.x < 0 || pixel.x >= width_ || pixel.y < 0 ||
        pixel.y >= height_) {
        return false;
    }
    // The nearest stored depth not before the line's own: its bordering triangles, not whatever
    // lies behind them or in front at a neighbour. Where a sharp corner of the mesh leaves no
    // neighbour's centre inside a triangle, the pixels two away are asked.
    const double line = DepthAt(pixel);
    const auto width = static_cast<std::size_t>(width_);
    double nearest = kNothing;
    bool underside = false;
    for (int reach = 1; reach <= 2 && nearest == kNothing; ++reach) {
        const int row0 = std::max(pixel.y - reach, 0);
        const int row1 = std::min(pixel.y + reach, height_ - 1);
        const int column0 = std::max(pixel.x - reach, 0);
        const int column1 = std::min(pixel.x + reach, width_ - 1);
        for (int row = row0; row <= row1; ++row) {
            const float *depths = depth_ + static_cast<std::size_t>(row) * width;
            const std::uint8_t *sides = sides_ + static_cast<std::size_t>(row) * width;
            for (int column = column0; column <= column1; ++column) {
                const double depth = depths[column];
                const bool nearer = depth > nearest && depth <= line;
                nearest = nearer ? depth : nearest;
                underside = nearer ? sides[column] != 0 : underside;
            }
        }
    }
    return underside;
}
