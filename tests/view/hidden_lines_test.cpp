// The hidden-line stage: what a mesh hides of its own lines in the view's central projection,
// against visibility worked out here by rays from the eye meeting the surface in closed form,
// and the picture it leaves against the plain one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Draw3D.h"
#include "Parameters.h"
#include "Sweep.h"
#include "engine_fixture.h"
#include "fault.h"
#include "hidden_lines.h"

namespace {

using viewtest::Engine;

// The default window limits.
constexpr double kWinX1 = -3.8;
constexpr double kWinX2 = 3.2;
constexpr double kWinY1 = -3.0;
constexpr double kWinY2 = 1.67;

struct View {
    double alfa;
    double beta;
    double dist;
};

constexpr View kDefaultView{30, 30, 7};

// A view of the program's size with the window limits and the eye given.
struct Scene : Engine {
    explicit Scene(View eye, double x1 = kWinX1, double x2 = kWinX2, double y1 = kWinY1,
                   double y2 = kWinY2)
        : Engine(kViewWidth, kViewHeight) {
        draw.SetScale(x1, x2, y1, y2);
        draw.SetProjection(draw.ProjCenter, eye.alfa, eye.beta, eye.dist);
    }
};

// A grid of samples, samples[i * ny + j] = (xs[i], ys[j], z(xs[i], ys[j])).
struct Grid {
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<TPoint3D> samples;

    int Nx() const { return static_cast<int>(xs.size()); }

    int Ny() const { return static_cast<int>(ys.size()); }

    const TPoint3D &At(int i, int j) const {
        return samples[static_cast<std::size_t>(i) * ys.size() + static_cast<std::size_t>(j)];
    }
};

// n + 1 values from `from` in steps of (to - from) / n, each formed from its index.
std::vector<double> Steps(double from, double to, int n) {
    std::vector<double> values;
    for (int k = 0; k <= n; ++k) {
        values.push_back(from + (to - from) * k / n);
    }
    return values;
}

Grid MakeGrid(std::vector<double> xs, std::vector<double> ys,
              const std::function<double(double, double)> &z) {
    Grid grid{std::move(xs), std::move(ys), {}};
    for (double x : grid.xs) {
        for (double y : grid.ys) {
            grid.samples.push_back({x, y, z(x, y)});
        }
    }
    return grid;
}

void Build(THiddenLines &hidden, const TDraw3D &view, const Grid &grid, bool sides = false) {
    hidden.Build(HiddenViewSetupOf(view), grid.samples, grid.Nx(), grid.Ny(), sides);
}

// Every curve of the grid, both families, as the sweep draws them.
std::vector<std::vector<TPoint3D>> Curves(const Grid &grid) {
    std::vector<std::vector<TPoint3D>> curves;
    for (int i = 0; i < grid.Nx(); ++i) {
        curves.emplace_back();
        for (int j = 0; j < grid.Ny(); ++j) {
            curves.back().push_back(grid.At(i, j));
        }
    }
    for (int j = 0; j < grid.Ny(); ++j) {
        curves.emplace_back();
        for (int i = 0; i < grid.Nx(); ++i) {
            curves.back().push_back(grid.At(i, j));
        }
    }
    return curves;
}

// Clears the view white and draws the curves, with hidden lines removed when `hidden` is given,
// and the underside in `back` when that is given too.
void DrawCurves(TDraw3D &view, const std::vector<std::vector<TPoint3D>> &curves,
                const THiddenLines *hidden, const std::optional<TRgb> &back = std::nullopt) {
    view.ClearImage(kWhite, kWhite, kWhite);
    TPointArray points{};
    for (const auto &curve : curves) {
        std::copy(curve.begin(), curve.end(), points.begin());
        const auto n = static_cast<std::uint16_t>(curve.size());
        if (hidden != nullptr) {
            view.DrawPolyline(points, n, 255, 0, 0, *hidden, back);
        } else {
            view.DrawPolyline(points, n, 255, 0, 0);
        }
    }
}

// The pixels the hidden picture drops, or -1 when it draws a pixel the plain one does not, or
// in another colour. Both are the bytes of a view of the program's size.
long RemovedPixels(const std::vector<std::uint8_t> &plain,
                   const std::vector<std::uint8_t> &hidden) {
    const std::size_t stride = plain.size() / kViewHeight;
    long removed = 0;
    for (std::size_t row = 0; row < kViewHeight; ++row) {
        for (std::size_t column = 0; column < kViewWidth; ++column) {
            const std::size_t k = row * stride + 3 * column;
            const bool same = std::equal(&plain[k], &plain[k] + 3, &hidden[k]);
            const bool white =
                hidden[k] == kWhite && hidden[k + 1] == kWhite && hidden[k + 2] == kWhite;
            if (!same && !white) {
                return -1;
            }
            removed += same ? 0 : 1;
        }
    }
    return removed;
}

// --- Geometry of the oracle --------------------------------------------------------------------

TPoint3D Sub(const TPoint3D &a, const TPoint3D &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double Dot(const TPoint3D &a, const TPoint3D &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

TPoint3D Cross(const TPoint3D &a, const TPoint3D &b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

TPoint3D At(const TPoint3D &from, const TPoint3D &direction, double t) {
    return {from.x + t * direction.x, from.y + t * direction.y, from.z + t * direction.z};
}

// The picture as the view maps it: the plane n . X = 0 with axes e_u, e_v, then pixels.
struct Camera {
    TPoint3D eye;
    TPoint3D n;
    TPoint3D eu;
    TPoint3D ev;
    double scaleX;
    double offsetX;
    double scaleY;
    double offsetY;

    explicit Camera(const TDraw3D &view)
        : eye(view.ProjCenter),
          n(view.PlaneNormal), eu{view.ProjMatrix[0][0], view.ProjMatrix[1][0],
                                  view.ProjMatrix[2][0]},
          ev{view.ProjMatrix[0][1], view.ProjMatrix[1][1], view.ProjMatrix[2][1]},
          scaleX(view.ScaleX), offsetX(view.OffsetX), scaleY(view.ScaleY), offsetY(view.OffsetY) {}

    // The unrounded pixel position of a point in front of the eye.
    std::array<double, 2> Pixel(const TPoint3D &p) const {
        const double t = Dot(n, eye) / Dot(n, Sub(eye, p));
        const TPoint3D q = At(eye, Sub(p, eye), t);
        return {scaleX * Dot(eu, q) + offsetX, offsetY - scaleY * Dot(ev, q)};
    }

    // The direction from the eye through the centre of the pixel (column, row): towards the
    // point Q of the picture plane with e_u . Q = u, e_v . Q = v and n . Q = 0 (Cramer's rule).
    TPoint3D Ray(double column, double row) const {
        const double u = (column - offsetX) / scaleX;
        const double v = (offsetY - row) / scaleY;
        const TPoint3D cvn = Cross(ev, n);
        const TPoint3D cnu = Cross(n, eu);
        const double det = Dot(eu, cvn);
        const TPoint3D q{(u * cvn.x + v * cnu.x) / det, (u * cvn.y + v * cnu.y) / det,
                         (u * cvn.z + v * cnu.z) / det};
        return Sub(q, eye);
    }
};

// A flat piece of a surface: z = a + b x + c y over [x0, x1] x [y0, y1].
struct Patch {
    double x0, x1, y0, y1;
    double a, b, c;
};

bool Contains(const Patch &p, const TPoint3D &q) {
    constexpr double kEdge = 1e-12;
    return q.x >= p.x0 - kEdge && q.x <= p.x1 + kEdge && q.y >= p.y0 - kEdge && q.y <= p.y1 + kEdge;
}

// The points where a ray from `from` in the direction d meets the patches that `skip` lets
// through.
std::vector<TPoint3D> Hits(const std::vector<Patch> &surface, const TPoint3D &from,
                           const TPoint3D &d, const std::function<bool(const Patch &)> &skip) {
    std::vector<TPoint3D> hits;
    for (const Patch &p : surface) {
        const double denominator = d.z - p.b * d.x - p.c * d.y;
        if (denominator == 0.0 || skip(p)) {
            continue;
        }
        const double t = (p.a + p.b * from.x + p.c * from.y - from.z) / denominator;
        const TPoint3D hit = At(from, d, t);
        if (t > 0.0 && Contains(p, hit)) {
            hits.push_back(hit);
        }
    }
    return hits;
}

enum class Seen { Visible, Hidden, Unsure };

// Whether the surface hides the line's point L: whether the ray from the eye towards L meets,
// nearer to the eye than L, a patch that L is not on (a flat patch cannot hide its own points).
// The same is asked of the rays through the screen points up to two pixels from L's image, at
// L's depth; Unsure unless all agree (a silhouette is near).
Seen Oracle(const Camera &camera, const std::vector<Patch> &surface, const TPoint3D &L) {
    const auto depth = [&](const TPoint3D &p) {
        return Dot(camera.n, camera.eye) / Dot(camera.n, Sub(camera.eye, p));
    };
    const double depthL = depth(L);
    const auto own = [&](const Patch &p) {
        return Contains(p, L) && std::abs(p.a + p.b * L.x + p.c * L.y - L.z) < 1e-9;
    };
    const auto image = camera.Pixel(L);
    int hidden = 0;
    int visible = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            bool occluded = false;
            for (const TPoint3D &hit :
                 Hits(surface, camera.eye, camera.Ray(image[0] + dx, image[1] + dy), own)) {
                occluded = occluded || depth(hit) > depthL * (1 + 1e-9);
            }
            (occluded ? hidden : visible) += 1;
        }
    }
    return hidden == 0 ? Seen::Visible : (visible == 0 ? Seen::Hidden : Seen::Unsure);
}

// Calls `segment` with the ends of every segment of the mesh.
void ForEachSegment(const Grid &grid,
                    const std::function<void(const TPoint3D &, const TPoint3D &)> &segment) {
    for (int i = 0; i < grid.Nx(); ++i) {
        for (int j = 0; j < grid.Ny(); ++j) {
            if (j + 1 < grid.Ny()) {
                segment(grid.At(i, j), grid.At(i, j + 1));
            }
            if (i + 1 < grid.Nx()) {
                segment(grid.At(i, j), grid.At(i + 1, j));
            }
        }
    }
}

struct Tally {
    long hidden = 0;
    long visible = 0;
    long wrong = 0;
};

// Walks every segment of the mesh about a point per pixel and compares the stage's answer for
// the pixel of each point with the oracle's, where the oracle is sure. `which` picks segments.
Tally CompareWithOracle(const TDraw3D &view, const THiddenLines &hidden, const Grid &grid,
                        const std::vector<Patch> &surface,
                        const std::function<bool(const TPoint3D &, const TPoint3D &)> &which) {
    const Camera camera(view);
    Tally tally;
    const auto segment = [&](const TPoint3D &p1, const TPoint3D &p2) {
        if (!which(p1, p2)) {
            return;
        }
        const THiddenSegment line = hidden.Segment(p1, p2);
        const auto s1 = camera.Pixel(p1);
        const auto s2 = camera.Pixel(p2);
        const int steps = 2 + static_cast<int>(std::hypot(s2[0] - s1[0], s2[1] - s1[1]));
        for (int k = 0; k <= steps; ++k) {
            const double f = static_cast<double>(k) / steps;
            const TPoint3D L = At(p1, Sub(p2, p1), f);
            const auto s = camera.Pixel(L);
            const int column = static_cast<int>(std::lround(s[0]));
            const int row = static_cast<int>(std::lround(s[1]));
            if (column < 0 || column >= kViewWidth || row < 0 || row >= kViewHeight) {
                continue;
            }
            const Seen expected = Oracle(camera, surface, L);
            if (expected == Seen::Unsure) {
                continue;
            }
            const bool visible = line.Visible({column, row});
            (expected == Seen::Hidden ? tally.hidden : tally.visible) += 1;
            if (visible != (expected == Seen::Visible)) {
                ++tally.wrong;
                ADD_FAILURE() << "pixel (" << column << ", " << row << ") of the line at (" << L.x
                              << ", " << L.y << ", " << L.z << ") is "
                              << (visible ? "visible" : "hidden");
            }
        }
    };
    ForEachSegment(grid, segment);
    return tally;
}

// --- Planes ------------------------------------------------------------------------------------

// Draws the curves without and with hidden lines: the same bytes, as the surface hides nothing
// of them.
void ExpectNothingHidden(Engine &scene, const THiddenLines &hidden,
                         const std::vector<std::vector<TPoint3D>> &curves) {
    DrawCurves(scene.draw, curves, nullptr);
    const std::vector<std::uint8_t> plain = scene.Bytes();
    DrawCurves(scene.draw, curves, &hidden);
    EXPECT_EQ(scene.Bytes(), plain);
}

TEST(HiddenLines, APlaneHidesNothingOfItself) {
    struct Row {
        const char *why;
        View eye;
        double a, b, c;    // z = a + b x + c y
        double half;       // the grid covers [-half, half]^2
        int steps;         // grid steps in each direction
        bool repeatColumn; // a grid line given twice: a column of zero-area cells
    };

    const Row rows[] = {
        {"z = 0 from the default eye",                      kDefaultView, 0,   0,   0,    2.5, 50, false},
        {"a tilted plane from above",                       {120, 60, 9}, 0.5, 0.3, -0.2, 2.5, 50, false},
        {"almost straight down",                            {45, 85, 6},  0,   0,   0,    2.5, 50, false},
        {"from below: the other side hides nothing either", {30, -30, 7}, 0,   0,   0,    2.5, 50, false},
        {"a plane much wider than the picture",             kDefaultView, 0,   0,   0,    8,   64, false},
        {"degenerate triangles",                            kDefaultView, 0,   0,   0,    2.5, 50, true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        Scene scene(row.eye);
        std::vector<double> lines = Steps(-row.half, row.half, row.steps);
        if (row.repeatColumn) {
            lines.insert(lines.begin() + 20, lines[20]);
        }
        const Grid grid = MakeGrid(
            lines, lines, [&](double x, double y) { return row.a + row.b * x + row.c * y; });
        THiddenLines hidden;
        Build(hidden, scene.draw, grid);
        ExpectNothingHidden(scene, hidden, Curves(grid));
    }
}

// --- A ridge in front of a plane ---------------------------------------------------------------

// z = height (1 - |x - centre| / halfWidth) near the centre, 0 elsewhere, sampled on grid lines
// that hold its three kinks; the mesh is then exactly this surface, one flat patch per column.
struct Ridge {
    double centre;
    double halfWidth;
    double height;

    double Z(double x) const {
        return std::max(0.0, height * (1.0 - std::abs(x - centre) / halfWidth));
    }
};

std::vector<Patch> RidgePatches(const Grid &grid, const Ridge &ridge) {
    std::vector<Patch> patches;
    for (int i = 0; i + 1 < grid.Nx(); ++i) {
        const double x0 = grid.xs[static_cast<std::size_t>(i)];
        const double x1 = grid.xs[static_cast<std::size_t>(i) + 1];
        const double slope = (ridge.Z(x1) - ridge.Z(x0)) / (x1 - x0);
        patches.push_back(
            {x0, x1, grid.ys.front(), grid.ys.back(), ridge.Z(x0) - slope * x0, slope, 0.0});
    }
    return patches;
}

TEST(HiddenLines, ARidgeHidesThePlaneBehindIt) {
    struct Row {
        const char *why;
        View eye;
        Ridge ridge;
    };

    const Row rows[] = {
        {"tall ridge across the middle",  kDefaultView, {0.0, 0.4, 2.0} },
        {"low eye, ridge near the front", {40, 15, 9},  {1.0, 0.2, 1.0} },
        {"eye on the other side",         {200, 40, 8}, {-0.5, 0.3, 1.5}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        Scene scene(row.eye);
        // Grid lines every 0.1 from -2.5 to 2.5: the kinks at centre and centre +- halfWidth.
        const Grid grid = MakeGrid(Steps(-2.5, 2.5, 50), Steps(-2.5, 2.5, 50),
                                   [&](double x, double) { return row.ridge.Z(x); });
        THiddenLines hidden;
        Build(hidden, scene.draw, grid);
        // The lines of the plane: both ends on it, away from the ridge's feet.
        const auto onPlane = [&](const TPoint3D &p1, const TPoint3D &p2) {
            const double margin = row.ridge.halfWidth + 0.15;
            return std::abs(p1.x - row.ridge.centre) > margin &&
                   std::abs(p2.x - row.ridge.centre) > margin;
        };
        const Tally tally =
            CompareWithOracle(scene.draw, hidden, grid, RidgePatches(grid, row.ridge), onPlane);
        EXPECT_EQ(tally.wrong, 0);
        EXPECT_GT(tally.hidden, 100) << "the ridge hides part of the plane";
        EXPECT_GT(tally.visible, 1000);
    }
}

// --- A bowl seen from below --------------------------------------------------------------------

// z = |x| + |y| over [-r, r]^2: four flat patches meeting on the axes, which are grid lines.
std::vector<Patch> BowlPatches(double r) {
    return {
        {0,  r, 0,  r, 0, 1,  1 },
        {-r, 0, 0,  r, 0, -1, 1 },
        {-r, 0, -r, 0, 0, -1, -1},
        {0,  r, -r, 0, 0, 1,  -1}
    };
}

TEST(HiddenLines, ABowlSeenFromBelowHidesItsInside) {
    const View eyes[] = {
        {30,  -40, 9 },
        {130, -25, 10},
        {210, -35, 8 }
    };
    for (const View &eye : eyes) {
        SCOPED_TRACE(testing::Message() << "eye at alfa " << eye.alfa << ", beta " << eye.beta);
        Scene scene(eye, -5, 5, -3.4, 3.2);
        constexpr double kRadius = 2.0;
        const Grid grid = MakeGrid(Steps(-kRadius, kRadius, 40), Steps(-kRadius, kRadius, 40),
                                   [](double x, double y) { return std::abs(x) + std::abs(y); });
        THiddenLines hidden;
        Build(hidden, scene.draw, grid);
        const Tally tally =
            CompareWithOracle(scene.draw, hidden, grid, BowlPatches(kRadius),
                              [](const TPoint3D &, const TPoint3D &) { return true; });
        EXPECT_EQ(tally.wrong, 0);
        EXPECT_GT(tally.hidden, 1000) << "the underside hides the walls' inner sides";
        EXPECT_GT(tally.visible, 1000);
    }
}

// --- Steep folds -------------------------------------------------------------------------------

// The line along a fold between two faces of slope 30, one grid step wide each: a crest seen
// from above, or the bottom of a groove seen along it from above, the eye higher than the rim
// seen from the groove (so nothing stands between the eye and the fold line). The triangles on
// both sides are steep, so their depth at a pixel centre half a pixel off the line differs from
// the line's by far more than the line's own depth changes along a pixel.
TEST(HiddenLines, ALineAlongASteepFoldStaysDrawnAlongItsWholeLength) {
    struct Row {
        const char *why;
        View eye;
        bool alongY; // the fold is a curve of constant x, else of constant y
        bool groove; // the faces rise from the fold, else they fall from it
        int index;   // of the grid line of the fold
    };

    const Row rows[] = {
        {"crest of constant x, default eye",       kDefaultView, true,  false, 25},
        {"crest of constant y, default eye",       kDefaultView, false, false, 25},
        {"crest of constant x, low eye",           {60, 12, 9},  true,  false, 25},
        {"crest of constant y, from the far side", {230, 35, 8}, false, false, 25},
 // The eye at (0, 4.95, 4.95), the groove at x = 0.1: the rim at x = 0 rises 3.
        {"groove of constant x, seen along it",    {90, 45, 7},  true,  true,  26},
 // The eye at (-3.5, 0, 6.06), the groove at y = -0.1 and its rim at y = 0.
        {"groove of constant y, seen along it",    {180, 60, 7}, false, true,  24},
    };
    const std::vector<double> lines = Steps(-2.5, 2.5, 50);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        Scene scene(row.eye, -6, 6, -4, 4); // wide enough for the whole fold
        const double at = lines[static_cast<std::size_t>(row.index)];
        const Grid grid = MakeGrid(lines, lines, [&](double x, double y) {
            const double fold = std::max(0.0, 3.0 - 30.0 * std::abs((row.alongY ? x : y) - at));
            return row.groove ? 3.0 - fold : fold;
        });
        THiddenLines hidden;
        Build(hidden, scene.draw, grid);
        std::vector<TPoint3D> fold;
        for (int k = 0; k < grid.Nx(); ++k) {
            fold.push_back(row.alongY ? grid.At(row.index, k) : grid.At(k, row.index));
        }
        ASSERT_EQ(fold[10].z, row.groove ? 0.0 : 3.0);
        DrawCurves(scene.draw, {fold}, nullptr);
        const std::vector<std::uint8_t> plain = scene.Bytes();
        ASSERT_GT(RemovedPixels(plain, std::vector<std::uint8_t>(plain.size(), kWhite)), 100)
            << "the fold is on the picture";
        ExpectNothingHidden(scene, hidden, {fold});
    }
}

// --- The eye inside the mesh's extent ----------------------------------------------------------

// A plane reaching past the eye, and a tower behind the eye: the eye at (0, 4.95, 4.95) looks
// along -y and down; the plane of the eye, 0.707 (y + z) = 7, cuts the plane z = 0 at y = 9.9
// and the tower's wall, which rises from z = 0 at y = 8.5 (before it) to z = 8 at y = 9 (behind
// it, where central projection carries its top through the eye onto the middle of the picture).
// Clipped at the eye, the wall keeps only a sliver off the picture, and the plane, seen from
// above, keeps every pixel.
TEST(HiddenLines, NothingBehindTheEyeHides) {
    Scene scene({90, 45, 7});
    const Grid grid = MakeGrid(Steps(-2.5, 2.5, 10), Steps(-2.5, 12, 29),
                               [](double, double y) { return y >= 9 ? 8.0 : 0.0; });
    THiddenLines hidden;
    Build(hidden, scene.draw, grid);
    ExpectNothingHidden(scene, hidden, Curves(grid));
}

// --- Faults ------------------------------------------------------------------------------------

// A sample on the plane of the eye (and one that is not a number): building never faults;
// drawing faults as it would without hidden lines, after the same segments.
TEST(HiddenLines, AProjectionThatFaultsFaultsTheSameWithHiddenLines) {
    Scene scene(kDefaultView);
    Grid grid = MakeGrid(Steps(-2.5, 2.5, 10), Steps(-2.5, 2.5, 10),
                         [](double x, double y) { return 0.1 * x * y; });
    grid.samples[5 * 11 + 5] = scene.draw.ProjCenter;
    grid.samples[2 * 11 + 3].z = std::numeric_limits<double>::quiet_NaN();
    THiddenLines hidden;
    EXPECT_NO_THROW(Build(hidden, scene.draw, grid));
    TPointArray points{};
    for (int j = 0; j <= 10; ++j) {
        points[static_cast<std::size_t>(j)] = grid.At(5, j);
    }
    viewtest::ExpectFault(FaultKind::DivisionByZero,
                          [&] { scene.draw.DrawPolyline(points, 11, 255, 0, 0); });
    const std::vector<std::uint8_t> plain = scene.Bytes();
    scene.draw.ClearImage(kWhite, kWhite, kWhite);
    viewtest::ExpectFault(FaultKind::DivisionByZero,
                          [&] { scene.draw.DrawPolyline(points, 11, 255, 0, 0, hidden); });
    EXPECT_GE(RemovedPixels(plain, scene.Bytes()), 0);
    viewtest::ExpectFault(FaultKind::DivisionByZero, [&] {
        scene.draw.DrawSegment(grid.At(5, 4), grid.At(5, 5), 255, 0, 0, hidden);
    });
}

// --- The sweep's pictures ----------------------------------------------------------------------

// Draws one Start with the texts, keeping the curves; then the same curves with the hidden-line
// stage built from the first family's samples. Returns the pixels removed, -1 if the hidden
// picture draws anything the plain one does not, or nullopt when the Start faults.
std::optional<long> RemovedFromStart(const TParameterTexts &texts) {
    Engine engine(kViewWidth, kViewHeight);
    std::vector<std::vector<TPoint3D>> curves;
    TFunctionLimits limits;
    try {
        RunDrawing(texts, engine.draw, limits, [&](int n) {
            curves.emplace_back(engine.draw.Points.begin(), engine.draw.Points.begin() + n);
        });
    } catch (const FloatFault &) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> plain = engine.Bytes();
    // The first family: curves of constant x, each running in y, until x changes along a curve.
    Grid grid;
    for (const auto &curve : curves) {
        if (curve.front().x != curve.back().x || curve.size() < 2) {
            break;
        }
        grid.xs.push_back(curve.front().x);
        grid.samples.insert(grid.samples.end(), curve.begin(), curve.end());
        if (grid.ys.empty()) {
            for (const TPoint3D &p : curve) {
                grid.ys.push_back(p.y);
            }
        }
    }
    THiddenLines hidden;
    Build(hidden, engine.draw, grid);
    DrawCurves(engine.draw, curves, &hidden);
    return RemovedPixels(plain, engine.Bytes());
}

TEST(HiddenLines, OnlyRemovesPixelsOfTheDefaultPicture) {
    const std::optional<long> removed = RemovedFromStart(kDefaultParameterTexts);
    ASSERT_TRUE(removed.has_value());
    EXPECT_GT(*removed, 0) << "the default surface hides some of itself";
}

TEST(HiddenLines, OnlyRemovesPixelsForSeededParameters) {
    std::mt19937 random(20270103);
    std::uniform_real_distribution<double> angle(1.0, 89.0);
    std::uniform_int_distribution<int> quarter(0, 3);
    std::uniform_real_distribution<double> beta(-85.0, 85.0);
    std::uniform_real_distribution<double> dist(3.0, 15.0);
    std::uniform_real_distribution<double> bound(-4.0, 4.0);
    int drawn = 0;
    for (int k = 0; k < 24; ++k) {
        TParameterTexts texts = kDefaultParameterTexts;
        const auto set = [&texts](TParameter field, double value) {
            texts[field] = std::to_string(value);
        };
        set(TParameter::EditAlfa, angle(random) + 90.0 * quarter(random));
        const double b = beta(random);
        set(TParameter::EditBeta, std::abs(b) < 1.0 ? 1.0 : b);
        set(TParameter::EditD, dist(random));
        const double x1 = bound(random);
        const double y1 = bound(random);
        set(TParameter::EditBoundX1, x1);
        set(TParameter::EditBoundX2, x1 + 0.5 + std::abs(bound(random)));
        set(TParameter::EditBoundY1, y1);
        set(TParameter::EditBoundY2, y1 + 0.5 + std::abs(bound(random)));
        SCOPED_TRACE(testing::Message()
                     << "set " << k << ": alfa " << texts[TParameter::EditAlfa] << ", beta "
                     << texts[TParameter::EditBeta] << ", d " << texts[TParameter::EditD]);
        const std::optional<long> removed = RemovedFromStart(texts);
        if (removed.has_value()) {
            EXPECT_GE(*removed, 0);
            ++drawn;
        }
    }
    EXPECT_GT(drawn, 12);
}

// --- The back side ------------------------------------------------------------------------------

constexpr TRgb kBack{31, 119, 180};

// The pixels of a picture of the program's size by colour: red (the lines), kBack, and any other
// that is not white; and which pixels are drawn at all.
struct Colours {
    long red = 0;
    long back = 0;
    long other = 0;
    std::vector<bool> drawn;
};

Colours ColoursOf(const std::vector<std::uint8_t> &bytes) {
    const std::size_t stride = bytes.size() / kViewHeight;
    Colours colours;
    for (std::size_t row = 0; row < kViewHeight; ++row) {
        for (std::size_t column = 0; column < kViewWidth; ++column) {
            const std::uint8_t *pixel = &bytes[row * stride + 3 * column]; // blue, green, red
            const bool white = pixel[0] == kWhite && pixel[1] == kWhite && pixel[2] == kWhite;
            colours.drawn.push_back(!white);
            if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 255) {
                ++colours.red;
            } else if (pixel[0] == kBack.b && pixel[1] == kBack.g && pixel[2] == kBack.r) {
                ++colours.back;
            } else if (!white) {
                ++colours.other;
            }
        }
    }
    return colours;
}

// The mesh drawn with hidden lines, then with the back side too: the same pixels drawn, each
// red or kBack. Returns the second picture's colours.
Colours DrawBothWays(Engine &scene, const Grid &grid) {
    THiddenLines hidden;
    Build(hidden, scene.draw, grid);
    DrawCurves(scene.draw, Curves(grid), &hidden);
    const Colours alone = ColoursOf(scene.Bytes());
    THiddenLines sided;
    Build(sided, scene.draw, grid, true);
    DrawCurves(scene.draw, Curves(grid), &sided, kBack);
    const Colours withBack = ColoursOf(scene.Bytes());
    EXPECT_EQ(withBack.drawn, alone.drawn) << "the back side only changes colours";
    EXPECT_EQ(withBack.other, 0);
    EXPECT_EQ(alone.back, 0);
    return withBack;
}

// The sign of (S - P) . n at P, n the surface's normal turned upwards: > 0 where the eye sees
// the top side.
double SideSeen(const TPoint3D &eye, const TPoint3D &p, const TPoint3D &upNormal) {
    return Dot(Sub(eye, p), upNormal);
}

// z = x^2 + y^2 over [-1, 1]^2, the eye nearly straight below or above it. Below, the eye is
// under every tangent plane: it sees only the outside, the underside, as the inside (the top
// side) is hidden; above, over every tangent plane, it sees only the top side.
TEST(HiddenLines, TheBackSideOfABowlIsItsOutsideSeenFromBelow) {
    struct Row {
        const char *why;
        View eye;
        bool underside; // what the eye sees of every sample
    };

    const Row rows[] = {
        {"from below",                  {30, -80, 10}, true },
        {"from below, another heading", {200, -75, 9}, true },
        {"from above",                  {30, 80, 10},  false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        Scene scene(row.eye, -5, 5, -3.4, 3.2);
        const Grid grid = MakeGrid(Steps(-1, 1, 20), Steps(-1, 1, 20),
                                   [](double x, double y) { return x * x + y * y; });
        for (const TPoint3D &p : grid.samples) {
            const double side = SideSeen(scene.draw.ProjCenter, p, {-2 * p.x, -2 * p.y, 1});
            ASSERT_EQ(side < 0, row.underside) << "at (" << p.x << ", " << p.y << ")";
        }
        const Colours colours = DrawBothWays(scene, grid);
        EXPECT_GT(colours.red + colours.back, 1000) << "the bowl is on the picture";
        EXPECT_EQ(row.underside ? colours.red : colours.back, 0);
    }
}

// A plane shows one side to the eye, (S - P) . n having one sign over it: a steep plane seen
// from above the ground can show its underside.
TEST(HiddenLines, APlaneShowsTheSideItsNormalGives) {
    struct Row {
        const char *why;
        View eye;
        double a, b, c; // z = a + b x + c y
    };

    const Row rows[] = {
        {"z = 0 from above",                         kDefaultView,  0,   0,   0   },
        {"z = 0 from below",                         {30, -30, 7},  0,   0,   0   },
        {"steep, the eye above it on its low side",  {10, 30, 7},   0,   3,   0   },
        {"steep, the eye above it on its high side", {190, 30, 7},  0,   3,   0   },
        {"tilted, from below",                       {120, -50, 9}, 0.5, 0.3, -0.2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        Scene scene(row.eye, -6, 6, -4, 4);
        const Grid grid = MakeGrid(Steps(-1, 1, 20), Steps(-1, 1, 20), [&](double x, double y) {
            return row.a + row.b * x + row.c * y;
        });
        const bool underside =
            SideSeen(scene.draw.ProjCenter, {0, 0, row.a}, {-row.b, -row.c, 1}) < 0;
        const Colours colours = DrawBothWays(scene, grid);
        EXPECT_GT(colours.red + colours.back, 1000) << "the plane is on the picture";
        EXPECT_EQ(underside ? colours.red : colours.back, 0);
    }
}

// A saddle z = x^2 - y^2 shows both sides at once. Each line's side is worked out here at its
// own points, from the surface's normal (-2x, 2y, 1), and compared with the stage's at those of
// its pixels that are visible; lines where the eye's direction is within 0.2 of grazing the
// surface at any of their points are left out (the mesh's flat triangles tilt from the surface
// by more than that near a fold).
TEST(HiddenLines, ASaddleShowsEachSideWhereItsNormalGivesIt) {
    const View eyes[] = {
        {30,  20, 8},
        {300, 35, 6},
    };
    for (const View &eye : eyes) {
        SCOPED_TRACE(testing::Message() << "eye at alfa " << eye.alfa << ", beta " << eye.beta);
        Scene scene(eye, -5, 5, -3.4, 3.2);
        const Grid grid = MakeGrid(Steps(-1, 1, 20), Steps(-1, 1, 20),
                                   [](double x, double y) { return x * x - y * y; });
        const Colours colours = DrawBothWays(scene, grid);
        EXPECT_GT(colours.red, 500);
        EXPECT_GT(colours.back, 500);

        THiddenLines hidden;
        Build(hidden, scene.draw, grid, true);
        const Camera camera(scene.draw);
        long checked[2] = {0, 0}; // top side, underside
        const auto cosine = [&](const TPoint3D &p) {
            const TPoint3D n{-2 * p.x, 2 * p.y, 1};
            const TPoint3D toEye = Sub(camera.eye, p);
            return Dot(toEye, n) / std::sqrt(Dot(toEye, toEye) * Dot(n, n));
        };
        const auto segment = [&](const TPoint3D &p1, const TPoint3D &p2) {
            const THiddenSegment line = hidden.Segment(p1, p2);
            constexpr int kSteps = 16;
            std::vector<double> sides;
            for (int k = 0; k <= kSteps; ++k) {
                sides.push_back(cosine(At(p1, Sub(p2, p1), static_cast<double>(k) / kSteps)));
            }
            const bool underside = sides.front() < 0;
            if (std::any_of(sides.begin(), sides.end(),
                            [&](double c) { return std::abs(c) < 0.2 || (c < 0) != underside; })) {
                return;
            }
            for (int k = 0; k <= kSteps; ++k) {
                const auto s = camera.Pixel(At(p1, Sub(p2, p1), static_cast<double>(k) / kSteps));
                const TScreenPoint pixel{static_cast<int>(std::lround(s[0])),
                                         static_cast<int>(std::lround(s[1]))};
                if (!line.Visible(pixel)) {
                    continue;
                }
                ++checked[underside ? 1 : 0];
                EXPECT_EQ(line.Underside(pixel), underside)
                    << "pixel (" << pixel.x << ", " << pixel.y << ") of the line from (" << p1.x
                    << ", " << p1.y << ") to (" << p2.x << ", " << p2.y << ")";
            }
        };
        ForEachSegment(grid, segment);
        EXPECT_GT(checked[0], 200);
        EXPECT_GT(checked[1], 200);
    }
}

// A build without sides after one with them leaves no side behind: nothing is the underside.
TEST(HiddenLines, ABuildWithoutSidesKeepsNone) {
    Scene scene({30, -80, 10}, -5, 5, -3.4, 3.2);
    const Grid grid = MakeGrid(Steps(-1, 1, 20), Steps(-1, 1, 20),
                               [](double x, double y) { return x * x + y * y; });
    THiddenLines hidden;
    Build(hidden, scene.draw, grid, true);
    ASSERT_TRUE(hidden.Segment(grid.At(10, 10), grid.At(10, 11))
                    .Underside(scene.draw.ScreenEndOf({0, 0}).pixel));
    Build(hidden, scene.draw, grid);
    DrawCurves(scene.draw, Curves(grid), &hidden, kBack);
    EXPECT_EQ(ColoursOf(scene.Bytes()).back, 0);
}

// A polyline whose memo names its points' grid indices takes the build's projection of each
// point that is that sample, and projects any other: the picture is the one drawn without
// indices, whether they name the curve's own samples, another curve's, or none of the grid's.
TEST(HiddenLines, GridIndicesChangeNoPixel) {
    Scene scene({40, 25, 6});
    const Grid grid = MakeGrid(Steps(-2, 2, 24), Steps(-2, 2, 18),
                               [](double x, double y) { return std::sin(2 * x) * std::cos(y); });
    THiddenLines hidden;
    Build(hidden, scene.draw, grid, true);
    const auto curves = Curves(grid);
    DrawCurves(scene.draw, curves, &hidden, kBack);
    const std::vector<std::uint8_t> expected = scene.Bytes();

    enum class Naming { Own, Shifted, Beyond };
    for (const Naming naming : {Naming::Own, Naming::Shifted, Naming::Beyond}) {
        SCOPED_TRACE(static_cast<int>(naming));
        scene.draw.ClearImage(kWhite, kWhite, kWhite);
        TPointArray points{};
        std::vector<TKnownPixel> known(grid.samples.size());
        for (std::size_t c = 0; c < curves.size(); ++c) {
            const bool ofX = c < grid.xs.size(); // a curve of constant x, running in y
            const std::size_t index = ofX ? c : c - grid.xs.size();
            const std::size_t shift = naming == Naming::Shifted ? 1 : 0;
            const std::size_t beyond = naming == Naming::Beyond ? grid.samples.size() : 0;
            TPixelMemo memo{known.data() + (ofX ? index * grid.ys.size() : index),
                            ofX ? 1 : static_cast<std::ptrdiff_t>(grid.ys.size()),
                            curves[c].size()};
            memo.firstI = (ofX ? index : shift) + beyond;
            memo.firstJ = ofX ? shift : index;
            memo.stepI = ofX ? 0 : 1;
            memo.stepJ = ofX ? 1 : 0;
            std::copy(curves[c].begin(), curves[c].end(), points.begin());
            scene.draw.DrawPolyline(points, static_cast<std::uint16_t>(curves[c].size()), 255, 0, 0,
                                    hidden, kBack, memo);
        }
        EXPECT_EQ(scene.Bytes(), expected);
    }
}

} // namespace

// --- Threads ------------------------------------------------------------------------------------

// The depth buffer is filled in bands of rows by several threads: the picture, sides included,
// is the same with any number of them, also for a build that follows another of a different
// view (whose pixels each band clears before it fills its own).
TEST(HiddenLines, ThePictureIsTheSameWithAnyNumberOfThreads) {
    const Grid grid = MakeGrid(Steps(-2.0, 2.0, 40), Steps(-2.0, 2.0, 33), [](double x, double y) {
        return std::sin(2.0 * x) * std::cos(1.5 * y) + 0.3 * x;
    });
    const View views[] = {
        {30,  30,  7},
        {130, -40, 5},
        {250, 60,  9}
    };
    const auto pictures = [&](int workers) {
        Scene scene(kDefaultView);
        THiddenLines hidden;
        hidden.SetWorkers(workers);
        std::vector<std::vector<std::uint8_t>> drawn;
        for (const View &eye : views) {
            scene.draw.SetProjection(scene.draw.ProjCenter, eye.alfa, eye.beta, eye.dist);
            Build(hidden, scene.draw, grid, true);
            DrawCurves(scene.draw, Curves(grid), &hidden, kBack);
            drawn.push_back(scene.Bytes());
        }
        return drawn;
    };
    const auto alone = pictures(0);
    for (const int workers : {1, 3}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        const auto shared = pictures(workers);
        for (std::size_t k = 0; k < alone.size(); ++k) {
            EXPECT_EQ(shared[k], alone[k]) << "view " << k;
        }
    }
    EXPECT_NE(alone[0], alone[1]) << "the views differ, so the second build clears the first";
}
