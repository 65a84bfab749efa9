// The program driven as a user does under a window manager (openbox), with the keyboard and the
// view's menu: gestures that pass a faulting angle and go on, Start pressed with Return, the
// focus back in the field after its message, Ctrl+Q, and a closed control panel brought back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"
#include "x_session.h"

namespace {

using namespace e2e;

constexpr Control kEditBeta{104, 59, 40, 21};
// Qt's popup menu is the one viewable window with an empty name (WM_NAME ""); it takes the
// keyboard as it is shown.
constexpr const char *kMenuName = "^$";

class Keyboard : public ProgramTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
        ASSERT_TRUE(StartOpenbox()) << "openbox did not start";
        StartProgram();
    }

    // Keys typed into the focused window, `delay` milliseconds apart.
    std::vector<std::string> Keys(const std::string &window, std::vector<std::string> keys,
                                  int delay = 20) const {
        std::vector<std::string> step{"windowfocus", "--sync",  window,
                                      "key",         "--delay", std::to_string(delay)};
        step.insert(step.end(), keys.begin(), keys.end());
        return step;
    }

    std::vector<std::string> OnView(int x, int y) const {
        return {"mousemove", "--window", view_, std::to_string(x), std::to_string(y)};
    }

    static TParameterTexts Eye(const char *alfa, const char *beta, const char *dist) {
        TParameterTexts texts = kDefaultParameterTexts;
        texts[TParameter::EditAlfa] = alfa;
        texts[TParameter::EditBeta] = beta;
        texts[TParameter::EditD] = dist;
        return texts;
    }
};

// Horizontal angle 0 faults with the default vertical angle: the thirtieth press draws -0.01,
// the field shows it, and Ctrl+wheel and the arrows then draw from there.
TEST_F(Keyboard, ThirtyRightArrowsThenTheWheelDrawAgain) {
    ASSERT_TRUE(Draw(Eye("0", "30", "7")).faulted) << "0, 30 no longer faults";
    // 80 ms apart: each press is drawn before the next, as a user's presses are.
    Xdotool({Keys(view_, std::vector<std::string>(30, "Right"), 80)});
    ExpectViewShows(Expected(Eye("-0.01", "30", "7")), "after 30 presses of Right");
    Xdotool({
        OnView(300, 200),
        {"keydown", "ctrl"},
        {"click",   "4"   },
        {"keyup",   "ctrl"}
    }); // one notch away from the user
    ExpectViewShows(Expected(Eye("-0.01", "30", "6.36")), "after Ctrl+wheel");
    Xdotool({Keys(view_, {"Right", "Right"}, 80)});
    ExpectViewShows(Expected(Eye("-2.01", "30", "6.36")), "turning on");
}

TEST_F(Keyboard, ADragReleasedOnAFaultingAngleThenPlusDrawsAgain) {
    std::vector<std::vector<std::string>> drag{
        OnView(300, 200), {"mousedown", "1"}
    };
    for (int dx = 2; dx <= 60; dx += 2) { // a degree a motion, each drawn before the next
        drag.push_back(OnView(300 + dx, 200));
        drag.push_back({"sleep", "0.08"});
    }
    drag.push_back({"mouseup", "1"});
    Xdotool(drag);
    ExpectViewShows(Expected(Eye("-0.01", "30", "7")), "after the drag to 0");
    Xdotool({Keys(view_, {"ctrl+plus"})});
    ExpectViewShows(Expected(Eye("-0.01", "30", "6.36")), "after Ctrl++");
}

TEST_F(Keyboard, TabToStartAndReturnDraws) {
    // The focus order wraps from the last field to Start.
    Xdotool({ClickOn(kEditD), Keys(panel_, {"Tab", "Return"})});
    ExpectViewShows(Expected(kDefaultParameterTexts), "after Tab and Return");
}

TEST_F(Keyboard, AfterTheMessageTypingMendsTheFieldAndReturnStarts) {
    Type(kEditBeta, "3,5");
    Xdotool({ClickOn(kStart)});
    ASSERT_TRUE(WaitForWindow(kMessageBoxName)) << "no message box";
    Xdotool({
        {"key", "Return"}
    });
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(kMessageBoxName).empty(); }, 20s));
    // No click: the field has the focus and its text is selected, so typing replaces it.
    Xdotool({
        {"key", "--delay", "20", "4", "5", "Return"}
    });
    ExpectViewShows(Expected(Eye("30", "45", "7")), "after typing 45 and Return");
}

TEST_F(Keyboard, AfterAFaultMessageReturnPressesStartAgain) {
    Type(kEditAlfa, "90");
    Xdotool({
        {"key", "Return"}
    }); // Return in the field presses Start
    ASSERT_TRUE(WaitForWindow(kMessageBoxName)) << "no fault message";
    Xdotool({
        {"key", "Return"}
    });
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(kMessageBoxName).empty(); }, 20s));
    Xdotool({
        {"key", "Return"}
    }); // the focus is on Start
    EXPECT_TRUE(WaitForWindow(kMessageBoxName)) << "Return did not press Start";
}

TEST_F(Keyboard, CtrlQInTheViewEndsTheProgram) {
    Xdotool({Keys(view_, {"ctrl+q"})});
    ExpectEndsWithCodeZero();
}

TEST_F(Keyboard, CtrlQInThePanelEndsTheProgram) {
    Xdotool({Keys(panel_, {"ctrl+q"})});
    ExpectEndsWithCodeZero();
}

// "Show Control Panel" is the menu's last entry: Up from the opened menu selects it.
TEST_F(Keyboard, AClosedPanelComesBackThroughTheViewsMenu) {
    const std::vector<std::vector<std::string>> openMenu[] = {
        {OnView(300,      200), {"click", "3"}},
        {{"windowfocus", "--sync", view_, "key", "Menu"}},
    };
    for (const auto &open : openMenu) {
        ASSERT_TRUE(RunCommand({X_WINDOW_TOOL, "wm-close", panel_}));
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(kPanelName).empty(); }, 20s))
            << "the panel did not close";
        Xdotool(open);
        ASSERT_TRUE(WaitUntil([] { return VisibleWindows(kMenuName).size() == 1; }, 20s))
            << "the menu did not open";
        Xdotool({
            {"key", "--delay", "50", "Up", "Return"}
        });
        const auto panel = WaitForWindow(kPanelName);
        ASSERT_TRUE(panel) << "the panel did not come back";
        panel_ = *panel;
    }
    Xdotool({ClickOn(kStart)});
    ExpectViewShows(Expected(kDefaultParameterTexts), "Start in the panel brought back");
}

} // namespace
