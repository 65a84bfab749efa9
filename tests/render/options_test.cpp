// The renderer's command line: both forms of a field option, values that start with '-', the
// errors and the output format by extension.

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "options.h"
#include "render_fixture.h"

namespace {

using render_test::Texts;

// Calls ParseCommandLine directly, without starting the renderer, and compares either the
// RenderOptions it returns or the text of the UsageError it throws. Larger groups of cases are
// tables whose rows pair the arguments with the expected result, and one loop per test walks them;
// a new case is usually a new row. Cases with a default, a dependency between options or a result
// of their own have separate tests. The arguments leave out the program's name, so the first
// element is already an option or a file name.
std::vector<std::string_view> Args(std::initializer_list<const char *> args) {
    // The iterators point to const char *, so the braces choose the vector's range constructor and
    // each literal becomes a string_view up to its NUL. The views refer to the literals and copy
    // nothing; string literals live as long as the program, which is why the tables at namespace
    // scope may keep them.
    return {args.begin(), args.end()};
}

// A command line that must be accepted, with the options it must give. The parsed texts are
// compared as a whole set, so a row for --x1 also shows that the other fields kept their expected
// texts.
struct ParseRow {
    const char *why;
    std::vector<std::string_view> args;
    TParameterTexts texts; // expected when there is no error
    // True where --y2 is on the command line, in either form. The texts alone could not tell a
    // given value from a default with the same characters.
    bool y2Given;
    // The output name exactly as given, capitals included; "-" for standard output stays "-" and
    // is not replaced by a name.
    const char *path;
    // Taken from the extension for a named file and from --format when the path is "-".
    PictureFormat format;
};

// clang-format off
const ParseRow kParseRows[] = {
    {"defaults",
     Args({"out.png"}),
     kDefaultParameterTexts, false, "out.png", PictureFormat::Png},
    {"value after '='",
     Args({"--x1=-4", "out.png"}),
     Texts({{TParameter::EditX1, "-4"}}), false, "out.png", PictureFormat::Png},
    {"value in the next argument, starting with '-'",
     Args({"--x1", "-3.8e0", "out.ppm"}),
     Texts({{TParameter::EditX1, "-3.8e0"}}), false, "out.ppm", PictureFormat::Ppm},
    {"a value that looks like an option is still the value",
     Args({"--alfa", "--beta", "o.png"}),
     Texts({{TParameter::EditAlfa, "--beta"}}), false, "o.png", PictureFormat::Png},
    {"text kept exactly: blanks, comma, empty",
     Args({"--dist= 7", "--beta", "3,5", "--alfa=", "o.png"}),
     Texts({{TParameter::EditD, " 7"}, {TParameter::EditBeta, "3,5"}, {TParameter::EditAlfa, ""}}),
     false, "o.png", PictureFormat::Png},
    {"every field has its option",
     Args({"--x1=1", "--x2=2", "--y1=3", "--y2=4", "--bound-x1=5", "--bound-x2=6", "--bound-y1=7",
           "--bound-y2=8", "--dist=9", "--alfa=10", "--beta=11", "o.png"}),
     TParameterTexts{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
     true, "o.png", PictureFormat::Png},
    {"output before the options, extension in capitals",
     Args({"OUT.PNG", "--y2", "2"}),
     Texts({{TParameter::EditY2, "2"}}), true, "OUT.PNG", PictureFormat::Png},
    {"after -- a name may start with '-'",
     Args({"--", "-out.ppm"}),
     kDefaultParameterTexts, false, "-out.ppm", PictureFormat::Ppm},
    {"vector and animation names",
     Args({"o.Svg"}), kDefaultParameterTexts, false, "o.Svg", PictureFormat::Svg},
    {"a PDF", Args({"o.pdf"}), kDefaultParameterTexts, false, "o.pdf", PictureFormat::Pdf},
    {"a GIF of one picture", Args({"o.GIF"}), kDefaultParameterTexts, false, "o.GIF",
     PictureFormat::Gif},
    {"standard output in the format --format names",
     Args({"--format", "png", "-"}), kDefaultParameterTexts, false, "-", PictureFormat::Png},
    {"standard output after --, every format name",
     Args({"--format=pdf", "--", "-"}), kDefaultParameterTexts, false, "-", PictureFormat::Pdf},
    {"--format gif", Args({"--format=gif", "-"}), kDefaultParameterTexts, false, "-",
     PictureFormat::Gif},
    {"--format svg", Args({"-", "--format=svg"}), kDefaultParameterTexts, false, "-",
     PictureFormat::Svg},
    {"--format ppm", Args({"--format=ppm", "-"}), kDefaultParameterTexts, false, "-",
     PictureFormat::Ppm},
    {"--format in capitals, as an extension may be", Args({"--format=PNG", "-"}),
     kDefaultParameterTexts, false, "-", PictureFormat::Png},
    {"--format in mixed case", Args({"--format=Svg", "-"}), kDefaultParameterTexts, false, "-",
     PictureFormat::Svg},
};

// clang-format on

TEST(ParseCommandLine, ReadsBothFormsOfEveryOption) {
    for (const ParseRow &row : kParseRows) {
        SCOPED_TRACE(row.why);
        // A UsageError is not caught here: it would end the test at that row and leave the later
        // rows unchecked.
        const RenderOptions options = ParseCommandLine(row.args);
        // Holds for each row, since all of them name an output; the help and version commands have
        // a test of their own.
        EXPECT_EQ(options.command, Command::Render);
        EXPECT_EQ(options.texts, row.texts);
        EXPECT_EQ(options.y2Given, row.y2Given);
        EXPECT_EQ(options.outputPath, row.path);
        EXPECT_EQ(options.format, row.format);
    }
}

// A command line that must be refused. Each row expects one message, even where more than one
// thing is wrong with the arguments.
struct ErrorRow {
    const char *why;
    std::vector<std::string_view> args;
    // The whole text of the error, compared character by character, so a change of wording in the
    // parser has to be made here as well.
    const char *message;
};

// Limits are tried one step outside: 3601 frames, a delay of 1, sides of 15 and 8193. Quoted texts
// are shortened before they are escaped: the long value keeps its first 40 characters, while the
// file name keeps its last 40, which are 35 digits, the newline and ".jpg", the newline then being
// shown as two characters. In that row the ellipsis ends its own literal because a hex escape
// takes in all hex digits that follow, and the digits of the name would become part of it.
const ErrorRow kErrorRows[] = {
    {"unknown option",                                   Args({"--hue=red", "o.png"}),                          "unknown option --hue"         },
    {"single dash",                                      Args({"-x1", "-4", "o.png"}),                          "unknown option -x1"           },
    {"missing value at the end",                         Args({"o.png", "--x1"}),                               "option --x1 needs a value"    },
    {"value swallows the file name",                     Args({"--x1", "o.png"}),                               "no output file given"         },
    {"no arguments",                                     Args({}),                                              "no output file given"         },
    {"two output files",                                 Args({"a.png", "b.png"}),
     "more than one output file: \"a.png\" and \"b.png\""                                                                                      },
    {"option given twice",                               Args({"--x1=1", "--x1=2", "o.png"}),                   "option --x1 given twice"      },
    {"unknown extension",                                Args({"o.jpg"}),
     "cannot tell the image format of \"o.jpg\": the name must end in .png, .ppm, .svg, .pdf or "
     ".gif"                                                                                                                                    },
    {"no extension",                                     Args({"png"}),
     "cannot tell the image format of \"png\": the name must end in .png, .ppm, .svg, .pdf or "
     ".gif"                                                                                                                                    },
    {"help takes no value",                              Args({"--help=yes"}),                                  "option --help takes no value" },
    {"a turn into a bitmap file",                        Args({"--turn=5", "--frames=3", "o.png"}),
     "options --turn, --frames and --delay need a file name ending in .gif"                                                                    },
    {"a turn into a vector file",                        Args({"--delay=5", "o.svg"}),
     "options --turn, --frames and --delay need a file name ending in .gif"                                                                    },
    {"a turn without frames",                            Args({"--turn=5", "o.gif"}),
     "options --turn and --frames go together"                                                                                                 },
    {"frames without a turn",                            Args({"--frames=5", "o.gif"}),
     "options --turn and --frames go together"                                                                                                 },
    {"a turn that is not a number",                      Args({"--turn=5,5", "--frames=2", "o.gif"}),
     "option --turn needs a number of degrees, not \"5,5\""                                                                                    },
    {"no frame at all",                                  Args({"--turn=5", "--frames=0", "o.gif"}),
     "option --frames needs a whole number of frames from 1 to 3600, not \"0\""                                                                },
    {"one frame too many",                               Args({"--turn=5", "--frames=3601", "o.gif"}),
     "option --frames needs a whole number of frames from 1 to 3600, not \"3601\""                                                             },
    {"a delay below what browsers show",                 Args({"--delay=1", "o.gif"}),
     "option --delay needs a whole number of hundredths of a second from 2 to 65535, not \"1\""                                                },
    {"a signed delay",                                   Args({"--delay=+12", "o.gif"}),
     "option --delay needs a whole number of hundredths of a second from 2 to 65535, not \"+12\""                                              },
    {"turn given twice",                                 Args({"--turn=5", "--turn=6", "--frames=2", "o.gif"}),
     "option --turn given twice"                                                                                                               },
    {"standard output without --format",                 Args({"-"}),
     "writing to standard output (-) needs --format png, ppm, svg, pdf or gif"                                                                 },
    {"--format for a named file",                        Args({"--format=png", "o.png"}),
     "option --format is for standard output (-): the name \"o.png\" tells its own format"                                                     },
    {"--format of no known format",                      Args({"--format=jpg", "-"}),
     "option --format needs png, ppm, svg, pdf or gif, not \"jpg\""                                                                            },
    {"a newline in a value, on one line",                Args({"--turn=1\n2", "--frames=2", "o.gif"}),
     "option --turn needs a number of degrees, not \"1\\n2\""                                                                                  },
    {"tab, CR, DEL and other control bytes escaped",     Args({"--format=p\tn\rg\x7f\x01\x1b", "-"}),
     "option --format needs png, ppm, svg, pdf or gif, not \"p\\tn\\rg\\x7f\\x01\\x1b\""                                                       },
    {"a long value shortened after 40 characters",
     Args({"--format=123456789012345678901234567890123456789012345", "-"}),
     "option --format needs png, ppm, svg, pdf or gif, not "
     "\"1234567890123456789012345678901234567890\xE2\x80\xA6\""                                                                                },
    {"a newline in an unknown option",                   Args({"--col\nour=red", "o.png"}),
     "unknown option --col\\nour"                                                                                                              },
    {"an output name escaped, shortened from its start",
     Args({"folder/123456789012345678901234567890123456789012345\n.jpg"}),
     "cannot tell the image format of \"\xE2\x80\xA6"
     "12345678901234567890123456789012345\\n.jpg\": the name must end in .png, .ppm, .svg, .pdf or "
     ".gif"                                                                                                                                    },
    {"a delay for one picture",                          Args({"--delay=5", "o.gif"}),
     "option --delay needs --turn and --frames: one picture has no frame time"                                                                 },
    {"--version with an argument",                       Args({"--version", "extra"}),                          "option --version stands alone"},
    {"--help after an option",                           Args({"--x1=2", "-h", "--bogus"}),                     "option --help stands alone"   },
    {"--quiet takes no value",                           Args({"--quiet=yes", "o.png"}),                        "option --quiet takes no value"},
    {"a side below the smallest picture",                Args({"--size=15x500", "o.png"}),
     "option --size needs WIDTHxHEIGHT in pixels, each from 16 to 8192, not \"15x500\""                                                        },
    {"a side beyond the largest picture",                Args({"--size", "16x8193", "o.png"}),
     "option --size needs WIDTHxHEIGHT in pixels, each from 16 to 8192, not \"16x8193\""                                                       },
    {"a size without its height",                        Args({"--size=750x", "o.png"}),
     "option --size needs WIDTHxHEIGHT in pixels, each from 16 to 8192, not \"750x\""                                                          },
    {"blanks, signs and other separators are not sizes", Args({"--size=750 x +500", "o.png"}),
     "option --size needs WIDTHxHEIGHT in pixels, each from 16 to 8192, not \"750 x +500\""                                                    },
    {"a size beyond the integers",                       Args({"--size=99999999999x16", "o.png"}),
     "option --size needs WIDTHxHEIGHT in pixels, each from 16 to 8192, not \"99999999999x16\""                                                },
    {"size given twice",                                 Args({"--size=16x16", "--size=20x20", "o.png"}),
     "option --size given twice"                                                                                                               },
    {"a back colour without hidden lines",               Args({"--back-colour=#1f77b4", "o.png"}),
     "option --back-colour needs --hidden: the sides are told apart only where hidden lines are "
     "removed"                                                                                                                                 },
    {"a back colour that is no colour",                  Args({"--hidden", "--back-colour", "blue", "o.png"}),
     "option --back-colour: \"blue\" needs a '#' before its six hex digits (as #rrggbb)"                                                       },
    {"a back colour without its value",                  Args({"--hidden", "o.png", "--back-colour"}),
     "option --back-colour needs a value"                                                                                                      },
    {"back colour given twice",
     Args({"--hidden", "--back-colour=#000000", "--back-colour=#ffffff", "o.png"}),
     "option --back-colour given twice"                                                                                                        },
    {"--axes takes no value",                            Args({"--axes=yes", "o.png"}),                         "option --axes takes no value" },
    {"-h after -- is a file name",                       Args({"--", "-h"}),
     "cannot tell the image format of \"-h\": the name must end in .png, .ppm, .svg, .pdf or .gif"                                             },
};

// The same with --function.
// clang-format off
const ErrorRow kFormulaErrorRows[] = {
    {"an empty formula", Args({"--function=", "o.png"}), "option --function: The formula is empty"},
    {"a formula that does not parse", Args({"--function", "(x", "o.png"}),
     "option --function: Missing \")\" at character 3 for the \"(\" at character 1"},
    {"function given twice", Args({"--function=x", "--function=y", "o.png"}),
     "option --function given twice"},
};

// The drawing options: --clip, --line-colour and --background.
const ErrorRow kFrameErrorRows[] = {
    {"--clip takes no value", Args({"--clip=yes", "o.png"}), "option --clip takes no value"},
    {"--fit takes no value", Args({"--fit=yes", "o.png"}), "option --fit takes no value"},
    {"--fit with a window limit", Args({"--fit", "--y1=-2", "o.png"}),
     "--fit sets the window limits itself: --y1 cannot go with it"},
    {"or the derived one", Args({"--y2", "2", "--fit", "o.png"}),
     "--fit sets the window limits itself: --y2 cannot go with it"},
    {"a colour by name", Args({"--background", "red", "o.png"}),
     "option --background: \"red\" needs a '#' before its six hex digits (as #rrggbb)"},
    {"a colour one digit short", Args({"--line-colour=#12345", "o.png"}),
     "option --line-colour: \"#12345\" has 5 hex digits after '#', not 6 (as #rrggbb)"},
    {"a colour with a bad digit", Args({"--line-colour=#12345z", "o.png"}),
     "option --line-colour: \"#12345z\" has 'z' where a hex digit belongs (as #rrggbb)"},
    {"a background for a vector file", Args({"--background=#ffffcc", "o.svg"}),
     "option --background is for .png, .ppm and .gif pictures: an SVG or PDF file has no "
     "background"},
    {"a background for a PDF", Args({"o.pdf", "--background=#ffffcc"}),
     "option --background is for .png, .ppm and .gif pictures: an SVG or PDF file has no "
     "background"},
    {"a colour given twice", Args({"--line-colour=#000000", "--line-colour=#000000", "o.png"}),
     "option --line-colour given twice"},
    {"a colouring not known", Args({"--colour=rainbow", "o.png"}),
     "option --colour needs height, not \"rainbow\""},
    {"a palette not known", Args({"--colour=height", "--palette=magma", "o.png"}),
     "option --palette needs viridis or cividis, not \"magma\""},
    {"a palette alone", Args({"--palette=cividis", "o.png"}),
     "option --palette needs --colour height"},
    {"a line colour beside colour by height",
     Args({"--colour=height", "--line-colour=#000000", "o.png"}),
     "options --colour height and --line-colour exclude each other: each line takes the colour "
     "of its height"},
};

// clang-format on

TEST(ParseCommandLine, RejectsWhatItCannotRun) {
    // The first table is copied into a vector so that the other two can be appended and one loop
    // can check them all. A further table of errors has to be inserted here too, or its rows would
    // never run.
    std::vector<ErrorRow> rows(std::begin(kErrorRows), std::end(kErrorRows));
    rows.insert(rows.end(), std::begin(kFormulaErrorRows), std::end(kFormulaErrorRows));
    rows.insert(rows.end(), std::begin(kFrameErrorRows), std::end(kFrameErrorRows));
    for (const ErrorRow &row : rows) {
        SCOPED_TRACE(row.why);
        try {
            // The result is dropped because only the exception matters. Where two complaints are
            // possible, the row fixes which one wins: "--x1=2 -h --bogus" must report that --help
            // stands alone and not the unknown option, and "--delay=5 o.svg" must ask for a .gif
            // name and not for the missing --turn and --frames.
            ParseCommandLine(row.args);
            // Unlike FAIL, this records the failure without returning from the test, so the
            // remaining rows are still tried.
            ADD_FAILURE() << "no error";
        } catch (const UsageError &error) {
            // Compares the characters; EXPECT_EQ on two const char * would compare addresses. An
            // exception of another type is not caught and fails the test.
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

TEST(ParseCommandLine, ReadsAFormula) {
    // A null function is how the options say that no formula was given, so code that uses it has
    // to test for null first.
    EXPECT_EQ(ParseCommandLine(Args({"o.png"})).function, nullptr) << "the built-in function";
    const RenderOptions options = ParseCommandLine(Args({"--function", "-x^2", "o.svg"}));
    // Asserted and not merely expected, because the next line dereferences the pointer.
    ASSERT_NE(options.function, nullptr);
    EXPECT_EQ(options.function->Text(), "-x^2") << "a value starting with '-' is the formula";
    // The temporary options last until the comparison is done, so the text is read while the
    // parsed formula still exists.
    EXPECT_EQ(ParseCommandLine(Args({"--function=x*y", "o.gif"})).function->Text(), "x*y");
}

// The grid comes from --steps, which takes one number or two joined by a comma.
TEST(ParseCommandLine, ReadsTheGrid) {
    struct Row {
        const char *why;
        std::vector<std::string_view> args;
        // The x steps first, then the y steps: "100,400" gives {100, 400}, and a single 200 fills
        // both.
        TGrid grid;
    };

    // The comma separates and does not group digits: "1,800" is 1 step in x and 800 in y, not
    // 1800. That row also shows that both numbers are accepted at these ends.
    const Row rows[] = {
        {"none: 50 x 50",                {"o.png"},                     {50, 50}  },
        {"one number for both",          {"--steps", "200", "o.png"},   {200, 200}},
        {"x and y apart, inline",        {"--steps=100,400", "o.png"},  {100, 400}},
        {"the smallest and the largest", {"--steps", "1,800", "o.svg"}, {1, 800}  },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(ParseCommandLine(row.args).grid, row.grid);
    }
}

TEST(ParseCommandLine, ReadsATurnForAGif) {
    // Mixes the two forms of giving a value. The argument after --turn is taken as its value
    // although "-2.5" starts with a dash and could pass for an option.
    const RenderOptions turn =
        ParseCommandLine(Args({"--turn", "-2.5", "--frames=72", "--delay", "4", "t.gif"}));
    // The turn stays the text that was typed, while the frames and the delay are already numbers;
    // whoever uses the angle has to convert it.
    EXPECT_EQ(turn.turn, "-2.5");
    EXPECT_EQ(turn.frames, 72);
    EXPECT_EQ(turn.delay, 4);

    const RenderOptions one = ParseCommandLine(Args({"o.gif"}));
    EXPECT_EQ(one.turn, std::nullopt) << "a GIF without a turn holds the one picture";
    // Zero lies outside the 1 to 3600 that --frames accepts, so it cannot be confused with a count
    // the user gave.
    EXPECT_EQ(one.frames, 0);
    // The default in hundredths of a second: 0.12 s a frame, or about eight frames a second.
    EXPECT_EQ(one.delay, 12);
}

// None of these lines names an output file, yet none fails for want of one: the parser has to
// settle the command before it insists on a file. Any further argument beside them is an error,
// which kErrorRows covers for both.
TEST(ParseCommandLine, HelpAndVersionStandAlone) {
    EXPECT_EQ(ParseCommandLine(Args({"--help"})).command, Command::Help);
    EXPECT_EQ(ParseCommandLine(Args({"-h"})).command, Command::Help);
    EXPECT_EQ(ParseCommandLine(Args({"--version"})).command, Command::Version);
}

TEST(ParseCommandLine, ReadsAPictureSize) {
    struct Row {
        const char *why;
        std::vector<std::string_view> args;
        // Width first, then height, in pixels, in the same order as on the command line.
        TPixelSize size;
    };

    // 16 and 8192 are themselves allowed; kErrorRows holds 15 and 8193, so both limits are pinned
    // from either side. The row with leading zeros shows that the digits are read in base ten:
    // 0750 is 750, where a reader that took the zero as an octal prefix would get 488.
    const Row rows[] = {
        {"without --size: the start-up picture", Args({"o.png"}),                      {750, 500}},
        {"the smallest",                         Args({"--size=16x16", "o.png"}),      {16, 16}  },
        {"the widest, in the next argument",     Args({"--size", "8192x16", "o.svg"}), {8192, 16}},
        {"for every frame of a turn",
         Args({"--size=320x200", "--turn=5", "--frames=2", "t.gif"}),
         {320, 200}                                                                              },
        {"leading zeros are digits",             Args({"--size=0750x0500", "o.ppm"}),  {750, 500}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Both sides are compared at once, so a swapped width and height fails in the rows where
        // they differ.
        EXPECT_EQ(ParseCommandLine(row.args).size, row.size);
    }
}

// Off by default, then accepted with each of the five file extensions and among the options of a
// turn.
TEST(ParseCommandLine, HiddenRemovesHiddenLinesInEveryOutput) {
    EXPECT_FALSE(ParseCommandLine(Args({"o.png"})).drawing.hidden);
    for (const char *name : {"o.png", "o.ppm", "o.svg", "o.pdf", "o.gif"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ParseCommandLine(Args({"--hidden", name})).drawing.hidden);
    }
    // Here the option stands between --frames and the file name: its place does not matter, and
    // having no value it must not take "t.gif" for one.
    EXPECT_TRUE(
        ParseCommandLine(Args({"--turn=5", "--frames=2", "--hidden", "t.gif"})).drawing.hidden);
    // Caught by hand and not with EXPECT_THROW, so that the message can be compared as well as the
    // type.
    try {
        ParseCommandLine(Args({"--hidden=yes", "o.png"}));
        ADD_FAILURE() << "no error";
    } catch (const UsageError &error) {
        EXPECT_STREQ(error.what(), "option --hidden takes no value");
    }
}

TEST(ParseCommandLine, BackColourColoursTheUndersideWithHiddenLines) {
    // Hidden lines alone leave the back colour unset. Being optional, it keeps "not given" apart
    // from every real colour, black and white included.
    EXPECT_EQ(ParseCommandLine(Args({"--hidden", "o.png"})).drawing.backColour, std::nullopt);
    for (const char *name : {"o.png", "o.svg", "o.gif"}) {
        SCOPED_TRACE(name);
        // The back colour comes before the --hidden it depends on and must still be accepted, so
        // the parser can check the pair only after it has read all the arguments. Checking at once
        // would refuse this order.
        const RenderOptions options =
            ParseCommandLine(Args({"--back-colour", "#1F77b4", "--hidden", name}));
        EXPECT_TRUE(options.drawing.hidden);
        // 0x1F is 31, 0x77 is 119 and 0xb4 is 180, capitals and small letters mixed. The outer
        // parentheses keep the macro from splitting its arguments at the commas inside the braces.
        EXPECT_EQ(options.drawing.backColour, (TRgb{31, 119, 180}));
    }
}

TEST(ParseCommandLine, QuietSilencesTheProgress) {
    EXPECT_FALSE(ParseCommandLine(Args({"--turn=5", "--frames=2", "t.gif"})).quiet);
    // The option stands between two others and takes no value, so --frames=2 after it is still
    // read as an option of its own.
    EXPECT_TRUE(ParseCommandLine(Args({"--turn=5", "--quiet", "--frames=2", "t.gif"})).quiet);
}

// A GIF frame holds any colours (up to 256 exactly): a background and colours by height fit.
TEST(ParseCommandLine, AGifTakesABackgroundAndColoursByHeight) {
    // The same option is refused for .svg and .pdf names in kFrameErrorRows; the rule depends on
    // the format, not on whether the picture can be animated.
    const RenderOptions background = ParseCommandLine(Args({"--background=#ffffcc", "o.gif"}));
    EXPECT_EQ(background.drawing.background, (TRgb{255, 255, 204}));
    const RenderOptions heights =
        ParseCommandLine(Args({"--colour=height", "--turn=5", "--frames=2", "t.gif"}));
    // Only the presence of a palette is checked here, together with a turn; which palette it is by
    // default is fixed in kFrameRows.
    EXPECT_TRUE(heights.drawing.heightColours.has_value());
}

TEST(ParseCommandLine, FitOnlyWhenAsked) {
    EXPECT_FALSE(ParseCommandLine(Args({"o.png"})).fit);
    // An angle may accompany --fit because it is no window limit; --y1 and --y2 may not, as
    // kFrameErrorRows shows.
    EXPECT_TRUE(ParseCommandLine(Args({"--fit", "--alfa=45", "o.png"})).fit);
}

TEST(ParseCommandLine, AxesOnlyWhenAsked) {
    EXPECT_FALSE(ParseCommandLine(Args({"o.png"})).drawing.axes);
    EXPECT_TRUE(ParseCommandLine(Args({"--axes", "o.png"})).drawing.axes);
    // Axes are accepted for standard output too. The lone "-" after the option is the output and
    // not an option without a name.
    EXPECT_TRUE(ParseCommandLine(Args({"--format=pdf", "--axes", "-"})).drawing.axes);
}

// The drawing settings a command line must give. A row states all four, so an option that disturbs
// a neighbouring setting is caught as well.
struct FrameRow {
    const char *why;
    std::vector<std::string_view> args;
    bool clipLines;
    // Stays red in the rows coloured by height: the palette is a separate setting and does not
    // overwrite the line colour.
    TRgb lineColour;
    TRgb background;
    // Empty when the lines share the one colour above, otherwise the palette that colours them by
    // height.
    std::optional<TPalette> heightColours;
};

// The line colour and background expected when no option sets them, shared by the rows so that
// those list only their differences in full.
constexpr TRgb kRed{255, 0, 0};
constexpr TRgb kWhiteRgb{255, 255, 255};

// clang-format off
const FrameRow kFrameRows[] = {
    {"none: the plain picture",         Args({"o.png"}),           false, kRed, kWhiteRgb, std::nullopt},
    {"cut lines",                       Args({"--clip", "o.png"}), true,  kRed, kWhiteRgb, std::nullopt},
    {"colours, either case and form",   Args({"--line-colour", "#000000", "--background=#FFFFcc", "o.ppm"}),
     false, {0, 0, 0}, {255, 255, 204}, std::nullopt},
    {"a line colour for a vector file", Args({"--line-colour=#00ff00", "--clip", "o.svg"}),
     true, {0, 255, 0}, kWhiteRgb, std::nullopt},
    {"a line colour for a GIF",         Args({"--line-colour=#102030", "o.gif"}),
     false, {0x10, 0x20, 0x30}, kWhiteRgb, std::nullopt},
    {"colour by height: viridis",       Args({"--colour", "height", "o.png"}),
     false, kRed, kWhiteRgb, TPalette::Viridis},
    {"the other palette, on a background", Args({"--palette=cividis", "--colour=height", "--background=#000000", "o.png"}),
     false, kRed, {0, 0, 0}, TPalette::Cividis},
};

// clang-format on

TEST(ParseCommandLine, ReadsTheDrawingOptions) {
    for (const FrameRow &row : kFrameRows) {
        SCOPED_TRACE(row.why);
        // Copies the drawing part out of the temporary options, so it stays valid after the full
        // set is gone at the end of the statement. A reference to something inside a parsed result
        // would need more care.
        const TFrameOptions frame = ParseCommandLine(row.args).drawing;
        EXPECT_EQ(frame.clipLines, row.clipLines);
        EXPECT_EQ(frame.lineColour, row.lineColour);
        EXPECT_EQ(frame.background, row.background);
        // --colour=height without --palette must give Viridis. In the last row --palette comes
        // before the --colour it needs, so that pair, too, can be judged only once the whole line
        // has been read.
        EXPECT_EQ(frame.heightColours, row.heightColours);
    }
}

} // namespace
