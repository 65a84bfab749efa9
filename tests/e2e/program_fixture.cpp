/*
 * Draws the reference picture in the test's own process, runs the real program on a private X
 * server, and compares a screenshot of its view with that picture. StartProgram has to succeed
 * first, because it fills program_, panel_ and view_, which the clicking, typing and waiting
 * helpers then use. Input goes out as one xdotool chain per call, and results are polled for with
 * a time limit, since the program draws in its own time.
 */
#include "program_fixture.h"

#include <sys/wait.h>

#include <algorithm>

#include "Draw3D.h"
#include "Sweep.h"
#include "fault.h"

namespace e2e {

Drawn Draw(const TParameterTexts &texts) {
    TDraw3D view;
    TFunctionLimits limits;
    PrepareView(view);
    Drawn drawn;
    try {
        // A fault leaves through the exception, past the rest of the run, so view.Image keeps what
        // was drawn until then and is taken below in both cases.
        RunDrawing(texts, view, limits, {});
    } catch (const FloatFault &) {
        drawn.faulted = true;
    }
    drawn.picture = view.Image;
    return drawn;
}

tk::Bitmap Expected(const TParameterTexts &texts) {
    Drawn drawn = Draw(texts);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value:
    // after a fault the test is marked failed but goes on with the partial picture.
    EXPECT_FALSE(drawn.faulted) << "these texts fault";
    return drawn.picture;
}

TParameterTexts Texts(TParameter field, const char *text) {
    TParameterTexts texts = kDefaultParameterTexts;
    texts[field] = text;
    return texts;
}

bool IsRed(const std::uint8_t *rgb) { return rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 0; }

bool IsBitmapRed(const tk::Bitmap &bitmap, int col, int row) {
    // The bitmap stores three bytes a pixel in the order blue, green, red, so red is the last byte
    // here and the first in IsRed.
    const std::uint8_t *bgr = bitmap.ConstScanLine(row) + 3 * col;
    return bgr[0] == 0 && bgr[1] == 0 && bgr[2] == 255;
}

long DifferingPixels(const Image &window, const tk::Bitmap &bitmap) {
    if (window.width != kImageWidth || window.height != kImageHeight) {
        return -1;
    }
    return DifferingPixelsIn(window, bitmap, kImageWidth, kImageHeight);
}

long DifferingPixelsIn(const Image &window, const tk::Bitmap &bitmap, int width, int height) {
    if (window.width < width || window.height < height) {
        return -1;
    }
    long differing = 0;
    // Stops one short because of the shift by one: for height 500, row runs from 0 to 498 and
    // reads window rows 1 to 499. Window row 0 and column 0 are not compared.
    for (int row = 0; row + 1 < height; ++row) {
        const std::uint8_t *bgr = bitmap.ConstScanLine(row);
        for (int col = 0; col + 1 < width; ++col) {
            const std::uint8_t *rgb = window.At(col + 1, row + 1);
            const std::uint8_t *p = bgr + 3 * col;
            // A pixel counts once however many of its channels differ.
            differing += rgb[0] != p[2] || rgb[1] != p[1] || rgb[2] != p[0];
        }
    }
    return differing;
}

namespace {

// A file name for what the running test leaves behind: its name, '/' of a parameterised test
// made '_', and `suffix`.
std::string FileOfThisTest(const std::string &suffix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return name + suffix;
}

} // namespace

void ProgramTest::StartProgram(const std::vector<std::string> &environment,
                               const std::vector<std::string> &args) {
    ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
    std::vector<std::string> variables = QtProgramEnvironment(server_.Display());
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<std::string> argv{SURFACE3D_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    program_.emplace(argv, false, variables);
    // Both windows shown, or the program ended before showing them (said at once, with its
    // wait status, rather than after the whole wait).
    std::vector<std::string> panel;
    std::vector<std::string> view;
    std::optional<int> ended;
    WaitUntil(
        [&] {
            // A wait of zero only polls, so the windows are looked up again on each round.
            ended = program_->Wait(0ms);
            panel = VisibleWindows(kPanelName);
            view = VisibleWindows(kViewName);
            return ended || (panel.size() == 1 && view.size() == 1);
        },
        20s);
    // Tested before the windows, so that an early end is reported as such. The message, with its
    // *ended, is evaluated only when the assertion fails.
    ASSERT_FALSE(ended) << "the program ended at start-up, wait status " << *ended;
    ASSERT_TRUE(panel.size() == 1 && view.size() == 1) << "the program's windows did not appear";
    panel_ = panel.front();
    view_ = view.front();
}

std::vector<std::string> ProgramTest::ClickOn(Control c) const {
    return {"mousemove",
            "--window",
            panel_,
            std::to_string(c.left + c.width / 2),
            std::to_string(c.top + c.height / 2),
            "click",
            "1"};
}

void ProgramTest::Xdotool(std::vector<std::vector<std::string>> steps) const {
    std::vector<std::string> argv{"xdotool"};
    for (auto &step : steps) {
        argv.insert(argv.end(), step.begin(), step.end());
    }
    // A round trip that asks about the root window only: getmouselocation also reads the
    // properties of the window under the pointer, which fails with BadWindow when the chain
    // has just closed that window (Ctrl+Q, Exit).
    argv.push_back("getdisplaygeometry");
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // step.
    ASSERT_TRUE(RunCommand(argv)) << "xdotool failed";
}

namespace {

std::string KeyOf(char c) {
    switch (c) {
    case '-':
        return "minus";
    case ',':
        return "comma";
    case '.':
        return "period";
    case '/':
        return "slash";
    case '^':
        return "asciicircum";
    case '*':
        return "asterisk";
    case '+':
        return "plus";
    case '(':
        return "parenleft";
    case ')':
        return "parenright";
    default:
        return std::string(1, c); // digits and letters are their own key names
    }
}

} // namespace

std::vector<std::string> KeysOf(const std::string &text) {
    std::vector<std::string> keys{"key"};
    for (const char c : text) {
        keys.push_back(KeyOf(c));
    }
    return keys;
}

void ProgramTest::Type(Control edit, const std::string &text) const {
    Xdotool({
        ClickOn(edit), {"key", "ctrl+a"},
         KeysOf(text)
    });
}

void ProgramTest::ExpectViewShows(const tk::Bitmap &expected, const std::string &what) const {
    long differing = -1;
    std::optional<Image> shot;
    WaitUntil(
        [&] {
            shot = Screenshot(view_);
            // No screenshot and a window of another size both give -1, which is not 0, so the wait
            // goes on; a final -1 in the failure message means one of these, not a pixel count.
            differing = shot ? DifferingPixels(*shot, expected) : -1;
            return differing == 0;
        },
        30s);
    if (differing != 0 && shot) {
        SavePpm(*shot, FileOfThisTest(".ppm"));
    }
    EXPECT_EQ(differing, 0) << what << ": pixels differing from the engine's bitmap";
}

void ProgramTest::ExpectEndsWithCodeZero() {
    const auto status = program_->Wait(30s);
    ASSERT_TRUE(status) << "the program did not end";
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first; an end by
    // a signal fails here.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
}

void ProgramTest::ExpectClosingDuringARunLetsItFinish(
    const std::vector<std::string> &closeCommand) {
    const std::string lastPicture = FileOfThisTest("_last.ppm");
    Child watcher({X_WINDOW_TOOL, "last-picture", view_, lastPicture, "60"}, true);
    // Wait for the watcher to report before anything is closed, or the view could be gone before
    // it is watched.
    ASSERT_EQ(watcher.ReadLine(20s), "watching");

    program_->Signal(SIGSTOP);
    // This returns although the program is stopped, because the X server itself answers the
    // chain's last query.
    Xdotool({ClickOn(kStart)});
    ASSERT_TRUE(RunCommand(closeCommand));
    program_->Signal(SIGCONT);
    ExpectEndsWithCodeZero();

    // The file is read only after the watcher has ended, so it is no longer being written.
    ASSERT_EQ(watcher.Wait(20s), 0);
    const auto last = ReadPpmFile(lastPicture);
    ASSERT_TRUE(last);
    EXPECT_EQ(DifferingPixels(*last, Expected(kDefaultParameterTexts)), 0)
        << "the program ended before the run had drawn the whole picture";
}

} // namespace e2e
