// surface3d-render as a process: exit codes, messages and which file is left behind; the
// pictures it writes decode (PNG through the tests' own reader) to exactly what the engine draws.

#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "Formula.h"
#include "render_fixture.h"
#include "shown_name.h"

namespace {

using namespace render_test;

constexpr const char *kProgram = "surface3d-render: ";

// The list is taken by value, so a caller's vector stays as it was and can serve the next run;
// nested calls such as With(With(turn, "--function"), "sqrt(-x)") build up a command line one
// argument at a time.
std::vector<std::string> With(std::vector<std::string> args, const std::string &last) {
    args.push_back(last);
    return args;
}

// "--x1 -4" -> {"--x1", "-4"}
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    // An empty text gives no words, which is how the row of defaults runs with nothing but its
    // output file. Only blanks separate, so a newline or tab stays inside its argument, as the
    // rows about control bytes need; two blanks in a row would give an empty argument.
    for (std::size_t start = 0; start < text.size();) {
        // find gives npos for the last word and min turns that into the text's length. For "--x1
        // -4" the words are [0, 4) and [5, 7); start then becomes 8, past the length of 7, and the
        // loop ends.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Text that was asked for belongs on standard output with exit code 0; the checks for an empty
// standard error catch it being sent there like a usage message. Neither run names an output file,
// and neither may complain about that.
TEST(RenderProgram, HelpAndVersionGoToStandardOutput) {
    const Outcome help = RunProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: surface3d-render [OPTION]... FILE\n"));
    EXPECT_NE(help.out.find("--bound-x1"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const Outcome version = RunProgram({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("surface3d-render ")) << version.out;
    EXPECT_EQ(version.err, "");
}

struct OutcomeRow {
    const char *why;
    const char *options; // separated by blanks; the output file is added last
    // In the tables 2 goes with a command line that is refused, and 1 with a fault met while
    // computing or drawing. A 2 goes with no file written; a 1 may go with either, so the written
    // field has to be given separately.
    int exitCode;
    const char *message; // standard error after the program's name, without the newline
    // False means more than no picture: the file that was there before the run must keep its old
    // content.
    bool written;
};

constexpr const char *kSeeHelp = " (see surface3d-render --help)";

// The output file is added after the options, so in "--beta" without a value the file's name
// becomes the value and the complaint is about the missing file. "--beta=b --bound-x2=x" names
// --bound-x2 although --beta comes first: the order of reading counts, not that of the command
// line. The long text has 46 characters, of which 40 are kept before the ellipsis (three bytes in
// UTF-8). Numbers that are well formed but fault in the computation still leave a picture, with
// exit code 1.
const OutcomeRow kOutcomeRows[] = {
    {"defaults",                "",                                                    0, "",                                            true },
    {"unknown option",          "--hue=red",                                           2, "unknown option --hue",                        false},
    {"missing value",           "--beta",                                              2, "no output file given",                        false},
    {"named by its option",     "--x1 -3,8",                                           2, "--x1: \"-3,8\" is not a valid number",        false},
    {"first bad in read order", "--beta=b --bound-x2=x",                               2,
     "--bound-x2: \"x\" is not a valid number",                                                                                          false},
    {"--y2 named as well",      "--y2 abc",                                            2, "--y2: \"abc\" is not a valid number",         false},
    {"a newline, on one line",  "--alfa 1\n2",                                         2, "--alfa: \"1\\n2\" is not a valid number",     false},
    {"control bytes escaped",   "--dist=7\t\x01",                                      2, "--dist: \"7\\t\\x01\" is not a valid number",
     false                                                                                                                                    },
    {"a long text shortened",   "--x1 123456789012345678901234567890123456789012345x", 2,
     "--x1: \"1234567890123456789012345678901234567890\xE2\x80\xA6\" is not a valid number",                                             false},
    {"equal x limits",          "--x1=2 --x2=2",                                       1, "Floating point division by zero",             true },
    {"beyond the Real6 range",  "--bound-x2 1e39",                                     1, "Floating point overflow",                     true },
    {"beyond extended: check",  "--dist=1e5000",                                       1, "Floating point overflow",                     true },
    {"a picture too narrow",    "--size 15x500",                                       2,
     "option --size needs WIDTHxHEIGHT in pixels, each from 16 to 8192, not \"15x500\"",                                                 false},
    {"a picture too high",      "--size=750x8193",                                     2,
     "option --size needs WIDTHxHEIGHT in pixels, each from 16 to 8192, not \"750x8193\"",                                               false},
};

// The same with --function.
// clang-format off
const OutcomeRow kFormulaOutcomeRows[] = {
    {"a formula", "--function x^2-y^2", 0, "", true},
    {"a formula that is not one", "--function x+z", 2,
     "option --function: Unknown name \"z\" at character 3 (the names are x, y, pi, e, sin, cos, "
     "tan, asin, acos, atan, sinh, cosh, tanh, exp, ln, log, sqrt, abs, atan2, min, max, floor, "
     "ceil, sgn, hypot, mod)", false},
    {"an empty formula", "--function=", 2, "option --function: The formula is empty", false},
    {"undefined samples are holes, told", "--function sqrt(-x)", 0,
     "1 250 of 2 500 samples undefined", true},
    {"1/0 at every sample: nothing to draw", "--function 1/(x-x)", 1,
     "all 2 500 samples undefined: nothing to draw, no file written", false},
    {"a projection fault stays a fault", "--function sqrt(-x) --alfa 90", 1,
     "Invalid floating point operation", true},
    {"every sample undefined on a grid: 4 x values (the last on 2.5), 7 y values",
     "--function ln(-abs(x)) --steps 3,7", 1,
     "all 28 samples undefined: nothing to draw, no file written", false},
};

// --steps: one or two whole numbers from 1 to 800.
const OutcomeRow kStepsOutcomeRows[] = {
    {"the buffer's limit", "--steps 800", 0, "", true},
    {"beyond the buffer", "--steps 801", 2,
     "option --steps needs a whole number of steps from 1 to 800, or two of them as NX,NY, not "
     "\"801\"", false},
    {"no steps", "--steps 0", 2,
     "option --steps needs a whole number of steps from 1 to 800, or two of them as NX,NY, not "
     "\"0\"", false},
    {"the second not a number", "--steps 50,x", 2,
     "option --steps needs a whole number of steps from 1 to 800, or two of them as NX,NY, not "
     "\"50,x\"", false},
    {"three numbers", "--steps 5,5,5", 2,
     "option --steps needs a whole number of steps from 1 to 800, or two of them as NX,NY, not "
     "\"5,5,5\"", false},
};

// clang-format on

// What the program prints on standard error for a row.
std::string ErrorText(const OutcomeRow &row) {
    // A row without a message expects standard error to be quite empty, without even the program's
    // name or a newline.
    if (*row.message == '\0') {
        return "";
    }
    // The hint about --help follows usage errors except those about a malformed number, which are
    // recognised by their last word. So "unknown option --hue" gets the hint and "--y2: \"abc\" is
    // not a valid number" does not. A new usage message that happens to end in "number" would be
    // expected without the hint.
    const bool usage = row.exitCode == 2 && !std::string_view(row.message).ends_with("number");
    return kProgram + std::string(row.message) + (usage ? kSeeHelp : "") + "\n";
}

TEST(RenderProgram, ExitCodesMessagesAndFiles) {
    // The three tables are joined so that one loop holds every row to the same rules; a row added
    // to any of them needs no further code.
    std::vector<OutcomeRow> rows(std::begin(kOutcomeRows), std::end(kOutcomeRows));
    rows.insert(rows.end(), std::begin(kFormulaOutcomeRows), std::end(kFormulaOutcomeRows));
    rows.insert(rows.end(), std::begin(kStepsOutcomeRows), std::end(kStepsOutcomeRows));
    for (const OutcomeRow &row : rows) {
        SCOPED_TRACE(row.why);
        // A new folder for each row: a file left by one run cannot be taken for the result of the
        // next.
        ScratchFolder folder;
        // The target exists before the run, which lets the test tell an untouched file from a
        // replaced one. The block around the stream closes it, so the three bytes are in the file
        // before the program starts.
        const auto target = folder / "picture.png";
        { std::ofstream(target) << "old"; }
        const Outcome outcome = RunProgram(With(Words(row.options), target));
        EXPECT_EQ(outcome.exitCode, row.exitCode);
        EXPECT_EQ(outcome.err, ErrorText(row));
        EXPECT_EQ(outcome.out, "");
        // This also holds for rows with exit code 1 that keep their picture. Decoding shows that
        // the file is a complete PNG; its width is enough here, as the pixels are compared in
        // other tests.
        if (row.written) {
            EXPECT_EQ(DecodePng(target).width, kViewWidth);
        } else {
            // Finding "old" again shows that the target was neither replaced nor emptied before
            // the error was noticed.
            EXPECT_EQ(ReadFile(target), "old");
        }
        // The whole list of names is compared, so a temporary file under any name would show as a
        // second entry.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"picture.png"}) << "temporary left";
    }
}

TEST(RenderProgram, FiftyStepsAreTheDefaultBytes) {
    ScratchFolder folder;
    const std::string byDefault = folder / "default.png";
    const std::string fifty = folder / "fifty.png";
    const std::string other = folder / "other.png";
    ASSERT_EQ(RunProgram({byDefault}).exitCode, 0);
    ASSERT_EQ(RunProgram({"--steps", "50", fifty}).exitCode, 0);
    // One step more in y alone must change the bytes. Without this run, a program that ignored
    // --steps would pass the comparison of fifty steps with the default.
    ASSERT_EQ(RunProgram({"--steps=50,51", other}).exitCode, 0);
    EXPECT_EQ(ReadFile(fifty), ReadFile(byDefault));
    EXPECT_NE(ReadFile(other), ReadFile(byDefault));
}

TEST(RenderProgram, ATurnTellsItsUndefinedSamplesOnce) {
    ScratchFolder folder;
    const std::string gif = folder / "turn.gif";
    const std::vector<std::string> turn = {"--alfa", "32", "--turn", "5", "--frames", "3"};
    const Outcome holes = RunProgram(With(With(With(turn, "--function"), "sqrt(-x)"), gif));
    EXPECT_EQ(holes.exitCode, 0);
    // The whole of standard error is compared, so a message repeated for each of the three frames
    // would fail here.
    EXPECT_EQ(holes.err, std::string(kProgram) + "1 250 of 2 500 samples undefined\n");
    EXPECT_TRUE(std::filesystem::exists(gif));

    const std::string none = folder / "none.gif";
    const Outcome nothing = RunProgram(With(With(With(turn, "--function"), "1/(x-x)"), none));
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_EQ(nothing.err, std::string(kProgram) +
                               "all 2 500 samples undefined: nothing to draw, no file written\n");
    // This target did not exist before the run, so nothing may be created; the table of outcomes
    // covers the other case, where an old file has to stay.
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST(RenderProgram, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft) {
    ScratchFolder folder;
    const std::string missing = folder / "no-such-folder" / "a.png";
    const Outcome intoMissing = RunProgram({missing});
    EXPECT_EQ(intoMissing.exitCode, 1);
    // The case is about a name that has to be shortened. With a scratch folder on a very short
    // path the test would pass without trying that, so it stops here instead.
    ASSERT_GT(missing.size(), 40u) << "a long name, by its end: the file and its folder";
    EXPECT_EQ(intoMissing.err, std::string(kProgram) + "cannot write " + ShownName(missing) +
                                   ": No such file or directory\n");

    // The newline is in the name of a folder that does not exist, so the error message has to show
    // it; ShownName gives the form in which the name fits on one line.
    const std::string newline = folder / "no\nsuch" / "a.png";
    const Outcome intoNewline = RunProgram({newline});
    EXPECT_EQ(intoNewline.exitCode, 1);
    EXPECT_EQ(intoNewline.err, std::string(kProgram) + "cannot write " + ShownName(newline) +
                                   ": No such file or directory\n")
        << "on one line";

    // A folder stands where the file should go, so the program can get as far as making its
    // temporary file and still fail to put it in place. The reason given by the system is left
    // open: only the text before it is compared.
    const auto folderNamedPng = folder / "taken.png";
    std::filesystem::create_directory(folderNamedPng);
    const Outcome ontoFolder = RunProgram({folderNamedPng});
    EXPECT_EQ(ontoFolder.exitCode, 1);
    EXPECT_TRUE(ontoFolder.err.starts_with(std::string(kProgram) + "cannot write " +
                                           ShownName(folderNamedPng) + ": "))
        << ontoFolder.err;
    // Looking beside the folder and inside it finds a temporary file left in either place.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken.png"});
    EXPECT_TRUE(std::filesystem::is_empty(folderNamedPng));
}

struct PictureRow {
    const char *why;
    // One set of texts feeds both sides: the engine gets it directly and the program gets it as
    // options through OptionsFor, so a mistake in passing an option on shows as a different
    // picture.
    TParameterTexts texts;
    int exitCode;
    bool hidden = false; // --hidden
};

// The upper y of 2.33 fits x limits of -4 and 4: -3 + 500 * 8 / 750 = 2.333, the value for equal
// scales in a picture of 750 by 500. Rows with exit code 1 compare pictures as well: what was
// drawn before the fault must be in the file.
const PictureRow kPictureRows[] = {
    {"defaults",                                                  kDefaultParameterTexts, 0, false},
    {"other eye and window",
     Texts({{TParameter::EditAlfa, "60"},
            {TParameter::EditBeta, "20"},
            {TParameter::EditD, "5"},
            {TParameter::EditX1, "-4"},
            {TParameter::EditX2, "4"},
            {TParameter::EditY2, "2.33"}}),
     0,                                                                                      false},
    {"only the curve x = BoundX1 (x limits reversed)",
     Texts({{TParameter::EditBoundX1, "2"}, {TParameter::EditBoundX2, "-2"}}),            0, false},
    {"fault in the middle of the mesh: the picture as it stood",
     Texts({{TParameter::EditD, "0.5"}}),                                                 1, false},
    {"hidden lines removed",                                      kDefaultParameterTexts, 0, true },
    {"hidden lines, other eye and window",
     Texts({{TParameter::EditAlfa, "200"},
            {TParameter::EditBeta, "15"},
            {TParameter::EditX1, "-4"},
            {TParameter::EditX2, "4"},
            {TParameter::EditY2, "2.33"}}),
     0,                                                                                      true },
    {"hidden lines, a fault: the visible pixels drawn before it",
     Texts({{TParameter::EditD, "0.5"}}),                                                 1, true },
};

TEST(RenderProgram, PicturesDecodeToWhatTheEngineDraws) {
    for (const PictureRow &row : kPictureRows) {
        SCOPED_TRACE(row.why);
        const Picture expected =
            EnginePicture(row.texts, nullptr, kDefaultPictureSize, {.hidden = row.hidden});
        // A guard on the case itself: if the engine drew nothing, a program that wrote an empty
        // white picture would pass.
        ASSERT_NE(expected, WhitePicture()) << "the case should draw something";
        if (row.hidden) {
            // The second picture is made without hidden-line removal. Were the two equal, the row
            // could not tell whether --hidden had any effect.
            EXPECT_NE(expected, EnginePicture(row.texts)) << "the case should hide something";
        }
        std::vector<std::string> options = OptionsFor(row.texts);
        if (row.hidden) {
            options.emplace_back("--hidden");
        }
        ScratchFolder folder;
        // The two formats are read by different decoders but must both give the expected pixels,
        // so a fault in one format's writer stands apart from a fault in the drawing.
        for (const char *name : {"p.png", "p.ppm"}) {
            SCOPED_TRACE(name);
            const Outcome outcome = RunProgram(With(options, folder / name));
            // The exit code is checked before the pixels, and the program's own message is shown
            // with a failure, since a row may expect a fault and a picture together.
            EXPECT_EQ(outcome.exitCode, row.exitCode) << outcome.err;
            const bool png = std::string_view(name).ends_with(".png");
            EXPECT_TRUE((png ? DecodePng(folder / name) : DecodePpm(folder / name)) == expected);
        }
    }
}

// Every output draws the formula: the built-in function's formula writes the very files the
// built-in function does, a saddle other ones; PNG also decodes to the engine's picture of it.
TEST(RenderProgram, AFormulaReachesEveryOutput) {
    ScratchFolder folder;
    // Runs the program and returns the bytes it wrote. Later calls with the same name write over
    // the file, which does no harm to earlier results because the content is returned as a copy.
    const auto write = [&folder](const std::string &name, std::vector<std::string> options) {
        options.push_back(folder / name);
        const Outcome outcome = RunProgram(options);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        return ReadFile(folder / name);
    };
    const std::vector<std::string> turn = {"--turn", "10", "--frames", "3"};
    // The formula goes in front of the other options and write adds the file at the end, so the
    // order on the command line stays options first, file last.
    const auto with = [](std::vector<std::string> options, const char *formula) {
        options.insert(options.begin(), {"--function", formula});
        return options;
    };
    // No --format is given here: the name's ending chooses the format. The GIF appears twice
    // because a still picture and a turn of three frames are different outputs.
    for (const auto &[name, options] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"p.png", {}  },
             {"p.ppm", {}  },
             {"p.svg", {}  },
             {"p.gif", {}  },
             {"t.gif", turn}
    }) {
        SCOPED_TRACE(name);
        const std::string builtIn = write(name, options);
        EXPECT_EQ(write(name, with(options, "exp(-x^2-y^2)*cos(4*x^2+2*y^2)")), builtIn);
        // Equal bytes for the built-in formula alone would also come from a program that ignored
        // --function; the saddle has to give other bytes to show that the formula is really drawn.
        EXPECT_NE(write(name, with(options, "x^2-y^2")), builtIn);
    }
    // The engine takes the formula by pointer, and the tests of the built-in function pass nullptr
    // in its place.
    TFormula saddle("x^2-y^2");
    write("s.png", {"--function", "x^2-y^2"});
    EXPECT_TRUE(DecodePng(folder / "s.png") == EnginePicture(kDefaultParameterTexts, &saddle));
}

TEST(RenderProgram, UpperYIsDerivedWhenNotGiven) {
    ScratchFolder folder;
    // The x limits are 8 apart, so the upper y has to come out as -3 + 500 * 8 / 750 = 2.333, and
    // the picture must equal the one drawn from the text "2.33". The limits are given once with an
    // equals sign and once as a separate word, so both ways are tried with values of either sign.
    const Outcome outcome = RunProgram({"--x1=-4", "--x2", "4", folder / "p.ppm"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(
        DecodePpm(folder / "p.ppm") ==
        EnginePicture(Texts({
            {TParameter::EditX1, "-4"  },
            {TParameter::EditX2, "4"   },
            {TParameter::EditY2, "2.33"}
    })));
}

// A picture of any size, its upper y derived from the size's proportions when --y2 is not given:
// y1 + height (x2 - x1) / width with the default x limits (-3.8, 3.2) and y1 (-3).
struct SizeRow {
    const char *why;
    const char *size;
    TPixelSize expected;
    const char *y2; // what the picture is drawn with
};

// The x limits are 7 apart, which gives -3 + 500 * 7 / 750 = 1.667 for the first row, -3 + 7 = 4
// for the square, -3 + 16 * 7 / 8192 = -2.986 for the widest and -3 + 800 * 7 / 750 = 4.467 for
// the tall one. The table holds them rounded to two decimals; a change of the default limits
// changes all four.
const SizeRow kSizeRows[] = {
    {"the start-up size",             "750x500", {750, 500}, "1.67" },
    {"the smallest",                  "16x16",   {16, 16},   "4.00" },
    {"the widest, one row of curves", "8192x16", {8192, 16}, "-2.99"},
    {"taller than wide",              "750x800", {750, 800}, "4.47" },
};

TEST(RenderProgram, SizeDrawsAPictureOfThatSizeWithEqualScales) {
    for (const SizeRow &row : kSizeRows) {
        SCOPED_TRACE(row.why);
        const Picture expected = EnginePicture(Texts({
                                                   {TParameter::EditY2, row.y2}
        }),
                                               nullptr, row.expected);
        // The engine's own picture is checked first: if it ignored the size, the comparisons below
        // would measure the program against a wrong standard.
        ASSERT_EQ(expected.width, row.expected.width);
        ASSERT_EQ(expected.height, row.expected.height);
        ScratchFolder folder;
        for (const char *name : {"p.png", "p.ppm"}) {
            SCOPED_TRACE(name);
            // --y2 is left out on purpose: the program has to derive what the engine was given in
            // the row.
            const Outcome outcome = RunProgram({"--size", row.size, folder / name});
            ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
            const bool png = std::string_view(name).ends_with(".png");
            const Picture written = png ? DecodePng(folder / name) : DecodePpm(folder / name);
            // Width and height are compared before the pixels so that a wrong size is reported as
            // such and not just as a different picture.
            EXPECT_EQ(written.width, row.expected.width);
            EXPECT_EQ(written.height, row.expected.height);
            EXPECT_TRUE(written == expected);
        }
    }
}

// --size 750x500 is the picture without it: the same bytes in every format, and the pixels of the
// default picture checked in with the documentation.
TEST(RenderProgram, TheStartUpSizeGivenIsTheDefaultPicture) {
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    // The fixed date stays set for the whole loop. A format that stores the time of writing would
    // otherwise differ between the two runs whenever the clock moved on.
    for (const char *name : {"p.png", "p.ppm", "p.svg", "p.pdf", "p.gif"}) {
        SCOPED_TRACE(name);
        ScratchFolder folder;
        ASSERT_EQ(RunProgram({folder / name}).exitCode, 0);
        // The second run writes to the same name, so these bytes have to be read before it starts.
        const std::string without = ReadFile(folder / name);
        ASSERT_EQ(RunProgram({"--size=750x500", folder / name}).exitCode, 0);
        EXPECT_EQ(ReadFile(folder / name), without);
        if (std::string_view(name).ends_with(".png")) {
            // The other tests compare the program with the engine it shares its drawing with, so a
            // change in the engine would move both sides together. This picture is a fixed file
            // and shows such a change.
            const Picture checkedIn = DecodePng(SURFACE3D_DEFAULT_PICTURE);
            ASSERT_EQ(checkedIn.width, kViewWidth);
            EXPECT_TRUE(DecodePng(folder / name) == checkedIn);
        }
    }
    ::unsetenv("SOURCE_DATE_EPOCH");
}

TEST(RenderProgram, MinusWritesStandardOutputInTheFormatNamed) {
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1); // the PDF's date, the same in both runs
    const std::vector<std::string> turn{"--turn", "5", "--frames", "3"};
    for (const char *format : {"png", "ppm", "svg", "pdf", "gif"}) {
        for (const bool turning : {false, true}) {
            // A turn needs a format that holds several frames, and of the five named here it is
            // tried with GIF alone.
            if (turning && std::string_view(format) != "gif") {
                continue;
            }
            SCOPED_TRACE(std::string(format) + (turning ? " turning" : ""));
            ScratchFolder folder;
            const std::string file = folder / (std::string("p.") + format);
            std::vector<std::string> args = turning ? turn : std::vector<std::string>{};
            ASSERT_EQ(RunProgram(With(args, file)).exitCode, 0);
            // Added only after the first run, which takes the format from the file's ending; "-"
            // has no ending, so the second run has to be told.
            args.insert(args.end(), {"--format", format});
            const Outcome piped = RunProgram(With(args, "-"));
            EXPECT_EQ(piped.exitCode, 0);
            EXPECT_EQ(piped.err, "");
            // Compared inside EXPECT_TRUE, a difference is reported without printing two whole
            // binary pictures into the log.
            EXPECT_TRUE(piped.out == ReadFile(file)) << "the bytes the file gets";
            EXPECT_EQ(folder.Names(), std::vector<std::string>{std::string("p.") + format});
        }
    }
    ::unsetenv("SOURCE_DATE_EPOCH");

    // The path after the script becomes $0, and exec puts the program in the shell's place, so the
    // exit code is the program's own. /dev/full can be opened but every write to it fails, so the
    // error comes to light only when the data is written out; a program that did not check this
    // would end with 0.
    const Outcome full =
        RunCommand({"sh", "-c", "exec \"$0\" --format png - >/dev/full", SURFACE3D_RENDER_PATH});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.err,
              std::string(kProgram) + "cannot write standard output: No space left on device\n");
}

struct TerminalRow {
    const char *why;
    const char *command; // run by sh on a terminal; $0 is the program
    int exitCode;
    // An empty text would match whatever is shown, so for rows with exit code 0 the test takes it
    // to mean that the terminal stays empty and the picture is in the file.
    const char *output; // what the terminal shows starts with this
};

// The terminal turns a newline into "\r\n", which is why the first row, the one that spells out
// its whole message, ends that way. In the last row the shell reports the exit code of cat, the
// end of the pipeline; there the decoded file is what shows that the program succeeded.
const TerminalRow kTerminalRows[] = {
    {"a PNG is refused",                       "exec \"$0\" --format png -",               2,
     "surface3d-render: will not write a PNG picture to a terminal: name a file, or send standard "
     "output to a file or a pipe (see surface3d-render --help)\r\n"                                                                           },
    {"so is every binary format, in any case", "exec \"$0\" --format Gif -",               2,
     "surface3d-render: will not write a GIF picture to a terminal"                                                                           },
    {"a PPM",                                  "exec \"$0\" --format ppm -",               2, "surface3d-render: will not write a PPM picture"},
    {"a PDF",                                  "exec \"$0\" --format pdf -",               2, "surface3d-render: will not write a PDF picture"},
    {"an SVG is text and shown",               "exec \"$0\" --format svg -",               0, "<?xml"                                         },
    {"standard output sent to a file",         "exec \"$0\" --format png - >\"$1\"",       0, ""                                              },
    {"standard output into a pipe",            "exec \"$0\" --format png - | cat >\"$1\"", 0, ""                                              },
};

// A pseudo-terminal (through script) on standard output: what gzip does with compressed data,
// the renderer does with a binary picture. Standard error is the terminal too.
TEST(RenderProgram, ABinaryPictureIsNotWrittenToATerminal) {
    for (const TerminalRow &row : kTerminalRows) {
        SCOPED_TRACE(row.why);
        ScratchFolder folder;
        const std::string file = folder / "p.png";
        // The row's command stands in single quotes so that $0 and $1 are filled in by the inner
        // sh, which gets the program and the file as its arguments. A row must therefore contain
        // no single quote, and the two paths, which are not quoted, no blank.
        const std::string command =
            std::string("sh -c '") + row.command + "' " + SURFACE3D_RENDER_PATH + " " + file;
        // With -e script returns the exit code of the command, with -q it adds no lines of its
        // own, and its record of the session goes to /dev/null. What it prints is what the
        // terminal showed, standard error included.
        const Outcome outcome = RunCommand({"script", "-qec", command, "/dev/null"});
        EXPECT_EQ(outcome.exitCode, row.exitCode) << outcome.out;
        EXPECT_TRUE(outcome.out.starts_with(row.output)) << outcome.out;
        // Every text starts with an empty one, so the check above proves nothing for these rows;
        // here nothing at all may have been shown, and the picture must have gone where the shell
        // sent it.
        if (row.exitCode == 0 && *row.output == '\0') {
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(DecodePng(file).width, kViewWidth);
        }
    }
}

struct LinkRow {
    const char *why;
    // Every row needs an entry named link.png, since that is the name given to the program and
    // looked up again after the run. A relative target counts from the folder the link is in. The
    // last entry decides whether the row is one about a device.
    std::vector<std::pair<const char *, const char *>> links; // name -> target, made in order
    const char *written; // the file that gets the picture, in the folder; nullptr: none
    const char *error;   // standard error after "cannot write "link.png": "; nullptr: none
};

// A link may be made before its target exists, or to a target that never will, so dangling links
// and the loop need no special preparation. In the loop link.png leads to other.png and back, and
// the system gives up following it.
const LinkRow kLinkRows[] = {
    {"a link: its target replaced, the link kept",
     {{"link.png", "target.png"}},
     "target.png",                                                                                            nullptr                            },
    {"a dangling link: its target made",                               {{"link.png", "new.png"}},  "new.png", nullptr                            },
    {"a link into a folder: the target there, the temporary file too",
     {{"link.png", "sub/target.png"}},
     "sub/target.png",                                                                                        nullptr                            },
    {"a chain of links",
     {{"middle.png", "sub/target.png"}, {"link.png", "middle.png"}},
     "sub/target.png",                                                                                        nullptr                            },
    {"an absolute link into a folder nobody may write, root neither",
     {{"link.png", "/sys/surface3d-test.png"}},
     nullptr,                                                                                                 "Permission denied"                },
    {"a device through a link, its write failing",
     {{"link.png", "dev/full"}},
     nullptr,                                                                                                 "No space left on device"          },
    {"a device through a link, written",                               {{"link.png", "dev/null"}}, nullptr,   nullptr                            },
    {"a loop of links",
     {{"link.png", "other.png"}, {"other.png", "link.png"}},
     nullptr,                                                                                                 "Too many levels of symbolic links"},
};

// Whether `path` is the character device `major`:`minor`.
bool IsDevice(const std::string &path, unsigned major, unsigned minor) {
    struct stat status {};

    // stat follows links, and st_rdev is the number of the device itself, not that of the disk the
    // entry lies on. A path that is missing or has become an ordinary file gives false.
    return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode) &&
           status.st_rdev == makedev(major, minor);
}

// The devices are copies of /dev/full (1:7) and /dev/null (1:3) made in the scratch folder, so
// that a program that replaced its target instead of writing into it would harm nothing. Making
// a device needs root (as CI has); without it those rows are left out.
TEST(RenderProgram, ALinkIsWrittenThroughAndADeviceDirectly) {
    const Picture expected = EnginePicture(kDefaultParameterTexts);
    for (const LinkRow &row : kLinkRows) {
        SCOPED_TRACE(row.why);
        ScratchFolder folder;
        std::filesystem::create_directory(folder / "dev");
        const std::string full = folder / "dev" / "full";
        const std::string null = folder / "dev" / "null";
        // True only when both devices could be made; if the first fails the second is not tried.
        const bool devices = ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0 &&
                             ::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        // Without the devices just the rows that lead to them are passed over; the others need no
        // special rights and still run.
        if (!devices && std::string_view(row.links.back().second).starts_with("dev/")) {
            std::cout << "left out, no device could be made (not root): " << row.why << "\n";
            continue;
        }
        // Both possible targets are there in every row, also where the links lead elsewhere, so
        // that writing to the wrong one of them can be noticed.
        std::filesystem::create_directory(folder / "sub");
        { std::ofstream(folder / "target.png") << "old"; }
        { std::ofstream(folder / "sub" / "target.png") << "old"; }
        for (const auto &[name, target] : row.links) {
            std::filesystem::create_symlink(target, folder / name);
        }
        const std::string link = folder / "link.png";
        const Outcome outcome = RunProgram({link});
        EXPECT_EQ(outcome.exitCode, row.error == nullptr ? 0 : 1);
        EXPECT_EQ(outcome.err, row.error == nullptr ? ""
                                                    : std::string(kProgram) + "cannot write \"" +
                                                          link + "\": " + row.error + "\n");
        // is_symlink looks at the entry itself. A program that renamed its finished file onto the
        // name it was given would leave an ordinary file here while the exit code and the picture
        // looked right.
        EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.png")) << "the link stays";
        // The link must still hold the same text, relative or absolute, as when it was made. It is
        // searched for by name because it comes second in the chain and first in the loop; the
        // result is used without a check, which relies on every row having a link.png.
        EXPECT_EQ(std::filesystem::read_symlink(folder / "link.png"),
                  std::find_if(row.links.begin(), row.links.end(), [](const auto &made) {
                      return std::string_view(made.first) == "link.png";
                  })->second);
        if (row.written != nullptr) {
            EXPECT_TRUE(DecodePng(folder / row.written) == expected);
        }
        for (const char *untouched : {"target.png", "sub/target.png"}) {
            // In the rows about devices, loops and refused folders both files must be untouched;
            // otherwise the one that received the picture is passed over.
            if (row.written == nullptr || std::string_view(row.written) != untouched) {
                EXPECT_EQ(ReadFile(folder / untouched), "old") << untouched;
            }
        }
        if (devices) {
            // If the program had renamed a file onto a device, the picture would be complete and
            // the device gone; the numbers show that the entries are still the same kind of thing.
            EXPECT_TRUE(IsDevice(full, 1, 7) && IsDevice(null, 1, 3)) << "a device replaced";
        }
        // The four names present in every row. Further links are added below, and new.png only
        // where the dangling link has its target made; sub/target.png is not an entry of this
        // folder and is accounted for by the count in sub.
        std::vector<std::string> names{"dev", "link.png", "sub", "target.png"};
        for (const auto &[name, target] : row.links) {
            if (std::string_view(name) != "link.png") {
                names.push_back(name);
            }
        }
        if (row.written != nullptr && std::string_view(row.written) == "new.png") {
            names.push_back("new.png");
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(folder.Names(), names) << "a temporary file left";
        // The one entry is target.png. A temporary file made next to the real target would be left
        // here and not beside the link.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "sub"),
                                std::filesystem::directory_iterator()),
                  1)
            << "a temporary file left in sub";
    }

    // A named pipe: written into as it is, its reader gets the whole picture. The test holds
    // it open for reading and writing (so that the program's open does not wait for a reader),
    // and the picture (41 KB) fits in the pipe's buffer; what the program wrote is read after
    // it has ended, without waiting: a program that wrote elsewhere leaves the pipe empty.
    ScratchFolder folder;
    const std::string pipe = folder / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Being open for writing as well, this descriptor keeps the pipe from ever reporting its end,
    // so a plain read of an empty pipe would wait for good. O_NONBLOCK makes it fail at once
    // instead.
    const int held = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    const Outcome piped = RunProgram({pipe});
    std::string received;
    char chunk[4096];
    // Reading goes on until the pipe is empty, when read gives -1 and the loop ends. A chunk may
    // be filled only in part, so just the n bytes that were read are added.
    for (ssize_t n; (n = ::read(held, chunk, sizeof chunk)) > 0;) {
        received.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(held);
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    const auto decoded = png_reader::Read(received);
    ASSERT_TRUE(decoded) << received.size() << " bytes through the pipe";
    // The outer parentheses are needed: without them the commas between the braces would split the
    // macro's argument.
    EXPECT_TRUE((Picture{decoded->width, decoded->height, decoded->rgb}) == expected);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"pipe.png"});
    EXPECT_TRUE(std::filesystem::is_fifo(pipe)) << "the pipe is still a pipe";
}

// Whether process `pid` has written through a descriptor `chosen` picks by the name it is open
// on (a deleted file shows as "/folder/#123 (deleted)"): its file position is past 0.
bool HasWrittenThrough(pid_t pid, const std::function<bool(int fd, const std::string &)> &chosen) {
    // Linux lists a process's open descriptors here, one link per descriptor, named by its number
    // and pointing to what it is open on.
    const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    // With the error code, a folder that cannot be opened, as when the process has gone, gives an
    // empty range rather than an exception, and the answer is false.
    for (const auto &entry : std::filesystem::directory_iterator(fds, error)) {
        const std::string name = std::filesystem::read_symlink(entry.path(), error).string();
        const int fd = std::atoi(entry.path().filename().c_str());
        // A descriptor may be closed between the listing and the reading of its link; it is then
        // skipped and the search goes on with the next.
        if (error || !chosen(fd, name)) {
            continue;
        }
        std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd));
        std::string field;
        long long position = 0;
        // The first line looks like "pos: 4096": the word and then the number of bytes passed. A
        // position of 0 is a file opened but not yet written, and a file that could not be read
        // fails the extraction; neither counts. A pipe has no position, so standard output has to
        // be a file for this to work.
        if (info >> field >> position && field == "pos:" && position > 0) {
            return true;
        }
    }
    return false;
}

// Polls until `done` holds or the process has ended; false when it ended first.
bool WaitWhileRunning(pid_t pid, const std::function<bool()> &done) {
    // The condition is tried before the process is looked at, so it can still hold for a process
    // that has just ended. There is no time limit: the wait ends when one of the two happens.
    while (!done()) {
        int status = 0;
        // WNOHANG returns 0 while the process runs. When it returns the pid, the process has been
        // collected here, so after a false result it must not be waited for or signalled again.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return false;
        }
        ::usleep(2000);
    }
    return true;
}

struct SignalRow {
    const char *why;
    int signal;
    bool toStandardOutput; // "-" rather than a file
};

// Three signals, each with a file and with standard output: the clean-up after a file and the
// plain stop in the middle of a stream are both tried with every one.
const SignalRow kSignalRows[] = {
    {"Ctrl+C on a file",               SIGINT,  false},
    {"a request to stop, on a file",   SIGTERM, false},
    {"the terminal closed, on a file", SIGHUP,  false},
    {"Ctrl+C on standard output",      SIGINT,  true },
    {"a request to stop, on stdout",   SIGTERM, true },
    {"the terminal closed, on stdout", SIGHUP,  true },
};

// A long turn stopped once it has begun its file: the process ends by the signal (a shell shows
// 128 + its number), the old file stays and no temporary file is left.
TEST(RenderProgram, ASignalEndsALongTurnAndLeavesNothingBehind) {
    for (const SignalRow &row : kSignalRows) {
        SCOPED_TRACE(row.why);
        ScratchFolder folder;
        // The captured output lies in the same folder as the target, so both names have to be left
        // out when looking for the program's own file, and both appear in the final list.
        const std::string out = folder / "out";
        const std::string err = folder / "err";
        const std::string target = folder / "w.gif";
        { std::ofstream(target) << "old"; }
        // 3600 frames make the run long enough for the signal to arrive while the GIF is still
        // being written.
        std::vector<std::string> argv{
            SURFACE3D_RENDER_PATH, "--alfa", "1", "--turn", "0.1", "--frames", "3600"};
        const std::vector<std::string> output =
            row.toStandardOutput ? std::vector<std::string>{"--format", "gif", "-"}
                                 : std::vector<std::string>{target};
        argv.insert(argv.end(), output.begin(), output.end());
        const pid_t pid = StartCommand(argv, out, err);
        ASSERT_GT(pid, 0);
        // The signal waits until bytes have been written. Sent earlier it could reach the program
        // before it had made a temporary file, and the check that none is left would prove
        // nothing.
        const bool started = WaitWhileRunning(pid, [&] {
            return HasWrittenThrough(pid, [&](int fd, const std::string &name) {
                // For a file it is enough that the descriptor is open on something in the scratch
                // folder other than the two captures, whether it has a name there or shows as
                // deleted. The added slash keeps a folder whose name merely begins the same from
                // matching.
                return row.toStandardOutput ? fd == 1
                                            : name.starts_with(folder.Path().string() + "/") &&
                                                  name != out && name != err;
            });
        });
        // Stopping here also keeps the kill below from going to a process that has already been
        // collected.
        ASSERT_TRUE(started) << "the turn ended before its file was begun";
        ::kill(pid, row.signal);
        // A death by signal is expected as the negative number, -2 for SIGINT where a shell shows
        // 130. The program therefore has to end by the signal itself, not by an ordinary exit
        // after cleaning up.
        EXPECT_EQ(ExitCodeOf(pid), -row.signal);
        EXPECT_EQ(ReadFile(target), "old");
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"err", "out", "w.gif"}))
            << "a temporary file left";
    }
}

// Standard error a pipe whose reader has gone (as "2>&1 | head -c 10" leaves it): the first
// message (a frame left out) ends the process by SIGPIPE, half-way through its file.
TEST(RenderProgram, AClosedPipeOnStandardErrorLeavesNothingBehind) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "replacing a file" : "a new file");
        ScratchFolder folder;
        const std::string target = folder / "x.gif";
        if (existing) {
            std::ofstream(target) << "old";
        }
        // The reading end is closed before the program starts. Otherwise the program could inherit
        // it and count as a reader of its own pipe, and its write would not raise SIGPIPE.
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        ::close(pipe[0]);
        const pid_t pid =
            StartCommand({SURFACE3D_RENDER_PATH, "--turn", "1e400", "--frames", "3", target},
                         folder / "out", "", pipe[1]);
        ::close(pipe[1]);
        ASSERT_GT(pid, 0);
        // The signal itself is expected. With SIGPIPE ignored the write would just fail, and the
        // process would go on or end with an ordinary exit code.
        EXPECT_EQ(ExitCodeOf(pid), -SIGPIPE);
        // The names are in alphabetical order, and x.gif belongs after out, so adding it at the
        // end keeps the order for the comparison.
        std::vector<std::string> names{"out"};
        if (existing) {
            EXPECT_EQ(ReadFile(target), "old");
            names.push_back("x.gif");
        }
        EXPECT_EQ(folder.Names(), names) << "a temporary file left";
    }
}

// A long turn shows "frame k of N" on a terminal (a pseudo-terminal that script(1) gives it),
// rewritten in place and ended by a newline; nothing in a file, nothing with --quiet.
TEST(RenderProgram, ALongTurnShowsItsProgressOnlyOnATerminal) {
    ScratchFolder folder;
    // About three seconds on this machine: past the quiet first second however fast it runs. No
    // frame faults (no angle of 90 or 180 degrees).
    const std::string turn = std::string(SURFACE3D_RENDER_PATH) + " --turn 0.35 --frames 800 " +
                             (folder / "t.gif").string();
    const Outcome terminal = RunCommand({"script", "-qec", turn, "/dev/null"});
    EXPECT_EQ(terminal.exitCode, 0) << terminal.err;
    // The carriage return in front takes the cursor back to the start of the line, so one frame's
    // text covers the one before.
    EXPECT_NE(terminal.out.find("\rsurface3d-render: frame "), std::string::npos) << terminal.out;
    // The last text must name the final frame and end the line, or the shell's prompt would land
    // on it; the terminal turns the newline into "\r\n".
    EXPECT_TRUE(terminal.out.ends_with("\rsurface3d-render: frame 800 of 800\r\n")) << terminal.out;

    const Outcome quiet = RunCommand({"script", "-qec", turn + " --quiet", "/dev/null"});
    EXPECT_EQ(quiet.exitCode, 0);
    // With --quiet even the closing newline has to be absent, though standard error is a terminal
    // as before.
    EXPECT_EQ(quiet.out, "");

    // The same turn without a terminal: its length is no reason for progress when standard error
    // is captured.
    const Outcome file = RunProgram({"--turn", "0.35", "--frames", "800", folder / "t.gif"});
    EXPECT_EQ(file.exitCode, 0);
    EXPECT_EQ(file.err, "");
}

} // namespace
