#include "vector_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <exception>
#include <memory>
#include <stdexcept>

namespace {

// A pixel's centre, in points: pixel (c, r) covers [c, c + 1] x [r, r + 1] of the page.
constexpr double kPixelCentre = 0.5;
constexpr double kLineWidth = 1.0; // one pixel

struct StreamState {
    const ByteSink *sink = nullptr;
    std::exception_ptr failure;
};

extern "C" cairo_status_t CairoWriteToSink(void *closure, const unsigned char *data,
                                           unsigned int length) {
    auto &state = *static_cast<StreamState *>(closure);
    if (state.failure) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
    try {
        (*state.sink)({data, length});
    } catch (...) {
        state.failure = std::current_exception();
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceRelease {
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};

struct ContextRelease {
    void operator()(cairo_t *cr) const { cairo_destroy(cr); }
};

double Centre(std::int32_t pixel) { return pixel + kPixelCentre; }

// The lines, one stroke per run of segments of one colour.
void DrawSegments(cairo_t *cr, std::span<const TSegment> segments) {
    cairo_set_line_width(cr, kLineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (std::size_t i = 0; i < segments.size();) {
        const TSegment &first = segments[i];
        cairo_set_source_rgb(cr, first.r / 255.0, first.g / 255.0, first.b / 255.0);
        for (; i < segments.size() && segments[i].r == first.r && segments[i].g == first.g &&
               segments[i].b == first.b;
             ++i) {
            cairo_move_to(cr, Centre(segments[i].from.x), Centre(segments[i].from.y));
            cairo_line_to(cr, Centre(segments[i].to.x), Centre(segments[i].to.y));
        }
        cairo_stroke(cr);
    }
}

} // namespace

std::optional<VectorFormat> VectorFormatOfName(std::string_view path) {
    if (EndsWithNoCase(path, ".svg")) {
        return VectorFormat::Svg;
    }
    if (EndsWithNoCase(path, ".pdf")) {
        return VectorFormat::Pdf;
    }
    return std::nullopt;
}

void EncodeVector(std::span<const TSegment> segments, int width, int height, VectorFormat format,
                  const ByteSink &sink) {
    StreamState state{&sink, nullptr};
    const std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
        format == VectorFormat::Svg
            ? cairo_svg_surface_create_for_stream(CairoWriteToSink, &state, width, height)
            : cairo_pdf_surface_create_for_stream(CairoWriteToSink, &state, width, height));
    {
        const std::unique_ptr<cairo_t, ContextRelease> cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 1.0, 1.0, 1.0);
        cairo_paint(cr.get());
        DrawSegments(cr.get(), segments);
        if (const cairo_status_t status = cairo_status(cr.get()); status != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error(std::string("cairo could not draw the picture: ") +
                                     cairo_status_to_string(status));
        }
    }
    cairo_surface_finish(surface.get());
    if (state.failure) {
        std::rethrow_exception(state.failure);
    }
    if (const cairo_status_t status = cairo_surface_status(surface.get());
        status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cairo could not write the picture: ") +
                                 cairo_status_to_string(status));
    }
}

void WriteVectorFile(std::span<const TSegment> segments, int width, int height, VectorFormat format,
                     const std::string &path) {
    WriteFileAtomically(
        path, [&](const ByteSink &sink) { EncodeVector(segments, width, height, format, sink); });
}
