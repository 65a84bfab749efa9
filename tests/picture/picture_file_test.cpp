// Picture files: PNG and PPM bytes decoded by a reader of the tests' own, the formats by file
// name, and the atomic write with its failures.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "bitmap_pixels.h"
#include "picture_format.h"
#include "png_reader.h"
#include "scratch_folder.h"
#include "shown_name.h"

namespace {

// Every byte random (fixed seed): nothing to compress, so the data runs far past one chunk.
tk::Bitmap NoisyBitmap(int width, int height) {
    tk::Bitmap bitmap = MakeBitmap(width, height);
    std::mt19937 random(12);
    for (int row = 0; row < height; ++row) {
        std::uint8_t *bytes = bitmap.ScanLine(row);
        // Fills just the bytes that belong to pixels. A row may be longer: 750 pixels are 2250
        // bytes, which is no multiple of 4.
        for (int i = 0; i < 3 * width; ++i) {
            bytes[i] = static_cast<std::uint8_t>(random());
        }
    }
    return bitmap;
}

// The bitmap's pixels as R, G, B, rows top first.
std::vector<std::uint8_t> RgbOf(const tk::Bitmap &bitmap) {
    std::vector<std::uint8_t> rgb;
    for (int row = 0; row < bitmap.Height(); ++row) {
        // Fetched anew for each row, because stepping on from the end of the last one would run
        // into its padding.
        const std::uint8_t *bgr = bitmap.ConstScanLine(row);
        for (int col = 0; col < bitmap.Width(); ++col, bgr += 3) {
            // The bitmap stores blue first and the files red first, so each triple is turned
            // round.
            rgb.insert(rgb.end(), {bgr[2], bgr[1], bgr[0]});
        }
    }
    return rgb;
}

// Collects the pieces that the encoder hands to its sink, in their order, into one string holding
// the whole file.
std::string Encoded(const tk::Bitmap &bitmap, PictureFormat format) {
    std::string bytes;
    EncodePicture(bitmap, format, [&bytes](std::span<const std::uint8_t> piece) {
        bytes.append(reinterpret_cast<const char *>(piece.data()), piece.size());
    });
    return bytes;
}

// Reads in binary, so no byte is translated. A file that can't be opened gives an empty string,
// which the comparing test then reports as a mismatch.
std::string ReadFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EncodePng, NoisyPictureDecodesToTheSamePixels) {
    const tk::Bitmap bitmap = NoisyBitmap(750, 500);
    const auto decoded = png_reader::Read(Encoded(bitmap, PictureFormat::Png));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->colourType, 2) << "RGB: far more colours than a palette holds";
    EXPECT_EQ(decoded->width, 750);
    EXPECT_EQ(decoded->height, 500);
    EXPECT_GT(decoded->compressedBytes, std::size_t{16} << 16) << "far above 64 KiB";
    EXPECT_GT(decoded->idatChunks, 1);
    EXPECT_TRUE(decoded->rgb == RgbOf(bitmap));
}

TEST(EncodePng, OddWidthRowsAreReadWithoutTheirPadding) {
    // 3 pixels are 9 bytes, padded to 12 in the bitmap: the padding must not reach the file.
    tk::Bitmap bitmap = MakeBitmap(3, 2);
    for (int row = 0; row < 2; ++row) {
        std::uint8_t *bytes = bitmap.ScanLine(row);
        for (int i = 0; i < 12; ++i) {
            // Row 0 holds 0 to 11 and row 1 holds 16 to 27. The padding is therefore 9 to 11 and
            // 25 to 27, and none of these numbers may appear in the expected list.
            bytes[i] = static_cast<std::uint8_t>(16 * row + i);
        }
    }
    const auto decoded = png_reader::Read(Encoded(bitmap, PictureFormat::Png));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->rgb, (std::vector<std::uint8_t>{2, 1, 0, 5, 4, 3, 8, 7, 6, 18, 17, 16, 21,
                                                       20, 19, 24, 23, 22}));
}

// A bitmap of `colours` colours (colour c: red c mod 256, green c / 256, blue 255), pixel i of row
// r the colour (i / run + 3r) mod colours: every colour appears, in runs of `run` pixels.
tk::Bitmap ColouredBitmap(int width, int height, int colours, int run = 1) {
    tk::Bitmap bitmap = MakeBitmap(width, height);
    for (int row = 0; row < height; ++row) {
        std::uint8_t *bgr = bitmap.ScanLine(row);
        for (int col = 0; col < width; ++col, bgr += 3) {
            const int c = (col / run + 3 * row) % colours;
            bgr[0] = 255;
            bgr[1] = static_cast<std::uint8_t>(c / 256);
            bgr[2] = static_cast<std::uint8_t>(c % 256);
        }
    }
    return bitmap;
}

// Few colours make a palette with the fewest bits an index needs; beyond 256, RGB. The widths
// leave part of a byte at the end of each packed row; runs longer than a byte holds start and end
// inside a byte and fill whole bytes between. Colours met in later rows need more bits than the
// rows above them were packed with.
TEST(EncodePng, FewColoursArePaletteIndicesInTheFewestBits) {
    struct Row {
        const char *why;
        int width;
        int colours;
        int colourType;
        int bitDepth;
        int run;
    };

    const Row rows[] = {
        {"one colour: a white picture",            13,  1,   3, 1, 1 },
        {"two: the default picture's red, white",  13,  2,   3, 1, 1 },
        {"three",                                  13,  3,   3, 2, 1 },
        {"four",                                   7,   4,   3, 2, 1 },
        {"five",                                   7,   5,   3, 4, 1 },
        {"sixteen",                                33,  16,  3, 4, 1 },
        {"seventeen",                              33,  17,  3, 8, 1 },
        {"256, as many as a palette holds",        300, 256, 3, 8, 1 },
        {"257: RGB",                               300, 257, 2, 8, 1 },
        {"1 bit, runs of 11: eight pixels a byte", 101, 2,   3, 1, 11},
        {"2 bits, runs of 9: four a byte",         75,  3,   3, 2, 9 },
        {"4 bits, runs of 5: two a byte",          83,  16,  3, 4, 5 },
        {"8 bits, runs of 3",                      130, 40,  3, 8, 3 },
        {"a colour a row: rows above widened",     40,  5,   3, 4, 40},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const tk::Bitmap bitmap = ColouredBitmap(row.width, 5, row.colours, row.run);
        const auto decoded = png_reader::Read(Encoded(bitmap, PictureFormat::Png));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->colourType, row.colourType);
        EXPECT_EQ(decoded->bitDepth, row.bitDepth);
        if (row.colourType == 3) {
            EXPECT_EQ(decoded->paletteSize, static_cast<std::size_t>(row.colours));
        }
        EXPECT_EQ(decoded->width, row.width);
        EXPECT_TRUE(decoded->rgb == RgbOf(bitmap)) << "the same pixels";
    }
}

TEST(EncodePpm, HeaderThenRgbRowsTopFirst) {
    tk::Bitmap bitmap = MakeBitmap(2, 1);
    std::uint8_t *row = bitmap.ScanLine(0);
    const std::uint8_t bgr[] = {1, 2, 3, 4, 5, 6};
    std::copy(std::begin(bgr), std::end(bgr), row);
    // The header has 11 bytes and the two pixels 6, hence the length of 17. Bytes 1 2 3 come out
    // as 3 2 1, and nothing follows the last pixel.
    EXPECT_EQ(Encoded(bitmap, PictureFormat::Ppm), std::string("P6\n2 1\n255\n\3\2\1\6\5\4", 17));
}

// The lines' ends as given, half a pixel on, written so that they read back as the same doubles;
// the page the bitmap's size in px. One path per run of one colour.
TEST(EncodeSvg, EndsAtFullPrecisionOnAPixelPage) {
    TSegmentRecord lines;
    lines.Add({
        {2,    4  },
        {8,    4  },
        255, 0, 0, {2.25, 3.5},
        {7.75, 3.5}
    });
    lines.Add({
        {1,   1  },
        {1,   1  },
        255, 0, 0, {1.0, 1.0},
        {1.0, 1.0}
    });
    lines.Add({
        {0,   0      },
        {1,   2      },
        0, 0, 255, {0.1, 1.0 / 3},
        {1.0, 2.0    }
    });
    std::string svg;
    EncodePicture(
        MakeBitmap(10, 6), PictureFormat::Svg,
        [&svg](std::span<const std::uint8_t> piece) {
            svg.append(reinterpret_cast<const char *>(piece.data()), piece.size());
        },
        &lines);
    EXPECT_NE(svg.find(R"(width="10px" height="6px" viewBox="0 0 10 6")"), std::string::npos)
        << svg;
    EXPECT_NE(svg.find(R"x(stroke="rgb(255,0,0)" d="M 2.75 4 L 8.25 4 M 1.5 1.5 L 1.5 1.5")x"),
              std::string::npos)
        << svg;
    const std::size_t blue = svg.find(R"x(stroke="rgb(0,0,255)" d="M )x");
    ASSERT_NE(blue, std::string::npos) << svg;
    std::istringstream path(svg.substr(blue + 27));
    double x = 0, y = 0;
    ASSERT_TRUE(path >> x >> y);
    EXPECT_EQ(x, 0.1 + 0.5);
    EXPECT_EQ(y, 1.0 / 3 + 0.5) << "every digit a double needs";
}

// Every encoder, the C libraries' among them: the sink's own exception comes out, and the
// library is not handed to the sink again once it has thrown.
TEST(EncodePicture, AFailingSinkStopsTheEncodingWithItsError) {
    const tk::Bitmap noisy = NoisyBitmap(100, 100);
    TSegmentRecord lines;
    lines.Add({
        {1,  2 },
        {50, 60},
        255, 0, 0, {1,  2 },
        {50, 60}
    });
    for (const PictureFormat format : {PictureFormat::Png, PictureFormat::Ppm, PictureFormat::Svg,
                                       PictureFormat::Pdf, PictureFormat::Gif}) {
        SCOPED_TRACE(std::string(PictureFormatName(format)));
        int calls = 0;
        EXPECT_THROW(EncodePicture(
                         noisy, format,
                         [&calls](std::span<const std::uint8_t>) {
                             ++calls;
                             throw std::range_error("full");
                         },
                         &lines),
                     std::range_error);
        EXPECT_EQ(calls, 1);
    }
}

TEST(PictureFormatOfName, InAnyCaseAndWhole) {
    EXPECT_EQ(PictureFormatOfName("png"), PictureFormat::Png);
    EXPECT_EQ(PictureFormatOfName("PNG"), PictureFormat::Png);
    EXPECT_EQ(PictureFormatOfName("Pdf"), PictureFormat::Pdf);
    EXPECT_EQ(PictureFormatOfName("gIF"), PictureFormat::Gif);
    EXPECT_EQ(PictureFormatOfName(".png"), std::nullopt) << "a name, not an extension";
    EXPECT_EQ(PictureFormatOfName("apng"), std::nullopt) << "whole, not its end";
    EXPECT_EQ(PictureFormatOfName("pn"), std::nullopt);
    EXPECT_EQ(PictureFormatOfName(""), std::nullopt);
}

TEST(PictureFormatOfPath, ByTheExtensionInAnyCase) {
    struct Row {
        const char *name;
        std::optional<PictureFormat> format;
    };

    const Row rows[] = {
        {"surface.png",    PictureFormat::Png},
        {"dir.d/OUT.PNG",  PictureFormat::Png},
        {"a.Ppm",          PictureFormat::Ppm},
        {"lines.svg",      PictureFormat::Svg},
        {"lines.PDF",      PictureFormat::Pdf},
        {"turn.Gif",       PictureFormat::Gif},
        {".gif",           PictureFormat::Gif},
        {"surface_svg",    std::nullopt      },
        {"surface.jpg",    std::nullopt      },
        {"png",            std::nullopt      },
        {"surface.png.gz", std::nullopt      },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PictureFormatOfPath(row.name), row.format);
    }
}

// A replaced file keeps its permissions (atomic_output_test.cpp); a new one gets the umask's.
TEST(WritePicture, MakesANewFileWithTheUmaskAppliedAndLeavesNothingElse) {
    ScratchFolder folder;
    const std::string target = (folder / "surface.png").string();
    const tk::Bitmap bitmap = NoisyBitmap(40, 30);
    const mode_t previous = ::umask(027);
    WritePicture(bitmap, PictureFormat::Png, target);
    ::umask(previous);

    const auto decoded = png_reader::Read(ReadFile(target));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->rgb, RgbOf(bitmap));

    struct stat status {};

    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"surface.png"});
}

TEST(WritePicture, AMissingFolderIsNamedInTheError) {
    ScratchFolder folder;
    const std::string target = (folder / "no-such-folder/a.ppm").string();
    try {
        WritePicture(MakeBitmap(2, 2), PictureFormat::Ppm, target);
        FAIL() << "no error";
    } catch (const PictureFileError &error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot write " + ShownName(target) + ": No such file or directory");
    }
    EXPECT_TRUE(folder.Names().empty());
}

// Refused before the file is opened: a missing folder is not what the message names.
TEST(WritePicture, AVectorFormatWithoutTheLinesIsRefusedBeforeTheFileIsTouched) {
    ScratchFolder folder;
    const std::string existing = (folder / "lines").string();
    { std::ofstream(existing) << "old"; }
    for (const PictureFormat format : {PictureFormat::Svg, PictureFormat::Pdf}) {
        for (const std::string &target : {existing, (folder / "no-such-folder/a").string()}) {
            SCOPED_TRACE(target);
            try {
                WritePicture(MakeBitmap(2, 2), format, target);
                FAIL() << "no error";
            } catch (const std::invalid_argument &error) {
                EXPECT_EQ(std::string(error.what()),
                          "the lines of this picture were not kept: save it as PNG or PPM");
            }
        }
    }
    EXPECT_EQ(ReadFile(existing), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"lines"});
}

// A file size limit stands in for a full disk: the write fails half-way through the picture.
TEST(WritePicture, AFailedWriteKeepsTheOldFileAndLeavesNoPartOfTheNew) {
    ScratchFolder folder;
    const tk::Bitmap bitmap = NoisyBitmap(750, 500);
    for (const char *name : {"full.png", "full.ppm"}) {
        SCOPED_TRACE(name);
        const std::string target = (folder / name).string();
        { std::ofstream(target) << "old"; }
        const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = 100000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string message;
        try {
            WritePicture(bitmap, *PictureFormatOfPath(name), target);
        } catch (const PictureFileError &error) {
            message = error.what();
        }
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousSignal);

        EXPECT_EQ(message, "cannot write \"" + target + "\": File too large");
        EXPECT_EQ(ReadFile(target), "old");
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"full.png", "full.ppm"}));
}

} // namespace
