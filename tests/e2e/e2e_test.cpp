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
// curve. Each xdotool chain ends with a round trip (getmouselocation), so its events are made
// before anything the test sends next.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "Draw3D.h"
#include "Parameters.h"
#include "Sweep.h"
#include "fault.h"
#include "x_session.h"

namespace {

using namespace e2e;

constexpr int kImageWidth = 750;
constexpr int kImageHeight = 500;
constexpr const char *kPanelName = "^Control Panel$";
constexpr const char *kViewName = "^Center Projection of z=f";
constexpr const char *kMessageBoxName = "^surface3d$";

struct Control {
    int left, top, width, height; // in the control panel's client area
};

constexpr Control kStart{293, 85, 39, 20};
constexpr Control kExit{338, 85, 40, 20};
constexpr Control kEditX1{176, 33, 39, 21};
constexpr Control kEditAlfa{104, 33, 40, 21};
constexpr Control kEditD{104, 85, 40, 21};

// What one press of Start draws for the given texts, headless: the picture, as it stands at the
// fault if one ends the run.
struct Drawn {
    tk::Bitmap picture;
    bool faulted = false;
};

Drawn Draw(const TParameterTexts &texts) {
    TDraw3D view;
    view.SetClientWidth(kImageWidth);
    view.SetClientHeight(kImageHeight);
    view.SetImageSize(kImageWidth, kImageHeight);
    view.ClearImage(255, 255, 255);
    Drawn drawn;
    try {
        RunDrawing(texts, view, {});
    } catch (const FloatFault &) {
        drawn.faulted = true;
    }
    drawn.picture = view.Image->GetPicture().GetBitmap();
    return drawn;
}

// The engine's picture for texts that draw without a fault.
tk::Bitmap Expected(const TParameterTexts &texts) {
    Drawn drawn = Draw(texts);
    EXPECT_FALSE(drawn.faulted) << "these texts fault";
    return drawn.picture;
}

bool IsRed(const std::uint8_t *rgb) { return rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 0; }

bool IsBitmapRed(const tk::Bitmap &bitmap, int col, int row) {
    const std::uint8_t *bgr = bitmap.ConstScanLine(row) + 3 * col;
    return bgr[0] == 0 && bgr[1] == 0 && bgr[2] == 255;
}

// How many of the bitmap's visible pixels the window shows differently. The image control sits
// one pixel inside the panel's bevel: window pixel (c + 1, r + 1) shows bitmap pixel (c, r), and
// the bitmap's last column and row fall outside the window.
long DifferingPixels(const Image &window, const tk::Bitmap &bitmap) {
    if (window.width != kImageWidth || window.height != kImageHeight) {
        return -1;
    }
    long differing = 0;
    for (int row = 0; row + 1 < kImageHeight; ++row) {
        const std::uint8_t *bgr = bitmap.ConstScanLine(row);
        for (int col = 0; col + 1 < kImageWidth; ++col) {
            const std::uint8_t *rgb = window.At(col + 1, row + 1);
            const std::uint8_t *p = bgr + 3 * col;
            differing += rgb[0] != p[2] || rgb[1] != p[1] || rgb[2] != p[0];
        }
    }
    return differing;
}

TParameterTexts Texts(TParameter field, const char *text) {
    TParameterTexts texts = kDefaultParameterTexts;
    texts[static_cast<std::size_t>(field)] = text;
    return texts;
}

class RealProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
        program_.emplace(std::vector<std::string>{SURFACE3D_PROGRAM}, false,
                         std::vector<std::string>{"QT_QPA_PLATFORM"});
        // Both windows shown, or the program ended before showing them (said at once, with its
        // wait status, rather than after the whole wait).
        std::vector<std::string> panel;
        std::vector<std::string> view;
        std::optional<int> ended;
        WaitUntil(
            [&] {
                ended = program_->Wait(0ms);
                panel = VisibleWindows(kPanelName);
                view = VisibleWindows(kViewName);
                return ended || (panel.size() == 1 && view.size() == 1);
            },
            20s);
        ASSERT_FALSE(ended) << "the program ended at start-up, wait status " << *ended;
        ASSERT_TRUE(panel.size() == 1 && view.size() == 1)
            << "the program's windows did not appear";
        panel_ = panel.front();
        view_ = view.front();
    }

    // xdotool commands that put the pointer on a control of the panel and click it.
    std::vector<std::string> ClickOn(Control c) const {
        return {"mousemove",
                "--window",
                panel_,
                std::to_string(c.left + c.width / 2),
                std::to_string(c.top + c.height / 2),
                "click",
                "1"};
    }

    // Runs one xdotool chain; the closing round trip makes sure the server has made its events.
    void Xdotool(std::vector<std::vector<std::string>> steps) const {
        std::vector<std::string> argv{"xdotool"};
        for (auto &step : steps) {
            argv.insert(argv.end(), step.begin(), step.end());
        }
        argv.push_back("getmouselocation");
        ASSERT_TRUE(RunCommand(argv)) << "xdotool failed";
    }

    // Selects the edit's text and types over it, one key per character (xdotool's type would
    // take the rest of the chain for text).
    void Type(Control edit, const std::string &text) const {
        std::vector<std::string> keys{"key", "ctrl+a"};
        for (const char c : text) {
            keys.push_back(KeyOf(c));
        }
        Xdotool({ClickOn(edit), keys});
    }

    static std::string KeyOf(char c) {
        switch (c) {
        case '-':
            return "minus";
        case ',':
            return "comma";
        case '.':
            return "period";
        default:
            return std::string(1, c); // digits and letters are their own key names
        }
    }

    // Waits until the view window shows `expected`; on failure keeps the last screenshot.
    void ExpectViewShows(const tk::Bitmap &expected, const std::string &what) const {
        long differing = -1;
        std::optional<Image> shot;
        WaitUntil(
            [&] {
                shot = Screenshot(view_);
                differing = shot ? DifferingPixels(*shot, expected) : -1;
                return differing == 0;
            },
            30s);
        if (differing != 0 && shot) {
            SavePpm(*shot, ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                               std::string(".ppm"));
        }
        EXPECT_EQ(differing, 0) << what << ": pixels differing from the engine's bitmap";
    }

    // Expects the program to end by itself with exit code 0.
    void ExpectEndsWithCodeZero() {
        const auto status = program_->Wait(30s);
        ASSERT_TRUE(status) << "the program did not end";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    }

    XServer server_;
    std::optional<Child> program_;
    std::string panel_;
    std::string view_;
};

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

TEST_F(RealProgram, MalformedTextShowsItsMessageAndKeepsThePicture) {
    const tk::Bitmap picture = Expected(kDefaultParameterTexts);
    Xdotool({ClickOn(kStart)});
    ExpectViewShows(picture, "after the first Start");

    Type(kEditX1, "-3,8");
    Xdotool({ClickOn(kStart)});
    const auto box = WaitForWindow(kMessageBoxName);
    ASSERT_TRUE(box) << "no message box";

    // The same box drawn by Qt with the expected text.
    Child reference({REFERENCE_MESSAGE_BOX, "\"-3,8\" is not a valid number"});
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
    Child watcher({X_WINDOW_TOOL, "last-picture", view_, "close_last.ppm", "60"}, true);
    ASSERT_EQ(watcher.ReadLine(20s), "watching");

    program_->Signal(SIGSTOP);
    Xdotool({ClickOn(kStart)});
    ASSERT_TRUE(RunCommand({X_WINDOW_TOOL, "close", view_}));
    program_->Signal(SIGCONT);
    ExpectEndsWithCodeZero();

    ASSERT_EQ(watcher.Wait(20s), 0);
    const auto last = ReadPpmFile("close_last.ppm");
    ASSERT_TRUE(last);
    EXPECT_EQ(DifferingPixels(*last, Expected(kDefaultParameterTexts)), 0)
        << "the program ended before the run had drawn the whole picture";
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
