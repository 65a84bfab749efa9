#pragma once
// Hidden lines: which pixels of the mesh's lines the surface itself hides, seen from the eye.
//
// The surface is the mesh of a grid of samples: the cell between the samples (i, j), (i + 1, j),
// (i + 1, j + 1) and (i, j + 1) is the two triangles (i, j) (i + 1, j) (i + 1, j + 1) and
// (i, j) (i + 1, j + 1) (i, j + 1), split along the diagonal from (x_i, y_j) to (x_i+1, y_j+1).
// Both sides of every triangle hide (no back faces are dropped). A pixel of a line is visible
// when the straight segment from the eye to the line's point there meets no triangle first.
//
// Build() rasterises every triangle in the view's own central projection into a depth buffer of
// the picture's size, one value per pixel centre; Segment() then prepares one line of the mesh
// and its Visible() answers for each pixel the rasteriser draws for that line.
//
// Spaces:
//   - world: x, y, z of the samples (TPoint3D);
//   - screen: x = ScaleX u + OffsetX, y = OffsetY - ScaleY v in pixels, unrounded; the centre of
//     the pixel (column c, row r) is (c, r), as ScreenX and ScreenY round to the nearest integer;
//   - depth: t = (n . S) / (n . (S - P)), the factor by which the central projection scales P - S
//     to reach the picture plane. t is 1 on the picture plane, grows towards the eye and is
//     negative behind it; it is affine in screen space over a flat triangle, so interpolating it
//     linearly across a triangle's pixels is exact (perspective-correct). Nearer means larger t.
//
// Eye space: a triangle is clipped against the near plane 1/t = kNearDepth (a millionth of the
// way from the eye to the picture plane) before it is projected, so nothing on or behind the eye
// plane, and nothing closer to the eye than that, hides anything. Triangles partly off the
// picture are rasterised where they cover it; triangles of zero area on the screen (degenerate,
// or seen edge-on) cover no pixel centre and hide nothing. A sample that is not finite drops the
// triangles it belongs to. Build() never faults: a projection that would fault for a sample
// faults in the drawing itself, as it would without hidden lines.
//
// Tolerance. A line's pixels are not exactly its points: the ends are rounded to pixels and the
// rasteriser steps within half a pixel of the line, so a pixel centre lies within about 1.2
// pixels of the line's true image. The triangles that border a line would hide it there by
// their slope times that distance. So every triangle is stored pushed back by its own slope over
// kPixelSlack pixels (slope-scaled bias: kPixelSlack (|dt/dx| + |dt/dy|)), and a relative
// kRelativeSlack of t for rounding: the buffer holds floats, and that slack is more than twice a
// float's relative rounding, so that a stored depth is never nearer than the triangle's depth
// computed in doubles; and a line's depth at a pixel is the nearest it reaches
// within kPixelSlack pixels along itself. A line is then never hidden by the triangles it
// borders, steep folds included; near a silhouette a pixel or two may go either way.
//
// Sides. With sides asked for, Build() also keeps, beside the depth, which side of the surface
// the eye sees at each covered pixel: the side of the triangle whose stored depth is the
// nearest there (the same values the depth test reads). For a line's pixel, Underside() takes
// the side stored nearest to the eye, among the pixel and its eight neighbours (or, where none
// has one, the pixels two away), that does not hide the line there: the line's own bordering
// triangles, also where the pixel centre falls just beside them (on the mesh's edge, or a fold seen
// edge-on) and the surface behind shows through. The top side of a triangle is the one its normal n
// points to when oriented upwards (n.z > 0: the graph of a function seen from above); the eye S
// sees it at a point P of the triangle when (S - P) . n > 0, else the underside. A triangle
// standing vertical (n.z = 0) counts as its top side, and so does a pixel with no such triangle
// about it. Sides change no depth: which pixels are visible is the same with them or without.
//
// Segments that are not fully in front of the near plane are not tested: their pixels are not
// the image of their points (central projection carries a point behind the eye through to the
// far side), and they stay drawn as without hidden lines.
//
// Cost: Build() is O(pixels + cells): each sample is projected once, each triangle is put in the
// bands of kBandRows rows its rows reach, and each band is cleared where the previous build wrote
// it and filled on one of the view's TBandWorkers threads (on the calling thread at the first
// build, as a single picture does not pay for starting them), each of its triangles visiting its
// rows there, on each the columns of its box eight at a time; one Visible() is a handful of
// multiplications, and Segment() takes a grid sample's projection from the build when it is
// given the sample's grid index. The buffer (4 bytes per pixel, 1.5 MB for 750 x 500, taken in
// 2 MB pages) is allocated at the first build and on a change of picture size only; the
// per-sample arrays and the bands' lists at the first build and when the grid grows. On the
// default 50 x 50 mesh: Build() 0.22 ms on four threads, 0.45 ms on one (bench/engine_bench,
// BM_BuildHiddenLines); a gesture frame 0.90 ms against 0.35 ms plain (bench/gesture_frame_bench,
// offscreen), most of the difference the pixel tests, whose depths the drawing thread reads from
// the caches of the threads that wrote them.
// The sides cost a byte per pixel more (375 KB for 750 x 500), allocated at the first build
// that asks for them, a cross product per triangle and a pass over each triangle's pixels
// (Build() 0.37 ms against 0.23 ms on four threads, BM_BuildHiddenLinesWithSides), and
// Underside() reads up to nine pixels (a gesture frame 1.99 ms against 0.90 ms with hidden lines
// alone, bench/gesture_frame_bench); without sides nothing of that is done.
//
// Examples (the default view, 750 x 500):
//   a plane z = 0 sampled 50 x 50, seen from above     -> every pixel of every line visible
//   a tall ridge across that plane                      -> the plane's pixels behind the ridge
//                                                          hidden, all others visible
//   a bowl seen from below                              -> its inner walls hidden by its outside;
//                                                          with sides, every visible pixel the
//                                                          underside
//   a bowl seen from above, with sides                  -> no visible pixel the underside

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "band_workers.h"
#include "point3d.h"
#include "screen_point.h"

class TDraw3D;

// A point of the grid by its x index i and y index j; the default is beyond every grid.
struct TGridIndex {
    std::size_t i = static_cast<std::size_t>(-1);
    std::size_t j = static_cast<std::size_t>(-1);
};

// The projection and viewport as the view holds them (fields of TDraw3D of the same names), and
// the picture's size in pixels.
struct THiddenViewSetup {
    TPoint3D ProjCenter;  // the eye S
    TPoint3D PlaneNormal; // unit normal n of the picture plane n . X = 0
    std::array<std::array<double, 2>, 3> ProjMatrix{}; // rows x, y, z; columns u, v
    double Dist = 0.0;                                 // centre distance; S = Dist n
    double ScaleX = 0.0;
    double ScaleY = 0.0;
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    int Width = 0;
    int Height = 0;
};

// The setup of `view` as it stands: its projection, viewport and picture size.
THiddenViewSetup HiddenViewSetupOf(const TDraw3D &view);

// One line of the mesh, prepared for the pixel test.
class THiddenSegment {
  public:
    // Whether the pixel (column, row) of this line is visible. Pixels off the picture are.
    bool Visible(TScreenPoint pixel) const {
        if (depth_ == nullptr || pixel.x < 0 || pixel.x >= width_ || pixel.y < 0 ||
            pixel.y >= height_) {
            return true;
        }
        return DepthAt(pixel) >=
               depth_[static_cast<std::size_t>(pixel.y) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(pixel.x)];
    }

    // Whether the surface nearest the eye at the pixel (column, row) shows its underside there
    // (see Sides above). False without sides, off the picture and for an untested segment.
    bool Underside(TScreenPoint pixel) const;

  private:
    friend class THiddenLines;

    // The line's depth at the pixel: that of the pixel centre's parameter along the line, moved
    // by the slack towards the line's nearer end and kept on the line.
    double DepthAt(TScreenPoint pixel) const {
        double s = ((pixel.x - x1_) * dx_ + (pixel.y - y1_) * dy_) * invLength2_ + slack_;
        s = s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
        return t1_ + s * dt_;
    }

    const float *depth_ = nullptr;        // null: every pixel visible
    const std::uint8_t *sides_ = nullptr; // null: no sides kept; else 1 where the underside
    int width_ = 0;
    int height_ = 0;
    double x1_ = 0.0; // screen position of the first end
    double y1_ = 0.0;
    double dx_ = 0.0; // screen vector from the first end to the second
    double dy_ = 0.0;
    double invLength2_ = 0.0; // 1 / |(dx, dy)|^2, 0 for a line of one point
    double slack_ = 0.0; // kPixelSlack in units of the parameter, signed towards the nearer end
    double t1_ = 0.0;    // depth at the first end
    double dt_ = 0.0;    // depth at the second end minus t1_
};

// The depth buffer's memory: one block of zeros straight from the system, in its 2 MB pages
// where it gives them on request, so that a buffer of 750 x 500 doubles costs two page faults
// instead of 733 and no pass to fill it (the renderer's whole process with hidden lines: 7.5 ->
// 6.1 ms).
class TDepthMemory {
  public:
    TDepthMemory() = default;
    TDepthMemory(const TDepthMemory &) = delete;
    TDepthMemory &operator=(const TDepthMemory &) = delete;

    TDepthMemory(TDepthMemory &&other) noexcept { Swap(other); }

    TDepthMemory &operator=(TDepthMemory &&other) noexcept {
        Swap(other);
        return *this;
    }

    ~TDepthMemory() { Release(); }

    // `count` values, each 0; the earlier contents are gone.
    void Zeroed(std::size_t count);

    float *data() { return values_; }

    const float *data() const { return values_; }

    bool empty() const { return values_ == nullptr; }

  private:
    void Release();

    void Swap(TDepthMemory &other) noexcept {
        std::swap(mapping_, other.mapping_);
        std::swap(mappedBytes_, other.mappedBytes_);
        std::swap(values_, other.values_);
    }

    void *mapping_ = nullptr; // the block as mapped, values_ at its first 2 MB boundary
    std::size_t mappedBytes_ = 0;
    float *values_ = nullptr;
};

class THiddenLines {
  public:
    // The fraction of the way from the eye to the picture plane nearer than which nothing hides.
    static constexpr double kNearDepth = 1e-6;
    // Pixels of slack between a line's pixels and its true image (see the tolerance above).
    static constexpr double kPixelSlack = 1.5;
    // Relative slack of a depth for rounding, the depth's arithmetic in doubles and its storing
    // as a float (whose rounding is at most 2^-24 = 6e-8 of it).
    static constexpr double kRelativeSlack = 2.5e-7;

    // Rasterises the mesh of nx x ny samples, samples[i * ny + j] being the sample (x_i, y_j, z),
    // into the depth buffer for `setup`. Fewer than 2 x 2 samples, or an eye on the picture plane
    // (n . S = 0), hide nothing. With `sides` the side seen at each pixel is kept too.
    void Build(const THiddenViewSetup &setup, std::span<const TPoint3D> samples, int nx, int ny,
               bool sides = false);

    // The threads beside the calling one that fill the depth buffer in bands at the builds after
    // the first (TBandWorkers; by default one fewer than the processors, at most three; the first
    // build fills on the calling thread). The buffer is the same with any number: each band's
    // rows are written by one thread, in the triangles' order.
    void SetWorkers(int workers);

    // The line from P1 to P2 (world space) for the pixel test against the last build; it reads
    // the buffer, so it serves until the next build. Before any build every pixel is visible.
    THiddenSegment Segment(const TPoint3D &P1, const TPoint3D &P2) const;
    // The same, where P1 and P2 may be the samples at grid indices at1 and at2 of the last
    // build (any index will do: one beyond the grid, or whose sample is not the point bit for
    // bit, is not used); the build's own projection of such a sample is taken instead of
    // projecting it again, which gives the same values.
    THiddenSegment Segment(const TPoint3D &P1, const TPoint3D &P2, TGridIndex at1,
                           TGridIndex at2) const;

  private:
    // A vertex on the screen with its depth.
    struct TScreenVertex {
        double x = 0.0;
        double y = 0.0;
        double t = 0.0;
    };

    // 1/t of a world point: 0 on the eye plane, 1 on the picture plane, negative behind the eye;
    // NaN for a point that is not finite.
    double InverseDepth(const TPoint3D &P) const;
    // The screen position and depth of a point in front of the near plane.
    TScreenVertex ToScreen(const TPoint3D &P, double inverseDepth) const;
    // The projection of a point: from the last build's samples where it is the sample, else
    // computed.
    void Project(const TPoint3D &P, TGridIndex at, double &inverseDepth,
                 TScreenVertex &screen) const;
    // The segment between two projected points.
    THiddenSegment SegmentBetween(double g1, const TScreenVertex &s1, double g2,
                                  const TScreenVertex &s2) const;
    // Whether the eye sees the underside of the triangle a b c (see Sides above).
    bool ShowsUnderside(const TPoint3D &a, const TPoint3D &b, const TPoint3D &c) const;

    // Rows first .. last of the picture, both included.
    struct TRows {
        int first = 0;
        int last = -1;
    };

    // A rectangle of pixels written (empty when lastRow < firstRow).
    struct TWritten {
        int firstRow = 0;
        int lastRow = -1;
        int firstColumn = 0;
        int lastColumn = -1;

        // Grows to hold `other` too.
        void Add(const TWritten &other);
    };

    // The indices of triangle `number`'s samples (see Build).
    std::array<std::size_t, 3> CornersOf(std::uint32_t number) const;
    // Clips the triangle against the near plane, then fills what is left in `rows`, adding what
    // it writes to `written`. While the build keeps sides, `underside` is stored where the
    // triangle is the nearest.
    void FillClipped(const TPoint3D *world[3], const double inverseDepth[3], bool underside,
                     TRows rows, TWritten &written);
    // Fills the triangle's pixel centres in `rows`. Built for AVX2 too, and chosen when the
    // processor has it (hidden_lines.cpp).
    [[gnu::target_clones("avx2", "default")]] void
    FillTriangle(const TScreenVertex &a, const TScreenVertex &b, const TScreenVertex &c,
                 bool underside, TRows rows, TWritten &written);
    // Sets the pixels of `written` in `rows` back to nothing, and their sides with `withSides`.
    void ClearRows(const TWritten &written, bool withSides, TRows rows);

    THiddenViewSetup setup_;
    double eyeTerm_ = 0.0; // n . S
    bool hides_ = false;   // false: every pixel visible
    TDepthMemory depth_;   // row by row; 0 where no triangle covers the pixel centre
    // Row by row as depth_, 1 where the nearest triangle shows its underside; empty until a build
    // asks for sides, and then written by the builds that do.
    std::vector<std::uint8_t> sides_;
    bool keepSides_ = false; // the last build kept sides
    // The rectangle of pixels the last build wrote.
    TWritten written_;
    // The fill goes band by band, kBandRows rows each: each band's triangles (by number, in
    // order), the rectangle each band wrote, and the threads that fill the bands.
    static constexpr int kBandRows = 64;
    std::vector<std::vector<std::uint32_t>> bins_;
    std::vector<TWritten> bandWritten_;
    std::unique_ptr<TBandWorkers> workers_;
    bool builtBefore_ = false; // the first build fills on the calling thread
    // The last build's samples (nx_ x ny_ of them), and their projection, kept to avoid an
    // allocation per frame.
    std::vector<TPoint3D> samples_;
    std::size_t nx_ = 0;
    std::size_t ny_ = 0;
    std::vector<double> inverseDepth_;
    std::vector<TScreenVertex> screen_;
};
