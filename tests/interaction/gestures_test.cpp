// Gesture steps without a window: the eye each step gives, as the texts it writes, and the
// queue that keeps only the newest step.

#include <gtest/gtest.h>

#include <string>

#include "Gestures.h"

namespace {

// Builds a whole set of field texts: the defaults with the three eye texts replaced. The tests
// below compare whole sets, so a step that writes into some other field fails as surely as one
// that gives a wrong eye.
TParameterTexts EyeTexts(const char *alfa, const char *beta, const char *dist) {
    TParameterTexts texts = kDefaultParameterTexts;
    texts[TParameter::EditAlfa] = alfa;
    texts[TParameter::EditBeta] = beta;
    texts[TParameter::EditD] = dist;
    return texts;
}

enum class Gesture { Drag, Turn, CtrlWheel, Home }; // Ctrl+wheel moves the eye

// One step and its expected texts. What x and y mean depends on the gesture: pixels right and down
// for a drag, degrees right and up for a turn, and for the wheel only x counts, positive towards
// the surface. Home uses neither.
struct StepRow {
    const char *why;
    const char *alfa0, *beta0, *dist0; // the texts before
    Gesture gesture;
    int x, y; // pixels dragged, degrees turned (right, up), or notches towards the surface
    const char *alfa, *beta, *dist;
};

// Maps a row to the gesture function it exercises, without any window or event. The switch has no
// default, so a new enumerator needs a case of its own here.
TEye Apply(const StepRow &row, const TEye &eye) {
    switch (row.gesture) {
    case Gesture::Drag:
        return Dragged(eye, row.x, row.y);
    case Gesture::Turn:
        return Turned(eye, row.x, row.y);
    case Gesture::CtrlWheel:
        return MovedCloser(eye, row.x);
    case Gesture::Home:
        return HomeEye();
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return eye;
}

// A drag turns half a degree a pixel: 10 pixels right take 30 to 25. An angle past 89 is not
// pulled back to the limit: from 120, ten pixels down leave 120 and ten up give 115. A notch
// divides or multiplies the distance by 1.1 and rounds to two decimals: 7 / 1.1 gives 6.36, and
// two notches away give 7.7, then 8.47. Below 0.1 a notch away jumps to 0.1, since 0.04 * 1.1 =
// 0.044 would round back to 0.04; hence 0 goes to 0.1 and then to 0.11.
const StepRow kStepRows[] = {
    {"right: horizontal angle down", "30",     "30",   "7",      Gesture::Drag,      10, 0,   "25",    "30",   "7"   },
    {"half a degree a pixel",        "30",     "30",   "7",      Gesture::Drag,      -3, 0,   "31.5",  "30",   "7"   },
    {"down: vertical angle up",      "30",     "30",   "7",      Gesture::Drag,      0,  20,  "30",    "40",   "7"   },
    {"stops at 89",                  "30",     "88",   "7",      Gesture::Drag,      0,  10,  "30",    "89",   "7"   },
    {"stops at -89",                 "30",     "-80",  "7",      Gesture::Drag,      0,  -40, "30",    "-89",  "7"   },
    {"a typed 120 is kept",          "30",     "120",  "7",      Gesture::Drag,      0,  10,  "30",    "120",  "7"   },
    {"a typed 120 comes back",       "30",     "120",  "7",      Gesture::Drag,      0,  -10, "30",    "115",  "7"   },
    {"a typed -120 is kept",         "30",     "-120", "7",      Gesture::Drag,      0,  -10, "30",    "-120", "7"   },
    {"a typed -120 comes back",      "30",     "-120", "7",      Gesture::Drag,      0,  10,  "30",    "-115", "7"   },
    {"two decimals at most",         "30.123", "30",   "7",      Gesture::Drag,      1,  0,   "29.62", "30",   "7"   },
    {"minus zero is written 0",      "-0.001", "30",   "7",      Gesture::Turn,      0,  1,   "0",     "29",   "7"   },
    {"arrow right",                  "30",     "30",   "7",      Gesture::Turn,      1,  0,   "29",    "30",   "7"   },
    {"shift and arrow up",           "30",     "30",   "7",      Gesture::Turn,      0,  10,  "30",    "20",   "7"   },
    {"arrow down stops at 89",       "30",     "85",   "7",      Gesture::Turn,      0,  -10, "30",    "89",   "7"   },
    {"a notch towards the surface",  "30",     "30",   "7",      Gesture::CtrlWheel, 1,  0,   "30",    "30",   "6.36"},
    {"a notch away",                 "30",     "30",   "7",      Gesture::CtrlWheel, -1, 0,   "30",    "30",   "7.7" },
    {"two notches, each rounded",    "30",     "30",   "7",      Gesture::CtrlWheel, -2, 0,   "30",    "30",   "8.47"},
    {"not as far as a million",      "30",     "30",   "990000", Gesture::CtrlWheel, -1, 0,   "30",    "30",
     "990000"                                                                                                        },
    {"never onto the origin",        "30",     "30",   "0.01",   Gesture::CtrlWheel, 3,  0,   "30",    "30",   "0.01"},
    {"down to 0.1",                  "30",     "30",   "0.11",   Gesture::CtrlWheel, 1,  0,   "30",    "30",   "0.1" },
    {"no nearer than 0.1",           "30",     "30",   "0.1",    Gesture::CtrlWheel, 1,  0,   "30",    "30",   "0.1" },
    {"from nearer, away to 0.1",     "30",     "30",   "0.04",   Gesture::CtrlWheel, -1, 0,   "30",    "30",   "0.1" },
    {"behind the origin too",        "30",     "30",   "-0.04",  Gesture::CtrlWheel, -1, 0,   "30",    "30",   "-0.1"},
    {"from 0, away to 0.1",          "30",     "30",   "0",      Gesture::CtrlWheel, -2, 0,   "30",    "30",   "0.11"},
    {"a typed far eye comes closer", "30",     "30",   "5e6",    Gesture::CtrlWheel, 1,  0,   "30",    "30",
     "4545454.55"                                                                                                    },
    {"home",                         "-12.5",  "70",   "20",     Gesture::Home,      0,  0,   "30",    "30",   "7"   },
};

TEST(GestureStep, WritesShortTexts) {
    for (const StepRow &row : kStepRows) {
        SCOPED_TRACE(row.why);
        TParameterTexts texts = EyeTexts(row.alfa0, row.beta0, row.dist0);
        const std::optional<TEye> eye = EyeOfTexts(texts);
        // Ends the whole test, not just this row, because the next line dereferences the eye.
        ASSERT_TRUE(eye.has_value());
        // Writes over the starting texts, so that the comparison also shows whether the texts of
        // values the step left alone came out right: -0.001 becomes "0" though only the other
        // angle turned.
        WriteEyeTexts(Apply(row, *eye), texts);
        EXPECT_EQ(texts, EyeTexts(row.alfa, row.beta, row.dist));
    }
}

TEST(GestureStep, EveryDistanceStepChangesTheTextUntilItsLimit) {
    // From the default distance towards the eye and away, one notch at a time: each step writes
    // another text until the distance stands at 0.1, or would reach 1e6.
    for (const int notch : {1, -1}) {
        SCOPED_TRACE(notch > 0 ? "closer" : "away");
        TParameterTexts texts = kDefaultParameterTexts;
        TEye eye = HomeEye();
        int steps = 0;
        // The loop has no bound of its own: it ends only because a step at the limit writes the
        // texts it started from.
        for (;; ++steps) {
            const TEye next = MovedCloser(eye, notch);
            TParameterTexts nextTexts = texts;
            WriteEyeTexts(next, nextTexts);
            if (nextTexts == texts) {
                break;
            }
            // The eye and its texts advance together, so the next notch starts from the rounded
            // distance.
            eye = next;
            texts = nextTexts;
        }
        const double dist = eye.dist;
        if (notch > 0) {
            // Exact equality holds because the eye carries the value of its rounded text, not the
            // raw quotient.
            EXPECT_EQ(dist, 0.1);
        } else {
            // The next notch would reach a million once rounded to two decimals: 999999.996, for
            // instance, rounds up to 1000000. Half of the last decimal is therefore allowed for.
            EXPECT_GE(dist * 1.1, 1e6 - 0.005);
            EXPECT_LT(dist, 1e6);
        }
        // Guards against a step stuck early by rounding. From 7 down to 0.1 is a factor of 70,
        // about 45 notches of 1.1; up to a million takes over 120.
        EXPECT_GT(steps, 40) << "a step that changed nothing before the limit";
    }
}

TEST(GestureStep, TheEyeIsTheValueOfItsTexts) {
    // 7 / 1.1 = 6.3636...: the eye goes on from 6.36, the value Start reads back.
    const TEye closer = MovedCloser(HomeEye(), 1);
    // Compared exactly: an eye still holding 6.3636... would differ from the one read back from
    // the texts, and the picture with it.
    EXPECT_EQ(closer.dist, 6.36);
    TParameterTexts texts = kDefaultParameterTexts;
    WriteEyeTexts(closer, texts);
    EXPECT_EQ(EyeOfTexts(texts), closer);
}

TEST(GestureStep, OnlyTextsThatAreNumbersInRangeGiveAnEye) {
    // Blanks around a number and an exponent are accepted; a decimal comma, an empty text and an
    // overflow are not, and one bad text is enough to give no eye.
    EXPECT_EQ(EyeOfTexts(EyeTexts(" 45 ", "-10", "3e1")), (TEye{45, -10, 30}));
    EXPECT_FALSE(EyeOfTexts(EyeTexts("4,5", "30", "7")).has_value());
    EXPECT_FALSE(EyeOfTexts(EyeTexts("30", "", "7")).has_value());
    EXPECT_FALSE(EyeOfTexts(EyeTexts("30", "30", "1e5000")).has_value()) << "beyond a double";
}

// Where a step starts from: the values it moves go on from the eye last asked for, the others
// are the fields'; a typed text wins; a waiting frame is gone on from whole.
struct FromRow {
    const char *why;
    // Only the first entry is tested for nullptr, so a row gives either three texts or none.
    const char *asked[3]; // the eye the gesture last asked for, as texts; nullptr for none
    // Not used in a row that asked for nothing, where the only call is the one under test.
    const char *read[3];  // the fields' texts when the gesture last read or wrote them
    // An entry that differs from the one in `read` stands for a text typed in between.
    const char *now[3];   // the fields' texts at this step
    bool waiting;
    // In the order alfa, beta, distance.
    TEyeAxes moved;
    TEye from;
};

// The first two rows show the rule: 0 was asked for but the field shows 1. A turn goes on from 0,
// so repeated steps can get past the faulting angle, while the wheel, which does not move alfa,
// keeps the 1 on show. With a frame waiting, even the unmoved values come from the asked eye (29,
// not 30), and a distance typed meanwhile is merged into it: 29, 30, 9.
const FromRow kFromRows[] = {
    {"a turn goes past a faulted angle",
     {"0", "30", "7"},
     {"1", "30", "7"},
     {"1", "30", "7"},
     false, {true, false, false},
     {0, 30, 7} },
    {"the wheel keeps the shown angles",
     {"0", "30", "7"},
     {"1", "30", "7"},
     {"1", "30", "7"},
     false, {false, false, true},
     {1, 30, 7} },
    {"a drag moves both angles",
     {"0", "95", "7"},
     {"1", "89", "7"},
     {"1", "89", "7"},
     false, {true, true, false},
     {0, 95, 7} },
    {"a vertical drag keeps the shown alfa",
     {"0", "95", "7"},
     {"1", "89", "7"},
     {"1", "89", "7"},
     false, {false, true, false},
     {1, 95, 7} },
    {"a waiting turn is kept",
     {"29", "30", "7"},
     {"30", "30", "7"},
     {"30", "30", "7"},
     true,  {false, false, true},
     {29, 30, 7}},
    {"a typed text wins",
     {"0", "30", "7"},
     {"1", "30", "7"},
     {"45", "30", "7"},
     false, {true, false, false},
     {45, 30, 7}},
    {"typed while a frame waits",
     {"29", "30", "7"},
     {"30", "30", "7"},
     {"30", "30", "9"},
     true,  {true, false, false},
     {29, 30, 9}},
    {"nothing asked yet: the fields",
     {nullptr},
     {"1", "30", "7"},
     {"1", "30", "7"},
     false, {true, true, true},
     {1, 30, 7} },
};

TEST(GestureEye, StartsFromTheFieldsExceptWhereItMoves) {
    for (const FromRow &row : kFromRows) {
        SCOPED_TRACE(row.why);
        TGestureEye gesture;
        if (row.asked[0] != nullptr) {
            // Read the texts of `read`, ask for `asked`, and have its frame waiting or dropped.
            ASSERT_TRUE(gesture.From(EyeTexts(row.read[0], row.read[1], row.read[2]), {}));
            // The asked texts of a row must be numbers, as the eye is dereferenced at once.
            gesture.Asked(*EyeOfTexts(EyeTexts(row.asked[0], row.asked[1], row.asked[2])));
            if (!row.waiting) {
                // Ends the waiting but keeps the asked eye for the values a later step moves.
                // Without this call the unmoved values would come from it too.
                gesture.Dropped();
            }
        }
        EXPECT_EQ(gesture.From(EyeTexts(row.now[0], row.now[1], row.now[2]), row.moved),
                  std::optional<TEye>(row.from));
    }
}

TEST(GestureEye, AShownFrameOrAStartRunEndsTheLastAskedEye) {
    TGestureEye gesture;
    const TParameterTexts at1 = EyeTexts("1", "30", "7");
    ASSERT_TRUE(gesture.From(at1, {true, false, false}));
    gesture.Asked({0, 30, 7});
    gesture.Dropped();
    gesture.Forget(); // a Start run
    // Alfa moves here, so without Forget the step would go on from the asked 0 instead of the
    // field's 1.
    EXPECT_EQ(gesture.From(at1, {true, false, false}), (TEye{1, 30, 7}));

    // A text typed and read by a step that asked for nothing (a click) stays the start.
    gesture.Asked({0, 30, 7});
    gesture.Dropped();
    ASSERT_TRUE(gesture.From(EyeTexts("1", "30", "20"), {}));
    // The second call sees the same texts as the first, so nothing looks newly typed. The distance
    // must still be 20, not the 7 asked for earlier, which means the first call has to remember
    // that the typed text won.
    EXPECT_EQ(gesture.From(EyeTexts("1", "30", "20"), {false, false, true}), (TEye{1, 30, 20}));

    gesture.Asked({2, 30, 7});
    const TParameterTexts at2 = EyeTexts("2", "30", "7");
    // Takes the texts now in the fields, so that the next step does not mistake the gesture's own
    // writing for typing.
    gesture.Shown(at2);
    EXPECT_EQ(gesture.From(at2, {true, false, false}), (TEye{2, 30, 7}));
    // A field that is not a number gives no start at all, even right after a shown frame.
    EXPECT_FALSE(gesture.From(EyeTexts("x", "30", "7"), {true, false, false}).has_value());
}

// Post returns true only when nothing was waiting, which tells the caller to schedule one frame;
// later posts replace the waiting eye. Take hands it out and empties the queue, so the next Post
// returns true again.
TEST(FrameQueue, InputFasterThanFramesDrawsOnlyTheNewest) {
    TFrameQueue queue;
    EXPECT_FALSE(queue.Take().has_value());
    EXPECT_TRUE(queue.Post({1, 0, 7})) << "the first step schedules a frame";
    EXPECT_FALSE(queue.Post({2, 0, 7})) << "a frame is waiting already";
    EXPECT_FALSE(queue.Post({3, 0, 7}));
    EXPECT_EQ(queue.Take(), (TEye{3, 0, 7}));
    EXPECT_FALSE(queue.Take().has_value()) << "one frame for the three steps";
    EXPECT_TRUE(queue.Post({4, 0, 7})) << "after the frame, the next step schedules again";
    // Discards the eye posted just above. A frame already scheduled for it then finds nothing to
    // take, so an empty Take is a normal result.
    queue.Clear();
    EXPECT_FALSE(queue.Take().has_value());
}

} // namespace
