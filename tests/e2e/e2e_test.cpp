// The real program under its own Xvfb, driven as a person drives it: xdotool moves the pointer,
// clicks and types; ImageMagick's import takes the pictures; x_window_tool closes the view window
// as a window manager would and keeps its last picture after the program has ended. The pictures
// are compared pixel by pixel with the engine's bitmap, drawn in this process by the same run
// headless.
//
// "During a run": a run takes a fraction of a second, too short to hit from outside by timing.
// The tests stop the program (SIGSTOP), queue the clicks and messages, and let it go on
// (SIGCONT). The X server hands the program its events in the order they were made, so Start's
// handler is running when it reads the next ones: at the message processing after its first
// curve. Each xdotool chain ends with a round trip (getdisplaygeometry), so its events are made
// before anything the test sends next.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace {

using namespace e2e;

// On a bare X server: no window manager, so a window's client area and outer corner are one.
using RealProgram = ProgramTest;

TEST_F(RealProgram, WindowsStartAtTheirPlacesWithAWhitePicture) {
    const auto panel = GeometryOf(panel_);
    const auto view = GeometryOf(view_);
    ASSERT_TRUE(panel && view);
    EXPECT_EQ(panel->x, 21);
    EXPECT_EQ(panel->y, 1);
    EXPECT_EQ(panel->width, 402);
    EXPECT_EQ(panel->height, 165);
    EXPECT_EQ(view->x, 20);
    EXPECT_EQ(view->y, 165);
    EXPECT_EQ(view->width, kImageWidth);
    EXPECT_EQ(view->height, kImageHeight);

    tk::Bitmap white;
    white.SetPixelFormat(tk::PixelFormat::Bits24);
    white.SetWidth(kImageWidth);
    white.SetHeight(kImageHeight);
    for (int row = 0; row < kImageHeight; ++row) {
        std::fill_n(white.ScanLine(row), 3 * kImageWidth, std::uint8_t{255});
    }
    ExpectViewShows(white, "start-up");
}

TEST_F(RealProgram, StartDrawsTheDefaultPicture) {
    Xdotool({ClickOn(kStart)});
    ExpectViewShows(Expected(kDefaultParameterTexts), "after Start");
}

// Qt's own options on the command line, with no display or platform in the environment: the
// windows go where they say.
class QtOptions : public ProgramTest {
  protected:
    void SetUp() override {}
};

TEST_F(QtOptions, PlatformAndDisplayOnTheCommandLineChooseWhereTheWindowsGo) {
    std::string display(1, ':'); // built up: GCC 12 warns wrongly about ":" + ...
    display += std::to_string(server_.Display());
    StartProgram({"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"},
                 {"-platform", "xcb", "-display", display});
    Xdotool({ClickOn(kStart)});
    ExpectViewShows(Expected(kDefaultParameterTexts), "after Start");
}

TEST_F(RealProgram, MalformedTextShowsItsMessageAndKeepsThePicture) {
    const tk::Bitmap picture = Expected(kDefaultParameterTexts);
    Xdotool({ClickOn(kStart)});
    ExpectViewShows(picture, "after the first Start");

    Type(kEditX1, "-3,8");
    Xdotool({ClickOn(kStart)});
    const auto box = WaitForWindow(kMessageBoxName);
    ASSERT_TRUE(box) << "no message box";

    // The same box drawn by Qt with the expected text.
    Child reference({REFERENCE_MESSAGE_BOX, "\"-3,8\" is not a valid number"}, false,
                    QtProgramEnvironment(server_.Display()));
    std::string referenceBox;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const std::string &w : VisibleWindows(kMessageBoxName)) {
                referenceBox = w != *box ? w : referenceBox;
            }
            return !referenceBox.empty();
        },
        20s));
    const auto shown = Screenshot(*box);
    const auto wanted = Screenshot(referenceBox);
    ASSERT_TRUE(shown && wanted);
    EXPECT_EQ(shown->width, wanted->width);
    EXPECT_EQ(shown->height, wanted->height);
    EXPECT_TRUE(shown->rgb == wanted->rgb) << "the box does not say what the reference says";
    if (shown->rgb != wanted->rgb) {
        SavePpm(*shown, "message_box.ppm");
        SavePpm(*wanted, "reference_box.ppm");
    }

    Xdotool({
        {"windowfocus", "--sync", *box, "key", "Return"}
    });
    EXPECT_TRUE(WaitUntil([&] { return VisibleWindows(kMessageBoxName).size() == 1; }, 20s))
        << "the message box did not close";
    reference.Signal(SIGKILL);
    ExpectViewShows(picture, "after the message");
}

// The eye 0.5 from the origin, inside the mesh: points near its plane map to pixels beyond the
// 32-bit range, an invalid operation after thousands of pixels were drawn. All of them are shown
// once the message is answered, not only those of the curves finished before the fault or under
// the message box.
TEST_F(RealProgram, AFaultDuringARunLeavesWhatWasDrawnShown) {
    const Drawn drawn = Draw(Texts(TParameter::EditD, "0.5"));
    ASSERT_TRUE(drawn.faulted) << "these texts no longer fault during the run";

    Type(kEditD, "0.5");
    Xdotool({ClickOn(kStart)});
    const auto box = WaitForWindow(kMessageBoxName);
    ASSERT_TRUE(box) << "no message box";
    Xdotool({
        {"windowfocus", "--sync", *box, "key", "Return"}
    });
    EXPECT_TRUE(WaitUntil([&] { return VisibleWindows(kMessageBoxName).empty(); }, 20s))
        << "the message box did not close";
    ExpectViewShows(drawn.picture, "after the fault's message");
}

TEST_F(RealProgram, ExitDuringARunEndsTheProgramAtOnce) {
    Child watcher({X_WINDOW_TOOL, "last-picture", view_, "exit_last.ppm", "60"}, true);
    ASSERT_EQ(watcher.ReadLine(20s), "watching");

    program_->Signal(SIGSTOP);
    Xdotool({ClickOn(kStart), ClickOn(kExit)});
    program_->Signal(SIGCONT);
    ExpectEndsWithCodeZero();

    ASSERT_EQ(watcher.Wait(20s), 0);
    const auto last = ReadPpmFile("exit_last.ppm");
    ASSERT_TRUE(last);
    // The run was cut short: what is on screen is part of the picture, far from all of it.
    const tk::Bitmap picture = Expected(kDefaultParameterTexts);
    long shown = 0, drawn = 0, stray = 0;
    for (int row = 0; row + 1 < kImageHeight; ++row) {
        for (int col = 0; col + 1 < kImageWidth; ++col) {
            const bool red = IsRed(last->At(col + 1, row + 1));
            const bool expectedRed = IsBitmapRed(picture, col, row);
            shown += red;
            drawn += expectedRed;
            stray += red && !expectedRed;
        }
    }
    EXPECT_EQ(stray, 0);
    EXPECT_LT(shown, drawn / 2) << "the run went on after Exit";
}

TEST_F(RealProgram, ClosingTheViewDuringARunLetsItFinishThenEnds) {
    ExpectClosingDuringARunLetsItFinish({X_WINDOW_TOOL, "close", view_});
}

TEST_F(RealProgram, StartPressedFiveTimesDuringARunEndsWithTheRightPicture) {
    program_->Signal(SIGSTOP);
    std::vector<std::vector<std::string>> clicks{ClickOn(kStart)};
    for (int i = 0; i < 5; ++i) {
        clicks.push_back({"click", "1"});
    }
    Xdotool(clicks);
    program_->Signal(SIGCONT);
    ExpectViewShows(Expected(kDefaultParameterTexts), "after six presses of Start");

    // Still responsive: a new angle draws its own picture, and Exit ends the program.
    Type(kEditAlfa, "60");
    Xdotool({ClickOn(kStart)});
    ExpectViewShows(Expected(Texts(TParameter::EditAlfa, "60")), "after Start with angle 60");
    Xdotool({ClickOn(kExit)});
    ExpectEndsWithCodeZero();
}

} // namespace
