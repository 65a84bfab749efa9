#pragma once
// Vector copies of a picture: SVG and PDF. The page is the bitmap's size, one
// unit a pixel (the SVG's width and height in px with the same viewBox, the PDF's page in
// points), white, and holds one line per recorded segment, one pixel wide with round ends (so a
// one-pixel segment is a dot), in the segment's own colour. A line joins its ends' positions as
// the viewport mapping computed them, before they were rounded to pixels, each shifted by half a
// pixel so that the position of a whole pixel falls on that pixel's centre.
//
//   750 x 500, no segments                        -> a white page, width="750px" height="500px"
//   {0, 0} -> {10, 0} at their pixels, red         -> a red line from (0.5, 0.5) to (10.5, 0.5)
//   ends computed at (2.25, 3.5) and (7.75, 3.5)   -> a line from (2.75, 4) to (8.25, 4), though
//                                                     the bitmap joins pixels (2, 4) and (8, 4)
//
// Written here rather than through a drawing library: cairo keeps a path's coordinates in fixed
// point, 1/256 of a unit, while the lines are to carry their ends exactly as computed. Each
// coordinate is the shortest decimal that reads back as the same double.
//
// Labels (text in pictures) follow the lines as text, in the face, size and colour the bitmap
// has them, each baseline starting at its label's origin, a whole pixel's corner:
//   {"−0.5", {40, 300}, black}    -> SVG: <text x="40" y="300" font-family="DejaVu Sans"
//                                    font-size="12" fill="rgb(0,0,0)">−0.5</text>, the text
//                                    UTF-8 with &, < and > escaped
//                                 -> PDF: the glyphs of DejaVu Sans itself, the face cut down to
//                                    the labels' characters and embedded (a few kilobytes), with
//                                    each glyph's width and a map back to the characters, so the
//                                    text extracts as "−0.5" and advances as in the bitmap
// Without labels the file is byte for byte what it is without text, and no font is opened.
//
// In the SVG each line is a subpath "M x y L x y" of a path element; lines of one colour that
// follow each other share one path. The PDF is one page whose content stream (deflated) strokes
// each run of one colour. The same lines give the same bytes; the PDF's creation date is
// SOURCE_DATE_EPOCH (seconds since 1970, UTC) when that is set to a whole number, else the current
// time.

#include <span>

#include "picture_file.h"
#include "segment_record.h"

// Each hands the whole file, an SVG or a PDF, to `sink`. Throws what the sink throws, or
// std::runtime_error when a stream of the PDF cannot be compressed or the labels' face cannot be
// read.
void EncodeSvg(std::span<const TSegment> segments, int width, int height, const ByteSink &sink,
               std::span<const TLabel> labels = {});

void EncodePdf(std::span<const TSegment> segments, int width, int height, const ByteSink &sink,
               std::span<const TLabel> labels = {});
