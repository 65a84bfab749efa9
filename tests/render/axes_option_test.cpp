// surface3d-render --axes: the box with its scales over the plain picture, in every output.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gif_reader.h"
#include "render_fixture.h"

namespace {

using namespace render_test;

// Runs the renderer with and without --axes and examines what it writes: pixels for PNG and GIF,
// extracted text for PDF, markup for SVG, and the loader's trace on standard error for the
// libraries. Each test works in a ScratchFolder and asserts the exit code before it looks at any
// result, so a failed run shows up as such and not as an unreadable picture. kMinus holds the
// three UTF-8 bytes of U+2212, the minus sign expected in the labels, which a search for an ASCII
// hyphen would miss.
const std::string kMinus = "\xE2\x88\x92";

TEST(RenderAxes, TheBoxGoesOverThePlainPictureInGreyAndBlack) {
    ScratchFolder folder;
    ASSERT_EQ(RunProgram({folder / "plain.png"}).exitCode, 0);
    const Outcome outcome = RunProgram({"--axes", folder / "axes.png"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const Picture plain = DecodePng(folder / "plain.png");
    const Picture axes = DecodePng(folder / "axes.png");
    ASSERT_EQ(axes.width, kViewWidth);
    ASSERT_EQ(axes.height, kViewHeight);
    int grey = 0;
    int dark = 0;
    for (std::size_t p = 0; p < plain.rgb.size(); p += 3) {
        const std::uint8_t *was = &plain.rgb[p];
        const std::uint8_t *now = &axes.rgb[p];
        if (was[0] == now[0] && was[1] == now[1] && was[2] == now[2]) {
            // Unchanged pixels are skipped, so the assertions and both counts concern what --axes
            // changed.
            continue;
        }
        // Grey lines, or black text blended over white (grey) or over red (G = B = 0).
        ASSERT_EQ(now[1], now[2]) << "pixel " << p / 3;
        // Black text at half cover gives about (128, 128, 128) over white and (128, 0, 0) over
        // red, so red never falls below green.
        ASSERT_GE(now[0], now[1]) << "pixel " << p / 3;
        grey += now[0] == 96 && now[1] == 96 ? 1 : 0;
        // Red is tested too because a pure red line also has green 0; the box's own grey, 96,
        // stays above the limit.
        dark += now[0] < 64 && now[1] < 64 ? 1 : 0;
    }
    EXPECT_GT(grey, 1000) << "the box's edges and ticks";
    EXPECT_GT(dark, 100) << "the labels' ink";
}

TEST(RenderAxes, VectorFilesHoldTheBoxAndItsLabels) {
    ScratchFolder folder;
    ASSERT_EQ(RunProgram({"--axes", folder / "axes.pdf"}).exitCode, 0);
    // The final "-" sends the text to standard output, hence text.out. Labels drawn as bare
    // outlines would yield no text here.
    const Outcome text = RunCommand({"pdftotext", "-raw", folder / "axes.pdf", "-"});
    ASSERT_EQ(text.exitCode, 0) << "pdftotext (poppler-utils): " << text.err;
    for (const std::string &label : std::vector<std::string>{"x", "y", "z", kMinus + "1", "0"}) {
        EXPECT_NE(text.out.find(label), std::string::npos) << label << " in " << text.out;
    }
    ASSERT_EQ(RunProgram({folder / "plain.svg"}).exitCode, 0);
    ASSERT_EQ(RunProgram({"--axes", folder / "axes.svg"}).exitCode, 0);
    const std::string plain = ReadFile(folder / "plain.svg");
    const std::string axes = ReadFile(folder / "axes.svg");
    // With no text element in the plain file, the labels found below can come only from --axes.
    EXPECT_EQ(plain.find("<text"), std::string::npos);
    for (const std::string &label : std::vector<std::string>{"x", "y", "z", kMinus + "1", "0"}) {
        // The surrounding markup anchors the label: "0" must be the whole text of an element, so
        // "0.5" would not match.
        EXPECT_NE(axes.find("font-size=\"12\" fill=\"rgb(0,0,0)\">" + label + "</text>"),
                  std::string::npos)
            << "the label " << label << " as text";
    }
    EXPECT_NE(axes.find("stroke=\"rgb(96,96,96)\""), std::string::npos) << "the box's grey lines";
}

// The text libraries load with the first label, never for a picture without one: the dynamic
// loader's own account (LD_DEBUG) of what the process opened.
TEST(RenderAxes, TextLibrariesLoadOnlyForLabels) {
    struct Row {
        const char *why;
        std::vector<std::string> args;
        const char *file;
        // One flag serves four libraries: all of them are expected, or none.
        bool text;
    };

    const Row rows[] = {
        {"the default picture",        {},         "p.png", false},
        {"a vector file without text", {},         "p.pdf", false},
        {"the box with labels",        {"--axes"}, "p.png", true },
        {"labels in a vector file",    {"--axes"}, "p.pdf", true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        ScratchFolder folder;
        // Setting the variable through env limits it to the renderer; the loader writes its trace
        // to standard error, so outcome.err is searched.
        std::vector<std::string> argv{"env", "LD_DEBUG=files", SURFACE3D_RENDER_PATH};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        argv.push_back(folder / row.file);
        const Outcome outcome = RunCommand(argv);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        for (const char *library :
             {"libsurface3d-text.so", "libcairo.so", "libfontconfig.so", "libharfbuzz-subset.so"}) {
            // Comparing two truth values catches both a library loaded without need and one
            // missing where labels are drawn.
            EXPECT_EQ(outcome.err.find(library) != std::string::npos, row.text) << library;
        }
    }
}

// A GIF frame holds the box's greys and the labels' blends exactly: the same pixels as the PNG.
TEST(RenderAxes, InAGifAsInAPng) {
    ScratchFolder folder;
    ASSERT_EQ(RunProgram({"--axes", folder / "axes.png"}).exitCode, 0);
    const Outcome outcome = RunProgram({"--axes", folder / "axes.gif"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    std::ifstream file(folder / "axes.gif", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const gif_reader::Decoded gif = gif_reader::Decode(bytes);
    ASSERT_EQ(gif.frames.size(), 1u);
    const Picture png = DecodePng(folder / "axes.png");
    // A GIF pixel is one Rgb and a PNG pixel three bytes; equal totals also keep the index 3 * p +
    // 2 in range.
    ASSERT_EQ(gif.frames[0].pixels.size() * 3, png.rgb.size());
    for (std::size_t p = 0; p < gif.frames[0].pixels.size(); ++p) {
        const gif_reader::Rgb c = gif.frames[0].pixels[p];
        ASSERT_EQ((std::vector<int>{c.r, c.g, c.b}),
                  (std::vector<int>{png.rgb[3 * p], png.rgb[3 * p + 1], png.rgb[3 * p + 2]}))
            << "pixel " << p;
    }
}

} // namespace
