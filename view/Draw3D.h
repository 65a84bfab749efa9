#pragma once
// TDraw3D: the whole 3-D view engine.
//
// It owns a 24-bit bitmap of any size the engine draws (picture_size.h; 750 x 500 at start-up),
// the picture, and carries every piece of drawing state (line
// colour, projection, viewport mapping, window limits, sweep state and the buffer of one curve).
// It works the same with or without a window on screen: the view window of the running program
// shows the bitmap and sets the repaint hook; without one, nothing is shown but every pixel is
// drawn.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "bitmap.h"
#include "hidden_lines.h"
#include "picture_size.h"
#include "point3d.h"
#include "projection.h"
#include "rgb.h"
#include "screen_point.h"
#include "segment_record.h"

class THeightColours;

// Coordinates in the picture plane: u to the right, v upwards, in the units of the window limits.
struct TPlanePoint {
    double u = 0.0;
    double v = 0.0;
};

inline constexpr int kPointCapacity = 801; // entries 0..800 of a curve buffer
using TPointArray = std::array<TPoint3D, kPointCapacity>;

// A point's end on the screen (its pixel and exact position), once it is known.
struct TKnownPixel {
    TScreenEnd end;
    bool known = false;
};

// The pixels of a polyline's points that an earlier polyline drawn with the same projection and
// mapping already computed (the sweep's two families share every grid point): point k's entry is
// first[k * stride] for k < size. DrawPolyline takes a known pixel instead of projecting the
// point again and records every pixel it computes. The default holds none. Point k is also the
// grid's point (firstI + k stepI, firstJ + k stepJ) by x and y index, which the hidden-line stage
// may have projected already (THiddenLines::Segment checks that it is the same point).
struct TPixelMemo {
    TKnownPixel *first = nullptr;
    std::ptrdiff_t stride = 0;
    std::size_t size = 0;
    std::size_t firstI = 0;
    std::size_t firstJ = 0;
    std::size_t stepI = 0;
    std::size_t stepJ = 0;

    // The grid point that point k is; none (the largest indices) beyond the memo.
    TGridIndex GridIndexOf(std::size_t k) const {
        if (k >= size) {
            return {};
        }
        return {firstI + k * stepI, firstJ + k * stepJ};
    }
};

class TDraw3D {
  public:
    // The picture: its width and height are the raster bounds.
    tk::Bitmap Image;
    // Shows the rows written into Image since the last repaint, now (the view window's; none
    // without a window). Pixels reach the screen only through it.
    std::function<void()> OnRepaint;

    void RepaintImage() const {
        if (OnRepaint) {
            OnRepaint();
        }
    }

    // Line colour.
    std::uint8_t LineR = 0;
    std::uint8_t LineG = 0;
    std::uint8_t LineB = 0;
    double Dist = 0.0;         // centre distance
    TPoint3D ProjCenter;       // centre of projection S
    TPoint3D PlaneNormal;      // unit normal of the picture plane
    double ScaleX = 0.0;       // pixels per unit of u
    double ScaleY = 0.0;       // pixels per unit of v
    double OffsetX = 0.0;      // unrounded column of u = 0
    double OffsetY = 0.0;      // unrounded row of v = 0
    TPlaneMatrix ProjMatrix{}; // plane coordinates of a point in space (projection.h)
    double WinX1 = 0.0;        // u at the left edge of the surface
    double WinX2 = 0.0;        // u at the right edge
    double WinY1 = 0.0;        // v at the bottom edge
    double WinY2 = 0.0;        // v at the top edge
    double SweepX = 0.0;
    double SweepY = 0.0;
    double StepX = 0.0;
    double StepY = 0.0;
    TPointArray Points{}; // one curve of the mesh
    // The lines the bitmap holds, kept only for a view given a record (segment_record.h).
    std::unique_ptr<TSegmentRecord> Segments;
    // The hidden-line stage of the view's last drawing with hidden lines, and the grid of samples
    // it was built from (samples[i * ny + j]). Kept with the view, so that a drawing allocates
    // nothing once the first has sized them.
    THiddenLines Hidden;
    std::vector<TPoint3D> HiddenSamples;

    // Raster surface -------------------------------------------------------------------------
    // Gives the picture a new 24-bit bitmap of W x H pixels.
    void SetImageSize(std::int32_t W, std::int32_t H);
    // Fills the whole bitmap: ClearImage(1, 2, 3) leaves every pixel as the bytes 3, 2, 1.
    // Empties Segments, if the view has a record.
    void ClearImage(std::uint8_t R, std::uint8_t G, std::uint8_t B);

    // Window-to-viewport mapping --------------------------------------------------------------
    // ScaleX = Wi / (X2 - X1), ScaleY = Hi / (Y2 - Y1), OffsetX = -X1 ScaleX, OffsetY = Y2 ScaleY.
    void SetScale(double X1, double X2, double Y1, double Y2);
    std::int32_t ScreenX(double u) const; // nearest integer to ScaleX u + OffsetX, ties to even
    std::int32_t ScreenY(double v) const; // nearest integer to OffsetY - ScaleY v, ties to even
    // Both at once, with the two values before rounding: ScreenX(uv.u), then ScreenY(uv.v).
    TScreenEnd ScreenEndOf(TPlanePoint uv) const;

    // The unrounded column of u and row of v that the three round, in extended precision.
    long double ColumnOf(double u) const { return static_cast<long double>(ScaleX) * u + OffsetX; }

    // Rows grow downwards, against v.
    long double RowOf(double v) const { return OffsetY - static_cast<long double>(ScaleY) * v; }

    // Line rasteriser ---------------------------------------------------------------------------
    // Joins two pixels with a one-pixel line; drops the whole line if an end is off the bitmap,
    // or with ClipLines draws it cut to the bitmap (DrawClippedLine; so does the overload with
    // hidden lines). A line drawn is added to Segments, if the view has a record.
    void DrawLine(TScreenPoint P1, TScreenPoint P2, std::uint8_t R, std::uint8_t G, std::uint8_t B);
    // The same line between the ends' pixels, recorded with their unrounded positions.
    void DrawProjectedLine(const TScreenEnd &E1, const TScreenEnd &E2, std::uint8_t R,
                           std::uint8_t G, std::uint8_t B);
    // The same pixels, less those `visible` hides (hidden_lines.h). Its visible pieces are added
    // to Segments, if the view has a record: the whole line as above when nothing of it is
    // hidden, else each run of visible pixels from its first pixel to its last, in the order the
    // rasteriser draws them (from the left end), its unrounded ends the points of the line
    // nearest to those pixels' centres. With `back`, a visible pixel where the eye sees the
    // surface's underside (THiddenSegment::Underside) is drawn in that colour instead, and a
    // piece also ends where the colour changes; the same pixels are drawn.
    void DrawProjectedLine(const TScreenEnd &E1, const TScreenEnd &E2, std::uint8_t R,
                           std::uint8_t G, std::uint8_t B, const THiddenSegment &visible,
                           const std::optional<TRgb> &back = std::nullopt);
    // Off by default: a line with an end off the bitmap is dropped whole.
    bool ClipLines = false;
    // The pixels DrawLine plots for the line from P1 to P2 on a raster without bounds, of which
    // those on the bitmap are written; ends anywhere in the 32-bit range, in time proportional to
    // the pixels written. On a 4 x 3 bitmap, (-2, 1) -> (5, 1) writes row 1 whole, (-1, -1) ->
    // (5, 5) the diagonal (0, 0) .. (2, 2), and (-4, 3) -> (3, -4) nothing. With a record, the
    // part drawn is added to Segments as the line from its first to its last pixel (its exact
    // ends those pixels too), in P1 to P2 order. With `visible`, less the pixels it hides; if it
    // hides any, each run of visible pixels is recorded so instead, from the left end; `back`
    // colours the underside as DrawProjectedLine does.
    void DrawClippedLine(TScreenPoint P1, TScreenPoint P2, std::uint8_t R, std::uint8_t G,
                         std::uint8_t B, const THiddenSegment *visible = nullptr,
                         const std::optional<TRgb> &back = std::nullopt);

    // Projection set-up --------------------------------------------------------------------------
    // Stores ProjectionOf(alfa, beta, dist) into Center, PlaneNormal and ProjMatrix, each part as
    // it is formed: a fault leaves the parts before it new (WriteProjection).
    void SetProjection(TPoint3D &Center, double alfa, double beta, double dist);
    void VecDiff(TPoint3D P, TPoint3D Q, TPoint3D &R) const; // R = Q - P
    double Dot(TPoint3D A, TPoint3D B) const;
    double Norm(TPoint3D A) const;

    // Central projection and polylines -------------------------------------------------------
    void CentralProject(TPoint3D P, TPoint3D &Q) const;
    void PlaneCoords(TPoint3D Q, TPlanePoint &uv) const;
    // The pixel of P as a segment's end takes it: CentralProject, PlaneCoords, ScreenX and
    // ScreenY, the same values and faults, in one call that checks the view once.
    TScreenPoint PixelOfPoint(TPoint3D P) const;
    void DrawSegment(TPoint3D P1, TPoint3D P2, std::uint8_t R, std::uint8_t G, std::uint8_t B);
    // Draws Pts[0..N-1] as N - 1 segments; N < 2 draws nothing; only the first 801 points are
    // ever read. A point whose z is NaN is a hole: the segments it ends are left out, and it is
    // never projected. `memo` gives pixels already known and takes the ones computed.
    void DrawPolyline(const TPointArray &Pts, std::uint16_t N, std::uint8_t R, std::uint8_t G,
                      std::uint8_t B, const TPixelMemo &memo = {});
    // The same with the pixels that `hidden`'s surface hides left out: the same ends, the same
    // faults, only pixels removed; with `back`, the underside's pixels in that colour.
    void DrawSegment(TPoint3D P1, TPoint3D P2, std::uint8_t R, std::uint8_t G, std::uint8_t B,
                     const THiddenLines &hidden, const std::optional<TRgb> &back = std::nullopt);
    void DrawPolyline(const TPointArray &Pts, std::uint16_t N, std::uint8_t R, std::uint8_t G,
                      std::uint8_t B, const THiddenLines &hidden,
                      const std::optional<TRgb> &back = std::nullopt, const TPixelMemo &memo = {});
    // The same ends and faults as the plain DrawPolyline, each segment in the colour of its
    // height (height_colours.h: the mean z of its ends). Each takes and gives known pixels
    // through `memo` as the plain one does.
    void DrawPolyline(const TPointArray &Pts, std::uint16_t N, const THeightColours &colours,
                      const TPixelMemo &memo = {});
    // Both: each segment in its height's colour, less the pixels `hidden`'s surface hides.
    void DrawPolyline(const TPointArray &Pts, std::uint16_t N, const THeightColours &colours,
                      const THiddenLines &hidden, const std::optional<TRgb> &back = std::nullopt,
                      const TPixelMemo &memo = {});
};

// The view as start-up leaves it: bitmap (and the view window's client area) kViewWidth x
// kViewHeight, every pixel white (kWhite in red, green and blue).
inline constexpr int kViewWidth = kDefaultPictureSize.width;
inline constexpr int kViewHeight = kDefaultPictureSize.height;
inline constexpr std::uint8_t kWhite = 255;

// Sizes the view's bitmap (kViewWidth x kViewHeight unless told) and clears it white.
void PrepareView(TDraw3D &view, TPixelSize size = kDefaultPictureSize);
