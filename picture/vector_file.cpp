#include "vector_file.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// A pixel's centre on the page: pixel (c, r) covers [c, c + 1] x [r, r + 1], so the position c
// (the pixel's own) lies at c + 0.5.
constexpr double kPixelCentre = 0.5;

// The text of a number as the files hold it: the shortest decimal that reads back as the same
// double, without an exponent (PDF has none): 338.71875, 0.5, -0.25, 12.
void AppendNumber(std::string &out, double value) {
    char text[400]; // a double's longest fixed form is about 330 characters
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    out.append(text, error == std::errc() ? end : text);
}

void AppendInteger(std::string &out, long long value) { out += std::to_string(value); }

// The same colour as the segment before: one run of a path (SVG) or a stroke (PDF).
bool SameColour(const TSegment &a, const TSegment &b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Calls run(first, end) for each run of segments of one colour, in order.
template <class Run> void ForEachColourRun(std::span<const TSegment> segments, Run run) {
    for (std::size_t first = 0; first < segments.size();) {
        std::size_t end = first + 1;
        while (end < segments.size() && SameColour(segments[end], segments[first])) {
            ++end;
        }
        run(segments.subspan(first, end - first));
        first = end;
    }
}

// "M x y L x y" (SVG) or "x y m x y l" (PDF) for each segment, its ends on the page.
void AppendLines(std::string &out, std::span<const TSegment> run, bool pdf) {
    for (const TSegment &segment : run) {
        const auto point = [&out](TScreenPosition p) {
            AppendNumber(out, p.x + kPixelCentre);
            out += ' ';
            AppendNumber(out, p.y + kPixelCentre);
        };
        out += pdf ? "" : "M ";
        point(segment.fromExact);
        out += pdf ? " m " : " L ";
        point(segment.toExact);
        out += pdf ? " l\n" : " ";
    }
}

void Deliver(const std::string &bytes, const ByteSink &sink) {
    sink({reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()});
}

// The PDF's creation date, "D:20231114221320Z": SOURCE_DATE_EPOCH when it holds a whole number
// of seconds, else the current time.
std::string CreationDate() {
    std::time_t time = std::time(nullptr);
    if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        const std::string_view text(epoch);
        long long seconds = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (!text.empty() && error == std::errc() && end == text.data() + text.size() &&
            seconds >= 0) {
            time = static_cast<std::time_t>(seconds);
        }
    }
    std::tm utc{};
    char date[32];
    if (gmtime_r(&time, &utc) == nullptr ||
        std::strftime(date, sizeof date, "D:%Y%m%d%H%M%SZ", &utc) == 0) {
        throw std::runtime_error("cannot form the PDF's creation date");
    }
    return date;
}

// The page's drawing: white paper, then the lines, one stroke per colour run, in a space whose
// rows grow downwards as the bitmap's do (the page's own y grows upwards).
std::string PdfContent(std::span<const TSegment> segments, int width, int height) {
    std::string out = "1 0 0 -1 0 " + std::to_string(height) + " cm\n1 1 1 rg\n0 0 " +
                      std::to_string(width) + " " + std::to_string(height) + " re f\n" +
                      "1 w 1 J 1 j\n";
    ForEachColourRun(segments, [&out](std::span<const TSegment> run) {
        for (const std::uint8_t c : {run.front().r, run.front().g, run.front().b}) {
            AppendNumber(out, c / 255.0);
            out += ' ';
        }
        out += "RG\n";
        AppendLines(out, run, true);
        out += "S\n";
    });
    return out;
}

// zlib's deflate of the whole content, as the stream's /FlateDecode filter reads it.
std::string Deflated(const std::string &data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(data.data()), static_cast<uLong>(data.size()),
                  Z_BEST_SPEED) != Z_OK) {
        throw std::runtime_error("cannot compress the PDF's page");
    }
    out.resize(size);
    return out;
}

} // namespace

void EncodeSvg(std::span<const TSegment> segments, int width, int height, const ByteSink &sink) {
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      w + "px\" height=\"" + h + "px\" viewBox=\"0 0 " + w + " " + h +
                      "\" version=\"1.1\">\n"
                      "<rect x=\"0\" y=\"0\" width=\"" +
                      w + "\" height=\"" + h + "\" fill=\"rgb(255,255,255)\"/>\n";
    ForEachColourRun(segments, [&out](std::span<const TSegment> run) {
        out += "<path fill=\"none\" stroke-width=\"1\" stroke-linecap=\"round\" "
               "stroke-linejoin=\"round\" stroke=\"rgb(";
        AppendInteger(out, run.front().r);
        out += ',';
        AppendInteger(out, run.front().g);
        out += ',';
        AppendInteger(out, run.front().b);
        out += ")\" d=\"";
        AppendLines(out, run, false);
        out.pop_back(); // the blank after the last line
        out += "\"/>\n";
    });
    out += "</svg>\n";
    Deliver(out, sink);
}

void EncodePdf(std::span<const TSegment> segments, int width, int height, const ByteSink &sink) {
    const std::string content = Deflated(PdfContent(segments, width, height));
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
            std::to_string(height) + "] /Contents 4 0 R /Resources << >> >>",
        "<< /Length " + std::to_string(content.size()) + " /Filter /FlateDecode >>\nstream\n" +
            content + "\nendstream",
        "<< /Producer (surface3d) /CreationDate (" + CreationDate() + ") >>",
    };
    // A binary comment on the second line tells transfer programs the file is not text.
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    Deliver(out, sink);
}
