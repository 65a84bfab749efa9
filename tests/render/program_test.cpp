// surface3d-render as a process: exit codes, messages and which file is left behind; the
// pictures it writes decode (PNG through the tests' own reader) to exactly what the engine draws.

#include <gtest/gtest.h>

#include "Formula.h"
#include "render_fixture.h"

namespace {

using namespace render_test;

constexpr const char *kProgram = "surface3d-render: ";

std::vector<std::string> With(std::vector<std::string> args, const std::string &last) {
    args.push_back(last);
    return args;
}

// "--x1 -4" -> {"--x1", "-4"}
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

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
    int exitCode;
    const char *message; // standard error after the program's name, without the newline
    bool written;
};

constexpr const char *kSeeHelp = " (see surface3d-render --help)";

const OutcomeRow kOutcomeRows[] = {
    {"defaults",                "",                      0, "",                                true },
    {"unknown option",          "--colour=red",          2, "unknown option --colour",         false},
    {"missing value",           "--beta",                2, "no output file given",            false},
    {"as the window says it",   "--x1 -3,8",             2, "\"-3,8\" is not a valid number",  false},
    {"first bad in read order", "--beta=b --bound-x2=x", 2, "\"x\" is not a valid number",     false},
    {"equal x limits",          "--x1=2 --x2=2",         1, "Floating point division by zero", true },
    {"beyond the Real6 range",  "--bound-x2 1e39",       1, "Floating point overflow",         true },
    {"beyond extended: check",  "--dist=1e5000",         1, "Floating point overflow",         true },
};

// The same with --function.
// clang-format off
const OutcomeRow kFormulaOutcomeRows[] = {
    {"a formula", "--function x^2-y^2", 0, "", true},
    {"a formula that is not one", "--function x+z", 2,
     "option --function: Unknown name \"z\" at character 3 (the names are x, y, pi, e, sin, cos, "
     "tan, asin, acos, atan, sinh, cosh, tanh, exp, ln, log, sqrt, abs)", false},
    {"an empty formula", "--function=", 2, "option --function: The formula is empty", false},
    {"a formula's fault while drawing", "--function sqrt(-x)", 1,
     "Invalid floating point operation", true},
    {"1/0 at the first sample", "--function 1/(x-x)", 1, "Floating point division by zero", true},
};

// clang-format on

// What the program prints on standard error for a row.
std::string ErrorText(const OutcomeRow &row) {
    if (*row.message == '\0') {
        return "";
    }
    const bool usage = row.exitCode == 2 && !std::string_view(row.message).ends_with("number");
    return kProgram + std::string(row.message) + (usage ? kSeeHelp : "") + "\n";
}

TEST(RenderProgram, ExitCodesMessagesAndFiles) {
    std::vector<OutcomeRow> rows(std::begin(kOutcomeRows), std::end(kOutcomeRows));
    rows.insert(rows.end(), std::begin(kFormulaOutcomeRows), std::end(kFormulaOutcomeRows));
    for (const OutcomeRow &row : rows) {
        SCOPED_TRACE(row.why);
        ScratchFolder folder;
        const auto target = folder / "picture.png";
        { std::ofstream(target) << "old"; }
        const Outcome outcome = RunProgram(With(Words(row.options), target));
        EXPECT_EQ(outcome.exitCode, row.exitCode);
        EXPECT_EQ(outcome.err, ErrorText(row));
        EXPECT_EQ(outcome.out, "");
        if (row.written) {
            EXPECT_EQ(DecodePng(target).width, kViewWidth);
        } else {
            EXPECT_EQ(ReadFile(target), "old");
        }
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"picture.png"}) << "temporary left";
    }
}

TEST(RenderProgram, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft) {
    ScratchFolder folder;
    const std::string missing = folder / "no-such-folder" / "a.png";
    const Outcome intoMissing = RunProgram({missing});
    EXPECT_EQ(intoMissing.exitCode, 1);
    EXPECT_EQ(intoMissing.err, std::string(kProgram) + "cannot write \"" + missing +
                                   "\": No such file or directory\n");

    const auto folderNamedPng = folder / "taken.png";
    std::filesystem::create_directory(folderNamedPng);
    const Outcome ontoFolder = RunProgram({folderNamedPng});
    EXPECT_EQ(ontoFolder.exitCode, 1);
    EXPECT_TRUE(ontoFolder.err.starts_with(std::string(kProgram) + "cannot write \"" +
                                           folderNamedPng.string() + "\": "))
        << ontoFolder.err;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken.png"});
    EXPECT_TRUE(std::filesystem::is_empty(folderNamedPng));
}

struct PictureRow {
    const char *why;
    TParameterTexts texts;
    int exitCode;
};

const PictureRow kPictureRows[] = {
    {"defaults",                                                 kDefaultParameterTexts, 0},
    {"other eye and window",
     Texts({{TParameter::EditAlfa, "60"},
            {TParameter::EditBeta, "20"},
            {TParameter::EditD, "5"},
            {TParameter::EditX1, "-4"},
            {TParameter::EditX2, "4"},
            {TParameter::EditY2, "2.33"}}),
     0                                                                                    },
    {"only the curve x = BoundX1 (x limits reversed)",
     Texts({{TParameter::EditBoundX1, "2"}, {TParameter::EditBoundX2, "-2"}}),           0},
    {"fault in the middle of the mesh: the picture as it stood",
     Texts({{TParameter::EditD, "0.5"}}),                                                1},
};

TEST(RenderProgram, PicturesDecodeToWhatTheEngineDraws) {
    for (const PictureRow &row : kPictureRows) {
        SCOPED_TRACE(row.why);
        const Picture expected = EnginePicture(row.texts);
        ASSERT_NE(expected, WhitePicture()) << "the case should draw something";
        ScratchFolder folder;
        for (const char *name : {"p.png", "p.ppm"}) {
            SCOPED_TRACE(name);
            const Outcome outcome = RunProgram(With(OptionsFor(row.texts), folder / name));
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
    const auto write = [&folder](const std::string &name, std::vector<std::string> options) {
        options.push_back(folder / name);
        const Outcome outcome = RunProgram(options);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        return ReadFile(folder / name);
    };
    const std::vector<std::string> turn = {"--turn", "10", "--frames", "3"};
    const auto with = [](std::vector<std::string> options, const char *formula) {
        options.insert(options.begin(), {"--function", formula});
        return options;
    };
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
        EXPECT_NE(write(name, with(options, "x^2-y^2")), builtIn);
    }
    TFormula saddle("x^2-y^2");
    write("s.png", {"--function", "x^2-y^2"});
    EXPECT_TRUE(DecodePng(folder / "s.png") == EnginePicture(kDefaultParameterTexts, &saddle));
}

TEST(RenderProgram, UpperYIsDerivedWhenNotGiven) {
    ScratchFolder folder;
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

} // namespace
