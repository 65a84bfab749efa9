// The animated turn: the angle text of each frame, and the GIF as an independent reader
// (ImageMagick) decodes it: each frame the renderer's PNG for its angle, a frame whose
// projection faults drawn a hundredth of a degree on with a note, one that faults even so left
// out with a note, nothing written when every frame is.

#include <algorithm>

#include <gtest/gtest.h>

#include "render_fixture.h"
#include "turn.h"

namespace {

using namespace render_test;

// Checks the animated turn at two levels: the angle texts by direct calls, and the finished GIF by
// running the renderer and reading its output back with ImageMagick's convert and identify. Table
// rows supply the arguments and what must come out. Expected pictures are mostly not stored: they
// are rendered afresh as PNGs at the angle a frame should have been drawn at, so a frame is
// compared with the renderer's own still picture. The last test compares with stored files
// instead, byte for byte. A row that runs the renderer gets its own ScratchFolder, so no file from
// one row can satisfy the next.
struct AngleRow {
    const char *why;
    const char *alfa;
    const char *degrees;
    // The frame number that multiplies the turn: the sum is alfa + k * degrees, so 30 and 5 with k
    // = 3 give 45.
    int k;
    const char *text;
};

// Frame 0 must come back untouched, blanks and exponent included, while later frames are rewritten
// as plain decimals: " -.5" plus 8 * 0.125 is "0.5". Several rows fail if the sum goes through a
// double: 0.1 + 0.2 would not be exactly 0.3, and 1e20 + 1 would lose its last digit.
constexpr AngleRow kAngleRows[] = {
    {"frame 0 is the text as given",    " 3e1 ", "5",      0,    " 3e1 "                },
    {"whole degrees",                   "30",    "5",      3,    "45"                   },
    {"a fraction",                      "30",    "2.5",    1,    "32.5"                 },
    {"trailing zeros dropped",          "30.50", "0.25",   2,    "31"                   },
    {"down to zero exactly",            "1",     "-0.25",  4,    "0"                    },
    {"below zero",                      "1",     "-0.25",  6,    "-0.5"                 },
    {"up through zero",                 "-1",    "0.3",    5,    "0.5"                  },
    {"exact where binary is not",       "0.1",   "0.2",    1,    "0.3"                  },
    {"exponents written out",           "3e1",   "1e-2",   2,    "30.02"                },
    {"signs, bare points, blanks",      " -.5",  "+.125 ", 8,    "0.5"                  },
    {"a turn of '.' is zero",           "30",    ".",      2,    "30"                   },
    {"the last frame's k carries",      "0",     "0.001",  3599, "3.599"                },
    {"more digits than a double holds", "1e20",  "1",      1,    "100000000000000000001"},
    {"a leading zero before the point", "0",     "-0.005", 1,    "-0.005"               },
};

TEST(TurnedAngleText, ExactDecimalSumWrittenInFull) {
    for (const AngleRow &row : kAngleRows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(TurnedAngleText(row.alfa, row.degrees, row.k), row.text);
    }
}

TEST(TurnedAngleText, ATextBeyondTheLengthLimitIsRefused) {
    // 1e-9998 + 1 is "1.", 9997 zeros and "1": 10000 characters, just within.
    EXPECT_EQ(TurnedAngleText("1e-9998", "1", 1).size(), kMaxTurnedTextLength);
    // One decimal place more than the case above: "1.", 9998 zeros and "1" make 10001 characters,
    // the first length past the limit.
    EXPECT_THROW(TurnedAngleText("1e-9999", "1", 1), UsageError);
    // Written out, this sum would need 100000000 digits, so the refusal has to come as the same
    // UsageError.
    EXPECT_THROW(TurnedAngleText("1e99999999", "1", 1), UsageError) << "a cut exponent too";
}

// Frame `index` of a GIF as ImageMagick decodes it.
Picture GifFrame(const std::filesystem::path &gif, int index, const ScratchFolder &folder) {
    // The index in the name keeps the frames of one GIF apart in the shared folder.
    const std::string out = folder / ("frame" + std::to_string(index) + ".ppm");
    // The "[index]" suffix selects one frame, counted from 0 among those the file holds, so a
    // left-out frame would shift the later ones. Nothing asks convert to coalesce, so a frame
    // storing just a changed rectangle would not equal the full picture.
    const Outcome decoded =
        RunCommand({"convert", gif.string() + "[" + std::to_string(index) + "]", "ppm:" + out});
    // An ASSERT cannot stand here, because it returns without a value and this function returns a
    // Picture.
    EXPECT_EQ(decoded.exitCode, 0) << "convert (imagemagick): " << decoded.err;
    return DecodePpm(out);
}

// The renderer's PNG for the default texts with these changes.
Picture RendererPng(const std::vector<std::string> &args, const ScratchFolder &folder) {
    std::vector<std::string> all = args;
    all.push_back(folder / "reference.png");
    // The exit code is not checked, because a reference may itself end in a fault: with --dist 0.5
    // the program exits with 1 and the picture drawn up to the fault is what gets compared.
    RunProgram(all);
    return DecodePng(folder / "reference.png");
}

struct GifRow {
    const char *why;
    std::vector<std::string> turn;        // --alfa and the turn's options
    std::vector<std::string> fields;      // the other options, the same for the reference PNGs
    // Its length is also the expected number of frames. A moved frame is listed at the angle it
    // was drawn at, 90.01 and not 90, since this text goes into the reference's --alfa.
    std::vector<const char *> frameAlfas; // the angle of each frame the GIF holds, in order
    // The whole error output, compared for equality, so an additional message fails the row as
    // much as a missing one.
    const char *err;
    const char *delay; // of each frame, as identify prints it
    int exitCode;
};

// The angles follow from start + index * turn: 20, 55 and 90 for the hidden-line row, whose last
// frame then moves to 90.01. Rows without --alfa expect 30, and rows without --delay expect 12.
const GifRow kGifRows[] = {
    {"frames 0 and 3 (alfa 0 and 90) fault: drawn a hundredth further on, and said so",
     {"--alfa", "0", "--turn", "30", "--frames", "5"},
     {"--beta=30"},
     {"0.01", "30", "60", "90.01", "120"},
     "surface3d-render: frame 0: --alfa 0 faults, drawn at 0.01\n"
     "surface3d-render: frame 3: --alfa 90 faults, drawn at 90.01\n",                                       "12",
     0                                                                                                             },
    {"fractional steps: the angle texts as --alfa takes them",
     {"--alfa=-30.5", "--turn=0.25", "--frames=3", "--delay=4"},
     {"--x1=-4", "--x2=4"},
     {"-30.5", "-30.25", "-30"},
     "",                                                                                                    "4",
     0                                                                                                             },
    {"no turn: the one picture",                                                        {}, {}, {"30"}, "", "12", 0},
    {"hidden lines in every frame",
     {"--alfa", "20", "--turn", "35", "--frames", "3"},
     {"--hidden"},
     {"20", "55", "90.01"},
     "surface3d-render: frame 2: --alfa 90 faults, drawn at 90.01\n",                                       "12",
     0                                                                                                             },
    {"no turn, a fault: the picture as drawn up to it, as a PNG holds it",
     {},
     {"--dist", "0.5"},
     {"30"},
     "surface3d-render: Invalid floating point operation\n",                                                "12",
     1                                                                                                             },
};

TEST(TurningGif, EachFrameIsTheRenderersPictureForItsAngle) {
    for (const GifRow &row : kGifRows) {
        SCOPED_TRACE(row.why);
        ScratchFolder folder;
        const auto gif = folder / "turn.gif";
        std::vector<std::string> args = row.turn;
        // The output file has to be added after both groups of options, as the last argument.
        args.insert(args.end(), row.fields.begin(), row.fields.end());
        args.push_back(gif);
        const Outcome outcome = RunProgram(args);
        EXPECT_EQ(outcome.exitCode, row.exitCode);
        EXPECT_EQ(outcome.err, row.err);

        std::string delays;
        for (std::size_t i = 0; i < row.frameAlfas.size(); ++i) {
            delays += std::string(row.delay) + ",";
        }
        // identify prints the format once per frame, so one comparison covers count and delays:
        // five frames at 12 must give "12,12,12,12,12,".
        EXPECT_EQ(RunCommand({"identify", "-format", "%T,", gif}).out, delays)
            << "the frames and their delays";
        // The explicit length keeps the zero bytes, at which a plain C string would end. The name
        // takes 11 bytes and the escapes 4; the 16th is the literal's own closing zero, which
        // matches the block's terminator. A loop count of 0 means without end.
        EXPECT_NE(ReadFile(gif).find(std::string("NETSCAPE2.0\x03\x01\0\0", 16)), std::string::npos)
            << "loops for ever";

        for (std::size_t i = 0; i < row.frameAlfas.size(); ++i) {
            SCOPED_TRACE(std::string("frame with alfa ") + row.frameAlfas[i]);
            // Starts from the fields alone: with the turn's options the reference would be an
            // animation too.
            std::vector<std::string> reference = row.fields;
            reference.push_back(std::string("--alfa=") + row.frameAlfas[i]);
            const Picture expected = RendererPng(reference, folder);
            // Stops at a bad reference, so that an empty picture cannot pass by equalling an empty
            // frame.
            ASSERT_EQ(expected.width, kViewWidth);
            EXPECT_TRUE(GifFrame(gif, static_cast<int>(i), folder) == expected);
        }
    }
}

// The issue's own command: a 72-frame turn from 30 passes 90, 180, 270 and 360, each drawn a
// hundredth further on; every frame is written, and the moved ones are named.
TEST(TurningGif, ATurnOfNFramesWritesNFrames) {
    // One moved frame per row is compared in pixels; the rest are covered by the frame count and
    // the messages. In the first row, frame 12 is 30 + 12 * 5 = 90, drawn at 90.01.
    struct Row {
        const char *why;
        std::vector<std::string> turn;
        int frames;
        const char *err;
        int checkedFrame;        // a moved frame, compared with the renderer's picture
        const char *checkedAlfa; // its angle as drawn
    };

    // clang-format off
    const Row rows[] = {
        {"--turn 5 --frames 72 from 30", {"--turn", "5", "--frames", "72"}, 72,
         "surface3d-render: frame 12: --alfa 90 faults, drawn at 90.01\n"
         "surface3d-render: frame 30: --alfa 180 faults, drawn at 180.01\n"
         "surface3d-render: frame 48: --alfa 270 faults, drawn at 270.01\n"
         "surface3d-render: frame 66: --alfa 360 faults, drawn at 360.01\n",
         12, "90.01"},
        {"--alfa 0 --turn 5 --frames 72: frame 18 is 90",
         {"--alfa", "0", "--turn", "5", "--frames", "72"}, 72,
         "surface3d-render: frame 0: --alfa 0 faults, drawn at 0.01\n"
         "surface3d-render: frame 18: --alfa 90 faults, drawn at 90.01\n"
         "surface3d-render: frame 36: --alfa 180 faults, drawn at 180.01\n"
         "surface3d-render: frame 54: --alfa 270 faults, drawn at 270.01\n",
         18, "90.01"},
        {"--alfa 0 --turn 45 --frames 8", {"--alfa", "0", "--turn", "45", "--frames", "8"}, 8,
         "surface3d-render: frame 0: --alfa 0 faults, drawn at 0.01\n"
         "surface3d-render: frame 2: --alfa 90 faults, drawn at 90.01\n"
         "surface3d-render: frame 4: --alfa 180 faults, drawn at 180.01\n"
         "surface3d-render: frame 6: --alfa 270 faults, drawn at 270.01\n",
         4, "180.01"},
        {"a turn downwards moves downwards", {"--alfa", "100", "--turn", "-10", "--frames", "3"}, 3,
         "surface3d-render: frame 1: --alfa 90 faults, drawn at 89.99\n",
         1, "89.99"},
        {"--beta 0 faults at every angle: the vertical angle is moved",
         {"--beta", "0", "--turn", "30", "--frames", "2"}, 2,
         "surface3d-render: frame 0: --alfa 30 --beta 0 faults, drawn at --alfa 30 --beta 0.01\n"
         "surface3d-render: frame 1: --alfa 60 --beta 0 faults, drawn at --alfa 60 --beta 0.01\n",
         1, "60"},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        ScratchFolder folder;
        const auto gif = folder / "turn.gif";
        std::vector<std::string> args = row.turn;
        args.push_back(gif);
        const Outcome outcome = RunProgram(args);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, row.err);
        const std::string delays = RunCommand({"identify", "-format", "%T,", gif}).out;
        // Each frame adds one comma to the output, so counting commas counts frames whatever their
        // delays.
        EXPECT_EQ(std::count(delays.begin(), delays.end(), ','), row.frames);
        std::vector<std::string> reference{std::string("--alfa=") + row.checkedAlfa};
        // Where the message names --beta, the vertical angle was moved and alfa kept, so the
        // reference needs beta 0.01 as well: frame 1 of that row is alfa 60, beta 0.01.
        if (std::string(row.err).find("--beta") != std::string::npos) {
            reference.push_back("--beta=0.01");
        }
        // The turn's frame number serves as the GIF index here because no frame of these rows is
        // left out.
        EXPECT_TRUE(GifFrame(gif, row.checkedFrame, folder) == RendererPng(reference, folder));
    }
}

// A frame that faults even at the nearest drawable angles (a distance that draws through the
// eye) is left out as before; when every frame is, nothing is written.
TEST(TurningGif, EveryFrameFaultingWritesNothingAndExits1) {
    ScratchFolder folder;
    // The target gets old contents before the run, so that truncating or replacing it would show.
    const auto target = folder / "turn.gif";
    { std::ofstream(target) << "old"; }
    // The two frames are 90 and 90 + 180 = 270. Both fault, and the distance of 0.5 makes them
    // fault again after the move, which gives two messages a frame and then the closing one.
    const Outcome outcome =
        RunProgram({"--dist", "0.5", "--alfa", "90", "--turn", "180", "--frames", "2", target});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(
        outcome.err,
        "surface3d-render: frame 0: --alfa 90 faults, drawn at 90.01\n"
        "surface3d-render: frame 0 (--alfa 90.01) left out: Invalid floating point operation\n"
        "surface3d-render: frame 1: --alfa 270 faults, drawn at 270.01\n"
        "surface3d-render: frame 1 (--alfa 270.01) left out: Invalid floating point operation\n"
        "surface3d-render: every frame ends in a floating-point fault: no file written\n");
    EXPECT_EQ(ReadFile(target), "old");
    // The folder may hold the target alone, so a partly written file left beside it fails the
    // test.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"turn.gif"}) << "temporary left";
}

// The renderer's GIFs of white and the line colour, as the files checked in were written before
// GIF frames took more colours: the same bytes.
TEST(TurningGif, TwoColourPicturesKeepTheirBytes) {
    struct Row {
        const char *why;
        std::vector<std::string> args;
        const char *file;
    };

    const Row rows[] = {
        {"one picture",        {"--size", "96x64"},             "picture_96x64.gif"},
        {"a turn of 3 frames",
         {"--size", "96x64", "--turn", "120", "--frames", "3"},
         "turn_96x64.gif"                                                          },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        ScratchFolder folder;
        std::vector<std::string> args = row.args;
        args.push_back(folder / "out.gif");
        // The error output is not compared: the turn passes 30, 150 and 270, and a frame moved off
        // 270 still leaves the exit code at 0.
        EXPECT_EQ(RunProgram(args).exitCode, 0);
        // Comparing bytes also catches a changed palette or compression that decodes to the same
        // pixels. EXPECT_TRUE around the comparison keeps the binary contents out of a failure
        // message.
        EXPECT_TRUE(ReadFile(folder / "out.gif") ==
                    ReadFile(std::filesystem::path(SURFACE3D_TEST_DATA) / row.file));
    }
}

} // namespace
