#include "vector_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "callback_sink.h"

namespace {

// A pixel's centre, in points: pixel (c, r) covers [c, c + 1] x [r, r + 1] of the page.
constexpr double kPixelCentre = 0.5;
constexpr double kLineWidth = 1.0; // one pixel

extern "C" cairo_status_t CairoWriteToSink(void *closure, const unsigned char *data,
                                           unsigned int length) {
    return static_cast<TCallbackSink *>(closure)->Write({data, length}) ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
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

// cairo numbers the surfaces it makes over the whole process and names the SVG's groups after
// them ("surface11"). Each number is replaced by its rank of first appearance in the file, so
// the first is "surface1" whatever was drawn before.
std::string RenumberSurfaces(const std::string &svg) {
    static constexpr std::string_view kName = "surface";
    std::map<std::string, int, std::less<>> ranks;
    std::string out;
    out.reserve(svg.size());
    std::size_t from = 0;
    for (std::size_t at = svg.find(kName); at != std::string::npos; at = svg.find(kName, from)) {
        std::size_t end = at + kName.size();
        while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9') {
            ++end;
        }
        out.append(svg, from, at + kName.size() - from);
        if (end > at + kName.size()) {
            const std::string number = svg.substr(at + kName.size(), end - at - kName.size());
            const auto rank = ranks.try_emplace(number, static_cast<int>(ranks.size()) + 1).first;
            out += std::to_string(rank->second);
        }
        from = end;
    }
    out.append(svg, from);
    return out;
}

// The PDF's creation date, as cairo takes it ("2021-01-01T00:00:00Z"): SOURCE_DATE_EPOCH when it
// holds a whole number of seconds, else nothing (cairo then writes the current time).
std::optional<std::string> SourceDate() {
    const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch == nullptr) {
        return std::nullopt;
    }
    const std::string_view text(epoch);
    long long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || seconds < 0) {
        return std::nullopt;
    }
    const auto time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    char date[32];
    if (gmtime_r(&time, &utc) == nullptr ||
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0) {
        return std::nullopt;
    }
    return date;
}

// The file as cairo writes it: an SVG, or a PDF when `pdf` is set.
void EncodeVectorAsIs(std::span<const TSegment> segments, int width, int height, bool pdf,
                      const ByteSink &sink) {
    TCallbackSink state(sink);
    const std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
        pdf ? cairo_pdf_surface_create_for_stream(CairoWriteToSink, &state, width, height)
            : cairo_svg_surface_create_for_stream(CairoWriteToSink, &state, width, height));
    if (const std::optional<std::string> date = SourceDate(); date && pdf) {
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE,
                                       date->c_str());
    }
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
    state.RethrowFailure();
    if (const cairo_status_t status = cairo_surface_status(surface.get());
        status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cairo could not write the picture: ") +
                                 cairo_status_to_string(status));
    }
}

} // namespace

void EncodeSvg(std::span<const TSegment> segments, int width, int height, const ByteSink &sink) {
    // Kept whole until its surface numbers are made the file's own.
    std::string svg;
    EncodeVectorAsIs(segments, width, height, false, [&svg](std::span<const std::uint8_t> b) {
        svg.append(reinterpret_cast<const char *>(b.data()), b.size());
    });
    const std::string renumbered = RenumberSurfaces(svg);
    sink({reinterpret_cast<const std::uint8_t *>(renumbered.data()), renumbered.size()});
}

void EncodePdf(std::span<const TSegment> segments, int width, int height, const ByteSink &sink) {
    EncodeVectorAsIs(segments, width, height, true, sink);
}
