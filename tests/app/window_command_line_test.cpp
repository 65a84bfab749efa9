// surface3d's command line, read before any display is needed: --help and --version print and
// end, Qt's -display names the display the program then checks, and anything else is a usage
// error with exit code 2. The program runs with no display named at all.

#include <gtest/gtest.h>

#include "../render/render_fixture.h"

namespace {

using namespace render_test;

// One run of the program: what it is given and what it must leave behind.
struct CommandLineRow {
    const char *why;
    std::vector<std::string> args;
    // Also decides how err is compared: with 2, kSeeHelp is added to the row's text first.
    int exitCode;
    // Compared with starts_with, so the help text may change after "Usage: ". An empty string
    // accepts any output.
    const char *out; // the beginning of standard output
    // For exit code 2 without the closing hint and line end, which the test adds; for other codes
    // exactly as printed, with its own line end.
    const char *err; // all of standard error
};

// Ends every usage error in the table, line break included, so those rows leave both out.
constexpr const char *kSeeHelp = " (see surface3d --help)\n";

// The last row expects 1 and not 2: the command line itself is in order, but the display it names
// does not answer. Its message speaks of DISPLAY although the name came from -display.
const CommandLineRow kCommandLineRows[] = {
    {"--help",                                  {"--help"},    0, "Usage: ",                           ""                                 },
    {"-h",                                      {"-h"},        0, "Usage: ",                           ""                                 },
    {"--version",                               {"--version"}, 0, "surface3d " SURFACE3D_VERSION "\n", ""                                 },
    {"--version with an argument",
     {"--version", "extra"},
     2,                                                           "",
     "surface3d: option --version stands alone"                                                                                           },
    {"--help with another option",
     {"--help", "--version"},
     2,                                                           "",
     "surface3d: option --help stands alone"                                                                                              },
    {"an unknown option",                       {"--bogus"},   2, "",                                  "surface3d: Unknown option 'bogus'"},
    {"a file",
     {"picture.png"},
     2,                                                           "",
     "surface3d: surface3d reads no file or other argument, not \"picture.png\""                                                          },
    {"Qt's -platform without its value",
     {"-platform"},
     2,                                                           "",
     "surface3d: Missing value after '-platform'"                                                                                         },
    {"Qt's -display names the display checked",
     {"-display", ":99999"},
     1,                                                           "",
     "surface3d: cannot connect to the X display \":99999\" that DISPLAY names: no X server "
     "answers there, or it refuses this user.\n"                                                                                          },
};

TEST(WindowCommandLine, HelpAndVersionNeedNoDisplayAndMistakesAreUsageErrors) {
    for (const CommandLineRow &row : kCommandLineRows) {
        SCOPED_TRACE(row.why);
        // env removes the three variables for the program alone, so the rows give the same result
        // from a desktop session as from a machine without one. Each -u takes the name that
        // follows it, and the first word after these pairs is the command to run.
        std::vector<std::string> argv{"env",
                                      "-u",
                                      "DISPLAY",
                                      "-u",
                                      "WAYLAND_DISPLAY",
                                      "-u",
                                      "QT_QPA_PLATFORM",
                                      SURFACE3D_PROGRAM_PATH};
        // The row's arguments must come after the program's path; before it, --help would be taken
        // by env as its own option.
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        const Outcome outcome = RunCommand(argv);
        EXPECT_EQ(outcome.exitCode, row.exitCode);
        EXPECT_TRUE(outcome.out.starts_with(row.out)) << outcome.out;
        // For --bogus this expects "surface3d: Unknown option 'bogus' (see surface3d --help)" and
        // a line end. The comparison is for equality, so any further warning on standard error
        // fails the row.
        EXPECT_EQ(outcome.err, row.exitCode == 2 ? row.err + std::string(kSeeHelp) : row.err);
    }
    // The table checks only how the help begins, so it is fetched once more, without env in front,
    // to look for options further down.
    const Outcome help = RunCommand({SURFACE3D_PROGRAM_PATH, "--help"});
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    // Searched for without the leading dash, so the help may write the option with one or two.
    EXPECT_NE(help.out.find("platform <name>"), std::string::npos);
    EXPECT_NE(help.out.find("display <name>"), std::string::npos);
}

} // namespace
