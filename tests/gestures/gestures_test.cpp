// Gesture steps without a window: the eye each step gives, as the texts it writes, and the
// queue that keeps only the newest step.

#include <gtest/gtest.h>

#include <string>

#include "Gestures.h"

namespace {

// The fields other than these three keep their defaults, so comparing whole sets of texts also
// shows that writing an eye changes no other field.
TParameterTexts EyeTexts(const char *alfa, const char *beta, const char *dist) {
    TParameterTexts texts = kDefaultParameterTexts;
    texts[static_cast<std::size_t>(TParameter::EditAlfa)] = alfa;
    texts[static_cast<std::size_t>(TParameter::EditBeta)] = beta;
    texts[static_cast<std::size_t>(TParameter::EditD)] = dist;
    return texts;
}

// Names the step function that Apply calls for a row.
enum class Gesture { Drag, Turn, Wheel, Home };

// One step: the three eye texts before it, the gesture and its amount, and the three texts it must
// write. Wheel rows use x alone, and Home uses neither x nor y.
struct StepRow {
    const char *why;
    const char *alfa0, *beta0, *dist0; // the texts before
    Gesture gesture;
    int x, y; // pixels dragged, degrees turned (right, up), or notches towards the surface
    const char *alfa, *beta, *dist;
};

TEye Apply(const StepRow &row, const TEye &eye) {
    switch (row.gesture) {
    case Gesture::Drag:
        return Dragged(eye, row.x, row.y);
    case Gesture::Turn:
        return Turned(eye, row.x, row.y);
    case Gesture::Wheel:
        return MovedCloser(eye, row.x);
    case Gesture::Home:
        return HomeEye();
    }
    // Reached only if the gesture holds a value outside the enumerators; the eye then stays as it
    // was.
    return eye;
}

// Worked steps: 10 pixels right at half a degree each take 30 to 25. 88 plus 5 would be 93 and
// stops at 89, while a typed 120 is neither pulled back to 89 nor raised further. Two notches away
// give 7 * 1.1 = 7.7, then 7.7 * 1.1 = 8.47. From 990000 a notch away would give 1089000, so the
// distance stays. 0.01 / 1.1 is about 0.0091, which is 0.01 again with two decimals.
const StepRow kStepRows[] = {
    {"right: horizontal angle down", "30",     "30",  "7",      Gesture::Drag,  10, 0,   "25",    "30",  "7"     },
    {"half a degree a pixel",        "30",     "30",  "7",      Gesture::Drag,  -3, 0,   "31.5",  "30",  "7"     },
    {"down: vertical angle up",      "30",     "30",  "7",      Gesture::Drag,  0,  20,  "30",    "40",  "7"     },
    {"stops at 89",                  "30",     "88",  "7",      Gesture::Drag,  0,  10,  "30",    "89",  "7"     },
    {"stops at -89",                 "30",     "-80", "7",      Gesture::Drag,  0,  -40, "30",    "-89", "7"     },
    {"a typed 120 is kept",          "30",     "120", "7",      Gesture::Drag,  0,  10,  "30",    "120", "7"     },
    {"a typed 120 comes back",       "30",     "120", "7",      Gesture::Drag,  0,  -10, "30",    "115", "7"     },
    {"two decimals at most",         "30.123", "30",  "7",      Gesture::Drag,  1,  0,   "29.62", "30",  "7"     },
    {"minus zero is written 0",      "-0.001", "30",  "7",      Gesture::Turn,  0,  1,   "0",     "29",  "7"     },
    {"arrow right",                  "30",     "30",  "7",      Gesture::Turn,  1,  0,   "29",    "30",  "7"     },
    {"shift and arrow up",           "30",     "30",  "7",      Gesture::Turn,  0,  10,  "30",    "20",  "7"     },
    {"arrow down stops at 89",       "30",     "85",  "7",      Gesture::Turn,  0,  -10, "30",    "89",  "7"     },
    {"a notch towards the surface",  "30",     "30",  "7",      Gesture::Wheel, 1,  0,   "30",    "30",  "6.36"  },
    {"a notch away",                 "30",     "30",  "7",      Gesture::Wheel, -1, 0,   "30",    "30",  "7.7"   },
    {"two notches, each rounded",    "30",     "30",  "7",      Gesture::Wheel, -2, 0,   "30",    "30",  "8.47"  },
    {"not as far as a million",      "30",     "30",  "990000", Gesture::Wheel, -1, 0,   "30",    "30",  "990000"},
    {"never onto the origin",        "30",     "30",  "0.01",   Gesture::Wheel, 3,  0,   "30",    "30",  "0.01"  },
    {"home",                         "-12.5",  "70",  "20",     Gesture::Home,  0,  0,   "30",    "30",  "7"     },
};

TEST(GestureStep, WritesShortTexts) {
    for (const StepRow &row : kStepRows) {
        SCOPED_TRACE(row.why);
        TParameterTexts texts = EyeTexts(row.alfa0, row.beta0, row.dist0);
        const std::optional<TEye> eye = EyeOfTexts(texts);
        // ASSERT and not EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(eye.has_value());
        // The step is written over the texts it was read from, as successive gestures on the same
        // fields would do.
        WriteEyeTexts(Apply(row, *eye), texts);
        EXPECT_EQ(texts, EyeTexts(row.alfa, row.beta, row.dist));
    }
}

TEST(GestureStep, TheEyeIsTheValueOfItsTexts) {
    // 7 / 1.1 = 6.3636...: the eye goes on from 6.36, the value Start reads back.
    const TEye closer = MovedCloser(HomeEye(), 1);
    // An exact comparison: the eye must hold the double that the text "6.36" reads as, so an
    // unrounded 6.3636 would fail.
    EXPECT_EQ(closer.dist, 6.36);
    TParameterTexts texts = kDefaultParameterTexts;
    WriteEyeTexts(closer, texts);
    // The round trip through the texts must lose nothing, or the eye and the fields would drift
    // apart step by step.
    EXPECT_EQ(EyeOfTexts(texts), closer);
}

TEST(GestureStep, OnlyTextsThatAreNumbersInRangeGiveAnEye) {
    // Blanks around a number and an exponent are accepted, so "3e1" gives 30. The parentheses
    // around TEye keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(EyeOfTexts(EyeTexts(" 45 ", "-10", "3e1")), (TEye{45, -10, 30}));
    EXPECT_FALSE(EyeOfTexts(EyeTexts("4,5", "30", "7")).has_value());
    EXPECT_FALSE(EyeOfTexts(EyeTexts("30", "", "7")).has_value());
    EXPECT_FALSE(EyeOfTexts(EyeTexts("30", "30", "1e5000")).has_value()) << "beyond a double";
}

TEST(FrameQueue, InputFasterThanFramesDrawsOnlyTheNewest) {
    TFrameQueue queue;
    EXPECT_FALSE(queue.Take().has_value());
    // Post returns true only when no step was waiting, which tells the caller to schedule a frame.
    // While one waits, a new step replaces it and Post returns false.
    EXPECT_TRUE(queue.Post({1, 0, 7})) << "the first step schedules a frame";
    EXPECT_FALSE(queue.Post({2, 0, 7})) << "a frame is waiting already";
    EXPECT_FALSE(queue.Post({3, 0, 7}));
    EXPECT_EQ(queue.Take(), (TEye{3, 0, 7}));
    EXPECT_FALSE(queue.Take().has_value()) << "one frame for the three steps";
    EXPECT_TRUE(queue.Post({4, 0, 7})) << "after the frame, the next step schedules again";
    // Clear drops a step that was posted but not taken, so a frame scheduled for it must be ready
    // for Take to return nothing.
    queue.Clear();
    EXPECT_FALSE(queue.Take().has_value());
}

} // namespace
