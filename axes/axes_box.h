#pragma once
// A box with axes: the edges of the box around the sampled domain and the drawn heights, with
// ticks at round numbers and their values, and the axis names x, y, z, in the mesh's own central
// projection.
//
// The box runs over x1..x2 and y1..y2 (the function limits) and z1..z2 (the lowest to the highest
// sample). It has twelve edges, four parallel to each axis. Three of them carry the scales, the
// edges of the box's outline nearest the eye, chosen as plotting tools usually do:
//   - The floor is the face at z1 when the eye is at or above the box's middle height, else the
//     one at z2 (the eye sees the box from below).
//   - The x scale runs along the floor's edge parallel to x on the side nearer the eye in y
//     (y1 when the eye's y is below the middle of y1..y2, else y2); the y scale along the floor's
//     edge parallel to y on the side nearer the eye in x. Where the side face they bound faces
//     the eye, these are the lower edges of the box's outline.
//   - The z scale runs along a vertical edge of the outline: one where exactly one of its two
//     side faces faces the eye. Of those, the one with the most ticks drawn whole on the picture,
//     then the leftmost on the screen, so its numbers stand outside the box. When no outline edge
//     has a tick on the picture (or none is on the outline: the eye above or below the
//     footprint), all four vertical edges are ranked so.
// Ticks point away from the box, horizontally, kTickFraction of the larger of the x and y ranges
// long; their values are TicksFor's, the axis names stand further out by kNameFraction at the
// middle of their edge (by the middle itself where there is no room out there). Labels are placed
// by PlaceLabels, most needed first: the three axis names, then per axis the two end ticks, then
// the ticks between.
//
//   limits -2.5..2.5 twice, z -1..1, the eye at 30 and 30 degrees, a window showing it all:
//     x scale on y = 2.5, z = -1; y scale on x = 2.5, z = -1; z scale on the vertical edge at
//     (2.5, -2.5), the left one of the outline's two, its ticks pointing to (1, -1, 0) / sqrt 2
//   the default picture: the same x and y scales; the z scale at (-2.5, 2.5), as the left one
//     runs off the picture
//
// The projection is the view's (ProjectedPixel, the one place the box meets it). A point whose
// projection faults (on the eye's plane, off the 32-bit pixel range) is left out with every
// line and label that needs it; nothing here throws a FloatFault.

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "Draw3D.h"
#include "label_placement.h"
#include "picture_text.h"
#include "point3d.h"
#include "screen_point.h"

struct TBoxLimits {
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double z1 = 0.0; // lowest sample
    double z2 = 0.0; // highest sample
};

struct TBoxEdge {
    TPoint3D from;
    TPoint3D to;
};

enum class TAxis { X, Y, Z };

// An edge that carries a scale: from its low end to its high end along its axis, and the
// horizontal unit direction pointing away from the box there.
struct TScaleEdge {
    TAxis axis = TAxis::X;
    TBoxEdge edge;
    TPoint3D outward;
};

inline constexpr double kTickFraction = 0.03;
inline constexpr double kNameFraction = 0.12;
inline constexpr int kEdgePieces = 50; // each edge is drawn as this many segments
inline constexpr std::uint8_t kBoxGrey = 96;

// The pixel of a point in space as the view maps it: central projection, plane coordinates,
// pixel; nullopt where that faults.
std::optional<TScreenPoint> ProjectedPixel(const TDraw3D &view, const TPoint3D &point);

// The view's eye (the centre of projection).
TPoint3D EyeOf(const TDraw3D &view);

// The twelve edges: four parallel to x (y, z at (y1, z1), (y2, z1), (y1, z2), (y2, z2)), then four
// parallel to y, then four parallel to z, each from its low end to its high end.
std::array<TBoxEdge, 12> BoxEdges(const TBoxLimits &limits);

// The three edges that carry the scales, x, y, z in that order.
std::array<TScaleEdge, 3> ScaleEdges(const TBoxLimits &limits, const TDraw3D &view);

// The box in pixels: its lines (edge pieces and ticks, each end on the bitmap or the line is
// left out) and its labels, placed.
struct TBoxPicture {
    std::vector<std::pair<TScreenPoint, TScreenPoint>> lines;
    std::vector<TPlacedLabel> labels;
};

// `keepClear`: boxes of the picture (another stage's, such as a colour bar) no label may touch.
TBoxPicture LayOutBox(const TBoxLimits &limits, const TDraw3D &view, const TPictureText &text,
                      std::span<const TPlacedLabel> keepClear = {});

// Draws the box laid out for the view's projection: the lines in grey through DrawLine (so they
// are recorded with the mesh's), then the labels in black, into the bitmap and the record.
// Returns the labels placed, for a later stage's labels to stay clear of.
std::vector<TPlacedLabel> DrawAxesBox(TDraw3D &view, const TBoxLimits &limits,
                                      const TPictureText &text,
                                      std::span<const TPlacedLabel> keepClear = {});

// Draws placed labels in black into the view's bitmap and its record of lines, if it keeps one.
void DrawPlacedLabels(TDraw3D &view, std::span<const TPlacedLabel> labels,
                      const TPictureText &text);
