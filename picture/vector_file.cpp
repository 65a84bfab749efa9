#include "vector_file.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

#include "font_subset.h"
#include "picture_text.h"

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

// "rgb(r,g,b)" of a segment's or a label's colour.
template <class Coloured> void AppendColour(std::string &out, const Coloured &item) {
    out += "rgb(";
    AppendInteger(out, item.r);
    out += ',';
    AppendInteger(out, item.g);
    out += ',';
    AppendInteger(out, item.b);
    out += ')';
}

// UTF-8 text as XML character data: the three characters markup gives a meaning escaped.
void AppendEscaped(std::string &out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

// Four hexadecimal digits, as PDF strings and character maps write a 16-bit code.
void AppendHex16(std::string &out, unsigned int code) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", code & 0xFFFFU);
    out += text;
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

// zlib's deflate of the whole content, as the stream's /FlateDecode filter reads it.
std::string Deflated(const std::string &data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(data.data()), static_cast<uLong>(data.size()),
                  Z_BEST_SPEED) != Z_OK) {
        throw std::runtime_error("cannot compress a stream of the PDF");
    }
    out.resize(size);
    return out;
}

// A colour's three parts from 0 to 1, as the PDF operators take them.
template <class Coloured> void AppendPdfColour(std::string &out, const Coloured &item) {
    for (const std::uint8_t c : {item.r, item.g, item.b}) {
        AppendNumber(out, c / 255.0);
        out += ' ';
    }
}

// The font resource the labels are shown in.
constexpr std::string_view kLabelFont = "/F1";

// The page's drawing: white paper, then the lines, one stroke per colour run, in a space whose
// rows grow downwards as the bitmap's do (the page's own y grows upwards), then the labels,
// each its glyphs from its origin, the text matrix turning them upright again.
std::string PdfContent(std::span<const TSegment> segments, std::span<const TLabel> labels,
                       const TFontSubset *font, int width, int height) {
    std::string out = "1 0 0 -1 0 " + std::to_string(height) + " cm\n1 1 1 rg\n0 0 " +
                      std::to_string(width) + " " + std::to_string(height) + " re f\n" +
                      "1 w 1 J 1 j\n";
    ForEachColourRun(segments, [&out](std::span<const TSegment> run) {
        AppendPdfColour(out, run.front());
        out += "RG\n";
        AppendLines(out, run, true);
        out += "S\n";
    });
    if (labels.empty()) {
        return out;
    }
    out += "BT\n" + std::string(kLabelFont) + " ";
    AppendNumber(out, TPictureText::kPixelSize);
    out += " Tf\n";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        AppendPdfColour(out, labels[i]);
        out += "rg\n1 0 0 -1 ";
        AppendInteger(out, labels[i].origin.x);
        out += ' ';
        AppendInteger(out, labels[i].origin.y);
        out += " Tm\n<";
        for (const std::uint16_t glyph : font->Glyphs(i)) {
            AppendHex16(out, glyph);
        }
        out += "> Tj\n";
    }
    out += "ET\n";
    return out;
}

// A length in font units as the PDF's glyph space has it, a thousandth of the em.
void AppendThousandths(std::string &out, const TFontSubset &font, int units) {
    AppendNumber(out, units * 1000.0 / font.UnitsPerEm());
}

// The character map from each glyph to its character in UTF-16, so that text is extracted as the
// characters the labels hold.
std::string ToUnicodeMap(const TFontSubset &font) {
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    constexpr std::size_t kMostPerBlock = 100; // a block of bfchar entries holds at most 100
    const auto &characters = font.Characters();
    for (std::size_t first = 0; first < characters.size(); first += kMostPerBlock) {
        const std::size_t end = std::min(characters.size(), first + kMostPerBlock);
        out += std::to_string(end - first) + " beginbfchar\n";
        for (std::size_t i = first; i < end; ++i) {
            const auto [glyph, c] = characters[i];
            out += '<';
            AppendHex16(out, glyph);
            out += "> <";
            if (c > 0xFFFF) { // a surrogate pair
                AppendHex16(out, 0xD800 + ((c - 0x10000) >> 10));
                AppendHex16(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                AppendHex16(out, c);
            }
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

// A stream object of deflated data.
std::string StreamObject(const std::string &data, const std::string &extra = "") {
    const std::string deflated = Deflated(data);
    return "<< /Length " + std::to_string(deflated.size()) + extra +
           " /Filter /FlateDecode >>\nstream\n" + deflated + "\nendstream";
}

// The objects of the labels' font, numbered from `first`: the composite font whose codes are the
// subset's glyph numbers, its descendant with each glyph's width, the descriptor, the embedded
// TrueType file and the character map for extracting text.
std::vector<std::string> FontObjects(const TFontSubset &font, int first) {
    const auto ref = [first](int i) { return std::to_string(first + i) + " 0 R"; };
    const std::string name = "/" + font.Name();
    std::string widths = "[0 [";
    for (std::size_t glyph = 0; glyph < font.Advances().size(); ++glyph) {
        widths += glyph == 0 ? "" : " ";
        AppendThousandths(widths, font, font.Advances()[glyph]);
    }
    widths += "]]";
    std::string descriptor =
        "<< /Type /FontDescriptor /FontName " + name + " /Flags 32 /FontBBox [";
    const TFontBox &box = font.Box();
    for (const int v : {box.xMin, box.yMin, box.xMax, box.yMax}) {
        AppendThousandths(descriptor, font, v);
        descriptor += ' ';
    }
    descriptor.back() = ']';
    descriptor += " /ItalicAngle 0 /Ascent ";
    AppendThousandths(descriptor, font, font.Ascender());
    descriptor += " /Descent ";
    AppendThousandths(descriptor, font, font.Descender());
    descriptor += " /CapHeight ";
    AppendThousandths(descriptor, font, font.CapHeight());
    descriptor += " /StemV 80 /FontFile2 " + ref(3) + " >>";
    return {
        "<< /Type /Font /Subtype /Type0 /BaseFont " + name +
            " /Encoding /Identity-H /DescendantFonts [" + ref(1) + "] /ToUnicode " + ref(4) + " >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
            " /FontDescriptor " +
            ref(2) + " /CIDToGIDMap /Identity /W " + widths + " >>",
        descriptor,
        StreamObject(font.File(), " /Length1 " + std::to_string(font.File().size())),
        StreamObject(ToUnicodeMap(font)),
    };
}

} // namespace

void EncodeSvg(std::span<const TSegment> segments, int width, int height, const ByteSink &sink,
               std::span<const TLabel> labels) {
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
               "stroke-linejoin=\"round\" stroke=\"";
        AppendColour(out, run.front());
        out += "\" d=\"";
        AppendLines(out, run, false);
        out.pop_back(); // the blank after the last line
        out += "\"/>\n";
    });
    for (const TLabel &label : labels) {
        out += "<text x=\"";
        AppendInteger(out, label.origin.x);
        out += "\" y=\"";
        AppendInteger(out, label.origin.y);
        out += "\" font-family=\"";
        out += TPictureText::kFamily;
        out += "\" font-size=\"";
        AppendNumber(out, TPictureText::kPixelSize);
        out += "\" fill=\"";
        AppendColour(out, label);
        out += "\">";
        AppendEscaped(out, label.text);
        out += "</text>\n";
    }
    out += "</svg>\n";
    Deliver(out, sink);
}

void EncodePdf(std::span<const TSegment> segments, int width, int height, const ByteSink &sink,
               std::span<const TLabel> labels) {
    // The face is opened and cut down only for a page with labels.
    std::optional<TFontSubset> font;
    if (!labels.empty()) {
        const TPictureText face;
        std::vector<std::string> texts;
        for (const TLabel &label : labels) {
            texts.push_back(label.text);
        }
        font.emplace(face.FaceFile(), face.FaceIndex(), texts);
    }
    constexpr int kFirstFontObject = 6; // after the catalog, the pages, the page, its drawing
                                        // and the information
    const std::string resources = font ? "<< /Font << " + std::string(kLabelFont) + " " +
                                             std::to_string(kFirstFontObject) + " 0 R >> >>"
                                       : "<< >>";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
            std::to_string(height) + "] /Contents 4 0 R /Resources " + resources + " >>",
        StreamObject(PdfContent(segments, labels, font ? &*font : nullptr, width, height)),
        "<< /Producer (surface3d) /CreationDate (" + CreationDate() + ") >>",
    };
    if (font) {
        const std::vector<std::string> fontObjects = FontObjects(*font, kFirstFontObject);
        objects.insert(objects.end(), fontObjects.begin(), fontObjects.end());
    }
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
