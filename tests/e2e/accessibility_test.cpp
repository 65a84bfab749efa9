// The real program as a screen reader reads it: through AT-SPI, as Orca does, on a private
// accessibility bus (accessibility_bus.h), with the program on its own Xvfb under openbox and
// Qt's bridge switched on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1). The tree is read by
// atspi_probe.py (pyatspi), which also presses Start through its accessible action.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "accessibility_bus.h"
#include "program_fixture.h"
#include "x_session.h"

namespace {

using namespace e2e;

constexpr const char *kApplication = "surface3d";

// One object of the tree as the probe prints it.
struct Node {
    std::string role, name, description, labelledBy, actions;
    bool showing = false, editable = false, focusable = false, focused = false;
};

std::vector<Node> ParseTree(const std::string &text) {
    std::vector<Node> nodes;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> columns;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) {
            columns.push_back(field);
        }
        columns.resize(6);
        const auto has = [&columns](const std::string &state) {
            return ("," + columns[5] + ",").find("," + state + ",") != std::string::npos;
        };
        nodes.push_back({columns[0], columns[1], columns[2], columns[3], columns[4], has("showing"),
                         has("editable"), has("focusable"), has("focused")});
    }
    return nodes;
}

std::vector<Node> WithRole(const std::vector<Node> &nodes, const std::string &role) {
    std::vector<Node> found;
    std::copy_if(nodes.begin(), nodes.end(), std::back_inserter(found),
                 [&role](const Node &node) { return node.role == role && node.showing; });
    return found;
}

// The picture's description once Start (or a frame) has finished it, for the eye's texts.
std::string FinishedPicture(const std::string &alfa) {
    return "Wire-frame of z = exp(−x²−y²)·cos(4x²+2y²), horizontal angle " + alfa +
           "°, vertical angle 30°, distance 7";
}

class ScreenReader : public ProgramTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
        ASSERT_TRUE(StartOpenbox()) << "openbox did not start";
        bus_.emplace(server_.Display());
        ASSERT_TRUE(bus_->Running()) << "the accessibility bus did not start";
        std::vector<std::string> environment = bus_->Environment();
        environment.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
        StartProgram(environment);
    }

    // Runs the probe once: its exit status (3: the program or the button is not on the bus
    // yet), and its output.
    int Probe(const std::vector<std::string> &arguments, std::string &output) const {
        std::vector<std::string> argv{PYATSPI_PYTHON, ATSPI_PROBE};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        Child probe(argv, true, bus_->Environment());
        output = probe.ReadAll(20s).value_or("");
        const auto status = probe.Wait(5s);
        return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }

    // The program's tree once both windows are on the bus (waited for at most 20 s).
    std::vector<Node> Tree() const {
        std::vector<Node> nodes;
        WaitUntil(
            [&] {
                nodes = Probe({"tree", kApplication}, lastTree_) == 0 ? ParseTree(lastTree_)
                                                                      : std::vector<Node>{};
                return WithRole(nodes, "frame").size() == 2;
            },
            20s);
        return nodes;
    }

    // The description of the picture (the showing image named "Picture"), once it is `expected`
    // or after 20 s.
    std::string PictureDescriptionOnceItIs(const std::string &expected) const {
        std::string description;
        WaitUntil(
            [&] {
                description.clear();
                for (const Node &image : WithRole(Tree(), "image")) {
                    if (image.name == "Picture") {
                        description = image.description;
                    }
                }
                return description == expected;
            },
            20s);
        return description;
    }

    std::optional<AccessibilityBus> bus_;
    mutable std::string lastTree_; // as the probe printed it
};

// What each field is, read by its name, with the label before it.
struct FieldRow {
    const char *name;
    const char *label;
};

constexpr FieldRow kFields[] = {
    {"Horizontal angle",           "Horizont. angle"},
    {"Vertical angle",             "Vertical angle" },
    {"Centre distance",            "Center Dist."   },
    {"Scale, left x",              "x ="            },
    {"Scale, right x",             ""               },
    {"Scale, lower y",             "y ="            },
    {"Scale, upper y",             ""               },
    {"Function limits, lowest x",  "x ="            },
    {"Function limits, highest x", ""               },
    {"Function limits, lowest y",  "y ="            },
    {"Function limits, highest y", ""               },
};

TEST_F(ScreenReader, EveryFieldButtonWindowAndThePictureHasItsRoleAndName) {
    const std::vector<Node> tree = Tree();
    const std::vector<Node> texts = WithRole(tree, "text");
    EXPECT_EQ(texts.size(), std::size(kFields));
    for (const FieldRow &field : kFields) {
        SCOPED_TRACE(field.name);
        const auto named = [&field](const Node &node) { return node.name == field.name; };
        ASSERT_EQ(std::count_if(texts.begin(), texts.end(), named), 1);
        const Node &text = *std::find_if(texts.begin(), texts.end(), named);
        EXPECT_EQ(text.labelledBy, field.label);
        EXPECT_NE(text.description.find(", e.g. "), std::string::npos) << "not the tooltip";
        // The upper y is written by the program only: no screen reader calls it editable.
        EXPECT_EQ(text.editable, std::string(field.name) != "Scale, upper y");
    }

    const std::vector<Node> buttons = WithRole(tree, "push button");
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].name, "Start");
    EXPECT_EQ(buttons[1].name, "Exit");
    for (const Node &button : buttons) {
        EXPECT_NE(button.actions.find("Press"), std::string::npos) << button.name;
        EXPECT_FALSE(button.description.empty()) << button.name;
    }

    std::vector<std::string> windows;
    for (const Node &frame : WithRole(tree, "frame")) {
        windows.push_back(frame.name);
    }
    std::sort(windows.begin(), windows.end());
    EXPECT_EQ(windows,
              (std::vector<std::string>{"Center Projection of z=f(x,y)", "Control Panel"}));

    const std::vector<Node> images = WithRole(tree, "image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].name, "Picture");
    EXPECT_EQ(images[0].description,
              "Blank: Start draws the wire-frame of z = exp(−x²−y²)·cos(4x²+2y²)");
    EXPECT_TRUE(images[0].focusable);

    // Nothing hidden is met on the way: no second image, no scroll bar of a window that needs
    // none.
    const auto hidden = [](const Node &node) {
        return !node.showing && (node.role == "image" || node.role == "scroll bar");
    };
    EXPECT_EQ(std::count_if(tree.begin(), tree.end(), hidden), 0) << lastTree_;
}

// The view's picture takes the focus with the view, and a screen reader announces it by its
// name and description.
TEST_F(ScreenReader, ThePictureHasTheFocusInTheView) {
    ASSERT_FALSE(Tree().empty()) << "the program is not on the accessibility bus";
    Xdotool({
        {"windowactivate", "--sync", view_}
    });
    const bool focused = WaitUntil(
        [&] {
            for (const Node &image : WithRole(Tree(), "image")) {
                if (image.focused) {
                    return image.name == "Picture" &&
                           image.description.rfind("Blank: Start draws", 0) == 0;
                }
            }
            return false;
        },
        20s);
    EXPECT_TRUE(focused) << lastTree_;
}

TEST_F(ScreenReader, StartPressedByItsActionDrawsAndDescribesThePictureAsAGestureFrameDoes) {
    ASSERT_FALSE(Tree().empty()) << "the program is not on the accessibility bus";
    std::string output;
    ASSERT_EQ(Probe({"press", kApplication, "Start"}, output), 0) << output;
    ExpectViewShows(Expected(kDefaultParameterTexts), "after Start's action");
    EXPECT_EQ(PictureDescriptionOnceItIs(FinishedPicture("30")), FinishedPicture("30"));
    // What a screen reader reads of every object after a Start, kept for reading.
    std::ofstream("screen_reader_after_start.tsv") << lastTree_;

    // One step to the right turns the eye from 30 to 29 degrees.
    Xdotool({
        {"windowfocus", "--sync", view_, "key", "Right"}
    });
    ExpectViewShows(Expected(Texts(TParameter::EditAlfa, "29")), "after one step right");
    EXPECT_EQ(PictureDescriptionOnceItIs(FinishedPicture("29")), FinishedPicture("29"));
}

// A field's tooltip shows while the pointer rests on it with the view the active window: it
// appears to a screen reader as a tool tip on the screen.
using PanelTooltips = ScreenReader;

TEST_F(PanelTooltips, ShowWhileTheViewIsTheActiveWindow) {
    Xdotool({
        {"windowactivate", "--sync", view_}
    });
    ASSERT_EQ(RunCommand({"xdotool", "getactivewindow"}).value_or(""), view_ + "\n");
    Xdotool({
        {"mousemove", "--window", panel_, std::to_string(kEditAlfa.left + kEditAlfa.width / 2),
         std::to_string(kEditAlfa.top + kEditAlfa.height / 2)}
    });
    const bool shown = WaitUntil(
        [&] {
            for (const Node &tip : WithRole(Tree(), "tool tip")) {
                if (tip.name == "Horizontal angle of the eye, in degrees, e.g. 30") {
                    return true;
                }
            }
            return false;
        },
        20s);
    EXPECT_TRUE(shown) << "no tooltip over the panel while the view is active";
}

} // namespace
