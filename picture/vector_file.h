#pragma once
// Vector copies of a picture, through cairo: SVG and PDF. The page is the bitmap's size with one
// point per pixel, white, and holds one line per recorded segment, between the centres of its end
// pixels, one point wide with round ends (so a one-pixel segment is a dot), in the segment's own
// colour.
//
//   750 x 500, no segments                 -> a white 750 x 500 pt page
//   {0, 0} -> {10, 0}, red                 -> a red line from (0.5, 0.5) to (10.5, 0.5)
//
// Labels (text in pictures) follow the lines, in the face, size and colour the bitmap has them,
// their baselines starting at their origins; a PDF holds them as text, an SVG as the glyphs'
// shapes. Without labels the file is byte for byte what it was before labels existed.
//
// In the SVG each line is a subpath "M x y L x y" of a path element; lines of one colour that
// follow each other share one path.
//
// The same lines give the same bytes, in one process and across processes: cairo's surface ids
// in the SVG ("surface11" in one call, "surface21" in the next) are numbered from 1 in each file,
// and the PDF's creation date is SOURCE_DATE_EPOCH (seconds since 1970, UTC) when that is set to
// a whole number, else the current time.

#include <span>

#include "picture_file.h"
#include "segment_record.h"

// Each hands the whole file, an SVG or a PDF, to `sink` piece by piece. Throws what the sink
// throws, or std::runtime_error when cairo fails.
void EncodeSvg(std::span<const TSegment> segments, int width, int height, const ByteSink &sink,
               std::span<const TLabel> labels = {});

void EncodePdf(std::span<const TSegment> segments, int width, int height, const ByteSink &sink,
               std::span<const TLabel> labels = {});
