#pragma once
// The lines a view's bitmap holds, as the rasteriser drew them: for vector copies of the picture.
//
// A view records only when it holds a record (TDraw3D::Segments); without one, drawing costs a
// null test per line and nothing else. With one, the record always describes the bitmap since
// its last clear:
//   ClearImage(...)                          -> no segments
//   DrawLine({1, 2}, {5, 3}, 255, 0, 0)      -> one segment {1, 2} -> {5, 3}, red
//   DrawLine({-1, 2}, {5, 3}, ...)           -> none more: a line with an end off the bitmap is
//                                               dropped, so it is not recorded either
// A segment keeps its ends in the order DrawLine was given them. A projected segment
// (DrawSegment, DrawPolyline) also keeps where the viewport mapping put its ends before they
// were rounded to pixels, for copies drawn at full precision; a line given as pixels has its
// pixels there.
//
// Beside the lines, the labels drawn into the bitmap (text in pictures), so the vector copies
// write them as text:
//   AddLabel({"x", {40, 300}, 0, 0, 0})      -> one label "x", its baseline starting at (40, 300)
// ClearImage empties both.

#include <cstdint>
#include <string>
#include <vector>

#include "screen_point.h"

struct TSegment {
    TScreenPoint from;
    TScreenPoint to;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    TScreenPosition fromExact; // `from` before rounding
    TScreenPosition toExact;

    bool operator==(const TSegment &) const = default;
};

// One line of UTF-8 text, its baseline starting at `origin` (whole pixels), in one colour.
struct TLabel {
    std::string text;
    TScreenPoint origin;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const TLabel &) const = default;
};

class TSegmentRecord {
  public:
    void Clear() {
        segments_.clear();
        labels_.clear();
    }

    void Add(const TSegment &segment) { segments_.push_back(segment); }

    // In the order they were drawn.
    const std::vector<TSegment> &Segments() const { return segments_; }

    void AddLabel(const TLabel &label) { labels_.push_back(label); }

    // In the order they were drawn, over every segment.
    const std::vector<TLabel> &Labels() const { return labels_; }

  private:
    std::vector<TSegment> segments_;
    std::vector<TLabel> labels_;
};
