// Gestures, saving and copying in the real program under its own Xvfb, driven with xdotool.
// Each picture on screen is compared with what surface3d-render writes for the texts the
// gesture should have left in the fields, so a match also shows the texts; Start pressed
// afterwards must show the same pixels again.
//
// The program is started as every end-to-end test starts it, with its platform and display set,
// so the tests do not depend on the caller's environment.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "WindowSteps.h"
#include "png_reader.h"
#include "program_fixture.h"
#include "scratch_folder.h"
#include "x_session.h"

namespace {

using namespace e2e;

constexpr const char *kSaveDialogName = "^Save Picture As$";

// The renderer's options for a picture: the default texts with some changed.
using Options = std::vector<std::string>;

std::string ReadFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture read from a file (R, G, B) as the view's 24-bit bitmap (B, G, R) holds it.
tk::Bitmap BitmapOf(const Image &image) {
    tk::Bitmap bitmap;
    bitmap.SetPixelFormat(tk::PixelFormat::Bits24);
    bitmap.SetWidth(image.width);
    bitmap.SetHeight(image.height);
    for (int row = 0; row < image.height; ++row) {
        std::uint8_t *bgr = bitmap.ScanLine(row);
        for (int col = 0; col < image.width; ++col) {
            const std::uint8_t *rgb = image.At(col, row);
            bgr[3 * col] = rgb[2];
            bgr[3 * col + 1] = rgb[1];
            bgr[3 * col + 2] = rgb[0];
        }
    }
    return bitmap;
}

// The width and height of the red pixels' bounding box.
std::pair<int, int> RedExtent(const Image &image) {
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int row = 0; row < image.height; ++row) {
        for (int col = 0; col < image.width; ++col) {
            if (IsRed(image.At(col, row))) {
                left = std::min(left, col);
                right = std::max(right, col);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    }
    return {right - left + 1, bottom - top + 1};
}

// Run bare on the X server, and under a real window manager (openbox), which decorates,
// places and focuses the windows itself.
class Gestures : public ProgramTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
        if (GetParam()) {
            ASSERT_TRUE(StartOpenbox()) << "openbox did not start";
        }
        StartProgram();
    }

    std::vector<std::string> OnView(int x, int y) const {
        return {"mousemove", "--window", view_, std::to_string(x), std::to_string(y)};
    }

    // A drag with the left button in the view from (x, y) through each offset, in one motion
    // each, `pause` seconds apart.
    void Drag(int x, int y, const std::vector<std::pair<int, int>> &offsets,
              const char *pause = "0") const {
        std::vector<std::vector<std::string>> steps{
            OnView(x, y), {"mousedown", "1"}
        };
        for (const auto &[dx, dy] : offsets) {
            steps.push_back(OnView(x + dx, y + dy));
            steps.push_back({"sleep", pause});
        }
        steps.push_back({"mouseup", "1"});
        Xdotool(steps);
    }

    // The picture surface3d-render writes for the default texts with `options` changed.
    Image Rendered(const Options &options) const {
        Options argv{SURFACE3D_RENDER};
        argv.insert(argv.end(), options.begin(), options.end());
        const std::string path = (folder_ / "rendered.ppm").string();
        argv.push_back(path);
        EXPECT_TRUE(RunCommand(argv)) << "the renderer failed";
        const auto image = ReadPpmFile(path);
        return image ? *image : Image{};
    }

    // After a gesture that left the texts of `options`: the view shows the renderer's picture
    // for them, and Start draws it again.
    void ExpectGestureAndStartShow(const Options &options, const std::string &what) const {
        const tk::Bitmap picture = BitmapOf(Rendered(options));
        ExpectViewShows(picture, what);
        Xdotool({ClickOn(kStart)});
        ExpectViewShows(picture, what + ", then Start");
    }

    // Opens the view's menu from the keyboard and waits until it is shown: Qt's popup menu is
    // the one viewable window with an empty name, and it takes the keyboard as it is shown.
    void OpenMenu() const {
        Xdotool({
            {"windowfocus", "--sync", view_, "key", "Menu"}
        });
        ASSERT_TRUE(WaitUntil([] { return VisibleWindows("^$").size() == 1; }, 20s))
            << "the menu did not open";
    }

    ScratchFolder folder_;
};

TEST_P(Gestures, ADragTurnsTheSurfaceAndStartRepeatsIt) {
    Drag(300, 200,
         {
             {40, 10}
    }); // 40 pixels right, 10 down: 30 - 20 and 30 + 5 degrees
    ExpectGestureAndStartShow({"--alfa=10", "--beta=35"}, "after the drag");
}

TEST_P(Gestures, ACtrlWheelNotchMovesTheEyeCloser) {
    Xdotool({
        OnView(300, 200),
        {"keydown", "ctrl"},
        {"click",   "4"   },
        {"keyup",   "ctrl"}
    }); // one notch away from the user
    ExpectGestureAndStartShow({"--dist=6.36"}, "after the notch");
}

// Three notches towards the user zoom out about the pointer: window pixel (300, 200) shows
// bitmap pixel (299, 199), the point that stays.
TEST_P(Gestures, TheWheelZoomsOutAboutThePointer) {
    Xdotool({ClickOn(kStart)});
    const Image before = Rendered({});
    ExpectViewShows(BitmapOf(before), "after Start");
    Xdotool({
        OnView(300, 200), {"click", "--repeat", "3", "--delay", "50", "5"}
    });
    const std::optional<TWindowTexts> window =
        Zoomed({"-3.8", "3.2", "-3", "1.67"}, 299.5 / kImageWidth, 199.5 / kImageHeight, -3, {});
    ASSERT_TRUE(window);
    const Options options{"--x1=" + window->x1, "--x2=" + window->x2, "--y1=" + window->y1,
                          "--y2=" + window->y2};
    const Image after = Rendered(options);
    EXPECT_LT(RedExtent(after).first * 3, RedExtent(before).first * 2) << "not smaller";
    ExpectGestureAndStartShow(options, "after three notches out");
}

// A drag with the middle button moves the picture with the pointer; Ctrl+Z brings the picture
// before it back, pixel for pixel.
TEST_P(Gestures, AMiddleDragMovesThePictureAndCtrlZUndoesIt) {
    Xdotool({ClickOn(kStart)});
    const Image before = Rendered({});
    ExpectViewShows(BitmapOf(before), "after Start");
    Xdotool({
        OnView(300, 200), {"mousedown", "2"},
          OnView(340, 230), {"mouseup",   "2"}
    });
    // 40 pixels of 7/750 and 30 of 4.67/500, to four decimals.
    const Options moved{"--x1=-4.1733", "--x2=2.8267", "--y1=-2.7198", "--y2=1.95"};
    const Image after = Rendered(moved);
    int inside = 0;
    int shifted = 0;
    for (int row = 0; row + 30 < kImageHeight; ++row) {
        for (int col = 0; col + 40 < kImageWidth; ++col) {
            if (IsRed(before.At(col, row))) {
                ++inside;
                shifted += IsRed(after.At(col + 40, row + 30)) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(shifted, inside * 95 / 100) << "the red pixels moved by the drag";
    ExpectViewShows(BitmapOf(after), "after the drag");
    Xdotool({
        {"windowfocus", "--sync", view_, "key", "ctrl+z"}
    });
    ExpectViewShows(BitmapOf(before), "after Ctrl+Z");
}

TEST_P(Gestures, HomeRestoresTheDefaultPicture) {
    Drag(300, 200,
         {
             {-30, -50}
    });
    ExpectViewShows(BitmapOf(Rendered({"--alfa=45", "--beta=5"})), "after the drag");
    Xdotool({
        {"windowfocus", "--sync", view_, "key", "Home"}
    });
    ExpectGestureAndStartShow({}, "after Home");
}

// H in the view removes the hidden lines at once: the picture is surface3d-render --hidden's, and
// Start draws it again; H once more gives the plain picture back.
TEST_P(Gestures, HRemovesTheHiddenLinesAndHAgainBringsThemBack) {
    Xdotool({ClickOn(kStart)});
    ExpectViewShows(BitmapOf(Rendered({})), "after Start");
    Xdotool({
        {"windowfocus", "--sync", view_, "key", "h"}
    });
    ExpectGestureAndStartShow({"--hidden"}, "after H");
    Xdotool({
        {"windowfocus", "--sync", view_, "key", "h"}
    });
    ExpectGestureAndStartShow({}, "after H again");
}

// Hidden lines (H), the box (A) and the menu's Colour by Height together: the picture is
// surface3d-render's with --hidden --axes --colour height, labels and colour bar included, and
// Start draws it again.
TEST_P(Gestures, HiddenLinesAxesAndColourByHeightTogether) {
    Xdotool({ClickOn(kStart)});
    ExpectViewShows(BitmapOf(Rendered({})), "after Start");
    Xdotool({
        {"windowfocus", "--sync", view_, "key", "h"},
        {"windowfocus", "--sync", view_, "key", "a"}
    });
    ExpectViewShows(BitmapOf(Rendered({"--hidden", "--axes"})), "after H and A");
    OpenMenu();
    Xdotool({
        {"key", "c"}
    });
    ExpectGestureAndStartShow({"--hidden", "--axes", "--colour=height"}, "with Colour by Height");
}

// B in the view, with hidden lines on, draws the underside in blue at once: the picture is
// surface3d-render --hidden --back-colour #1f77b4's, and Start draws it again; B once more gives
// the hidden-line picture back. Without hidden lines B does nothing.
TEST_P(Gestures, BDrawsTheUndersideInBlueWhileHiddenLinesAreOn) {
    Type(kEditBeta, "-25");
    Xdotool({ClickOn(kStart)});
    ExpectViewShows(BitmapOf(Rendered({"--beta=-25"})), "after Start");
    Xdotool({
        {"windowfocus", "--sync", view_, "key", "b", "key", "h"}
    });
    ExpectGestureAndStartShow({"--beta=-25", "--hidden"}, "after B, then H");
    Xdotool({
        {"windowfocus", "--sync", view_, "key", "b"}
    });
    ExpectGestureAndStartShow({"--beta=-25", "--hidden", "--back-colour=#1f77b4"}, "after B");
    Xdotool({
        {"windowfocus", "--sync", view_, "key", "b"}
    });
    ExpectGestureAndStartShow({"--beta=-25", "--hidden"}, "after B again");
}

TEST_P(Gestures, ADragDuringARunChangesNothing) {
    program_->Signal(SIGSTOP);
    Xdotool({
        ClickOn(kStart), OnView(300, 200), {"mousedown", "1"},
           OnView(360, 260), {"mouseup",   "1"}
    });
    program_->Signal(SIGCONT);
    ExpectGestureAndStartShow({}, "after the run");
}

TEST_P(Gestures, AMalformedFieldGivesOneMessageAndNoTurn) {
    Type(kEditX1, "-3,8");
    Drag(300, 200,
         {
             {20, 0},
             {40, 0}
    });
    ASSERT_TRUE(WaitForWindow(kMessageBoxName)) << "no message box";
    EXPECT_EQ(VisibleWindows(kMessageBoxName).size(), 1u);
    Xdotool({
        {"key", "Return"}
    });
    EXPECT_TRUE(WaitUntil([&] { return VisibleWindows(kMessageBoxName).empty(); }, 20s));
    EXPECT_FALSE(WaitUntil([&] { return !VisibleWindows(kMessageBoxName).empty(); }, 1s))
        << "a second message";

    Type(kEditX1, "-3.8");
    Xdotool({ClickOn(kStart)});
    ExpectViewShows(BitmapOf(Rendered({})), "the angles did not change");
}

// Horizontal angle exactly 90 with vertical angle 30 faults; the drag's step onto it draws
// 89.99, and the next one goes on from 90, taking the hundredth back.
TEST_P(Gestures, ADragAcrossAFaultingAngleShowsNoMessage) {
    const auto faulting =
        RunCommand({SURFACE3D_RENDER, "--alfa=90", (folder_ / "fault.ppm").string()});
    ASSERT_FALSE(faulting) << "the renderer no longer faults at 90";
    Type(kEditAlfa, "91");
    Xdotool({ClickOn(kStart)});
    ExpectViewShows(BitmapOf(Rendered({"--alfa=91"})), "at 91");

    Drag(300, 200,
         {
             {2, 0},
             {4, 0}
    },
         "0.5");
    ExpectGestureAndStartShow({"--alfa=89"}, "after the drag");
    EXPECT_TRUE(VisibleWindows(kMessageBoxName).empty()) << "a message during the drag";
}

TEST_P(Gestures, CtrlSWritesTheRenderersBytes) {
    Drag(300, 200,
         {
             {-20, 20}
    });
    ExpectViewShows(BitmapOf(Rendered({"--alfa=40", "--beta=40"})), "after the drag");
    Xdotool({
        {"windowfocus", "--sync", panel_, "key", "ctrl+s"}
    });
    const auto dialog = WaitForWindow(kSaveDialogName);
    ASSERT_TRUE(dialog) << "no save dialog";
    const std::string saved = (folder_ / "saved.png").string();
    Xdotool({
        {"windowfocus", "--sync", *dialog, "key", "ctrl+a"},
        KeysOf(saved)
    });
    Xdotool({
        {"key", "Return"}
    });
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(kSaveDialogName).empty(); }, 20s));

    const std::string rendered = (folder_ / "rendered.png").string();
    ASSERT_TRUE(RunCommand({SURFACE3D_RENDER, "--alfa=40", "--beta=40", rendered}));
    const std::string bytes = ReadFile(saved);
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == ReadFile(rendered)) << "the saved file is not the renderer's";
}

// Ctrl+S pressed in a field of the panel, the dialog cancelled: the panel has the input focus
// again (not the view, the dialog's parent), and what is typed next goes into that field.
TEST_P(Gestures, CancellingCtrlSInAFieldLetsTypingGoOnThere) {
    Type(kEditAlfa, "4");
    Xdotool({
        {"key", "ctrl+s"}
    });
    const auto dialog = WaitForWindow(kSaveDialogName);
    ASSERT_TRUE(dialog) << "no save dialog";
    Xdotool({
        {"windowfocus", "--sync", *dialog, "key", "Escape"}
    });
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(kSaveDialogName).empty(); }, 20s));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return RunCommand({"xdotool", "getwindowfocus"}).value_or("") == panel_ + "\n";
        },
        20s))
        << "the panel did not get the focus back";
    Xdotool({
        KeysOf("0"), {"key", "Return"}
    });
    ExpectViewShows(BitmapOf(Rendered({"--alfa=40"})), "the field typed on, then Return");
}

TEST_P(Gestures, CtrlCPutsThePictureOnTheClipboardAndCopiesTextInAField) {
    Xdotool({ClickOn(kStart)});
    const Image picture = Rendered({});
    ExpectViewShows(BitmapOf(picture), "after Start");
    Xdotool({
        {"windowfocus", "--sync", view_, "key", "ctrl+c"}
    });
    std::optional<png_reader::RgbPicture> copied;
    WaitUntil(
        [&] {
            const auto png =
                RunCommand({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"});
            copied = png ? png_reader::Read(*png) : std::nullopt;
            return copied.has_value();
        },
        10s);
    ASSERT_TRUE(copied) << "no PNG image on the clipboard";
    EXPECT_EQ(copied->width, kImageWidth);
    EXPECT_EQ(copied->height, kImageHeight);
    EXPECT_TRUE(copied->rgb == picture.rgb) << "the clipboard holds another picture";

    Xdotool({
        ClickOn(kEditAlfa), {"key", "ctrl+a", "key", "ctrl+c"}
    });
    EXPECT_TRUE(WaitUntil(
        [&] {
            return RunCommand({"xclip", "-selection", "clipboard", "-o"}) ==
                   std::optional<std::string>("30");
        },
        10s))
        << "Ctrl+C in a field copies its text";
}

TEST_P(Gestures, TheFunctionDialogDrawsATypedFormula) {
    // The view's menu from the keyboard, its Function... entry by its mnemonic, once the menu
    // is shown: in the view F fits the window.
    OpenMenu();
    Xdotool({
        {"key", "f"}
    });
    const auto dialog = WaitForWindow("^Function$");
    ASSERT_TRUE(dialog);
    Xdotool({
        {"windowfocus", "--sync", *dialog, "key", "ctrl+a"},
        KeysOf("x^2-y^2"), {"key",        "Return"       }
    });
    ASSERT_TRUE(WaitForWindow("^Center Projection of z=x\\^2-y\\^2$")) << "the caption";
    ExpectGestureAndStartShow({"--function", "x^2-y^2"}, "the typed formula");
}

INSTANTIATE_TEST_SUITE_P(, Gestures, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &instance) {
                             return instance.param ? "Openbox" : "NoWindowManager";
                         });

} // namespace
