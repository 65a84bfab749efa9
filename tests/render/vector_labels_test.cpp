// Labels in the vector copies: a PDF holds them as text that a reader extracts, and both an SVG
// and a PDF, drawn by an independent renderer, ink where the bitmap's labels ink.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "bitmap_pixels.h"
#include "picture_text.h"
#include "render_fixture.h"
#include "vector_file.h"

namespace {

using namespace render_test;

constexpr int kWidth = 240;
constexpr int kHeight = 80;

const std::string kMinus = "\xE2\x88\x92";

const std::vector<TLabel> &Labels() {
    static const std::vector<TLabel> labels = {
        {"x",             {20, 40},  0, 0, 0},
        {kMinus + "0.25", {60, 40},  0, 0, 0},
        {"1000",          {150, 66}, 0, 0, 0},
    };
    return labels;
}

// The labels drawn into a white bitmap, as the text stage draws them.
Picture BitmapLabels() {
    tk::Bitmap bitmap = WhiteBitmap(kWidth, kHeight);
    const TPictureText text;
    for (const TLabel &label : Labels()) {
        text.Draw(bitmap, label.text, label.origin, label.r, label.g, label.b);
    }
    return PictureOf(bitmap);
}

// A pixel darker than mid grey.
bool Dark(const Picture &picture, int x, int y) {
    return picture.rgb[3 * (static_cast<std::size_t>(y) * picture.width + x) + 1] < 128;
}

// The share of the dark pixels of `a` with a dark pixel of `b` at most one pixel away.
double ShareNear(const Picture &a, const Picture &b) {
    int marked = 0;
    int near = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!Dark(a, x, y)) {
                continue;
            }
            ++marked;
            bool found = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    found = found ||
                            (nx >= 0 && nx < kWidth && ny >= 0 && ny < kHeight && Dark(b, nx, ny));
                }
            }
            near += found ? 1 : 0;
        }
    }
    return marked == 0 ? 0.0 : static_cast<double>(near) / marked;
}

void WriteBytes(const std::string &path, bool pdf, const std::vector<TLabel> &labels = Labels()) {
    std::ofstream out(path, std::ios::binary);
    const ByteSink sink = [&out](std::span<const std::uint8_t> bytes) {
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    };
    (pdf ? EncodePdf : EncodeSvg)({}, kWidth, kHeight, sink, labels);
}

TEST(VectorLabels, PdfHoldsTheLabelsAsText) {
    ScratchFolder folder;
    const std::string file = folder / "labels.pdf";
    WriteBytes(file, true);
    const Outcome text = RunCommand({"pdftotext", "-raw", file, "-"});
    ASSERT_EQ(text.exitCode, 0) << "pdftotext (poppler-utils): " << text.err;
    for (const TLabel &label : Labels()) {
        EXPECT_NE(text.out.find(label.text), std::string::npos) << label.text << " in " << text.out;
    }
}

// The face travels with the file, cut down to the labels' glyphs; the same labels give the same
// bytes.
TEST(VectorLabels, PdfEmbedsItsFaceCutDown) {
    ASSERT_EQ(setenv("SOURCE_DATE_EPOCH", "1700000000", 1), 0);
    ScratchFolder folder;
    const std::string file = folder / "labels.pdf";
    WriteBytes(file, true);
    const std::string first = ReadFile(file);
    WriteBytes(file, true);
    EXPECT_EQ(ReadFile(file), first);
    const Outcome fonts = RunCommand({"pdffonts", file});
    ASSERT_EQ(fonts.exitCode, 0) << "pdffonts (poppler-utils): " << fonts.err;
    // name, type, encoding, then embedded, subset and with a map to Unicode.
    EXPECT_NE(fonts.out.find("+DejaVuSans"), std::string::npos) << fonts.out;
    EXPECT_NE(fonts.out.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos)
        << fonts.out;
    EXPECT_LT(first.size(), 20000U) << "a few glyphs, not the whole face";
}

// Characters that are markup in XML stay text: the SVG still parses and shows them.
TEST(VectorLabels, SvgEscapesMarkupInLabels) {
    ScratchFolder folder;
    const std::string file = folder / "markup.svg";
    WriteBytes(file, false,
               {
                   {"a<b&c>&amp;", {10, 40}, 0, 0, 0}
    });
    const Outcome rendered = RunCommand(
        {"rsvg-convert", "--background-color=white", "--output", folder / "m.png", file});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    const Picture picture = DecodePng(folder / "m.png");
    int dark = 0;
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
            dark += Dark(picture, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 50) << "the label's ink";
}

struct RasterRow {
    const char *format;
    bool pdf;
    std::vector<std::string> (*command)(const std::string &file, const std::string &png);
};

const RasterRow kRasterRows[] = {
    {"svg", false,
     [](const std::string &file,                  const std::string &png) -> std::vector<std::string> {
         return {"rsvg-convert",
                 "--width=" + std::to_string(kWidth),
                 "--height=" + std::to_string(kHeight),
                 "--background-color=white",
                 "--output",
                 png,
                 file};
     }                 },
    {"pdf", true,  // pdftoppm adds ".png" to the name it is given
     [](const std::string &file, const std::string &png) -> std::vector<std::string> {
         return {
             "pdftoppm", "-r", "72", "-png", "-singlefile", file, png.substr(0, png.size() - 4)};
     }},
};

TEST(VectorLabels, InkWhereTheBitmapsLabelsInk) {
    const Picture bitmap = BitmapLabels();
    for (const RasterRow &row : kRasterRows) {
        SCOPED_TRACE(row.format);
        ScratchFolder folder;
        const std::string file = folder / (std::string("labels.") + row.format);
        WriteBytes(file, row.pdf);
        const Outcome rendered = RunCommand(row.command(file, folder / "raster.png"));
        ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
        const Picture vector = DecodePng(folder / "raster.png");
        ASSERT_EQ(vector.width, kWidth);
        ASSERT_EQ(vector.height, kHeight);
        EXPECT_GE(ShareNear(bitmap, vector), 0.95) << "the bitmap's ink is in the vector file";
        EXPECT_GE(ShareNear(vector, bitmap), 0.95) << "and nowhere else";
    }
}

// A file without labels opens no font.
TEST(VectorLabels, NoFontWithoutLabels) {
    std::string pdf;
    EncodePdf({}, kWidth, kHeight, [&pdf](std::span<const std::uint8_t> bytes) {
        pdf.append(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    });
    EXPECT_EQ(pdf.find("/Font"), std::string::npos);
    EXPECT_EQ(pdf.find("DejaVu"), std::string::npos);
}

} // namespace
