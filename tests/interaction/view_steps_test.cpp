// The zoom, pan, nearest-drawable-angle and undo rules without a window, as tables.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DrawableEye.h"
#include "UndoHistory.h"
#include "WindowSteps.h"
#include "ZoomTrail.h"

// The four texts in a failure message (found by gtest beside TWindowTexts).
void PrintTo(const TWindowTexts &w, std::ostream *out) {
    *out << w.x1 << ", " << w.x2 << ", " << w.y1 << ", " << w.y2;
}

namespace {

// The texts are x1, x2, y1, y2. The width is 3.2 + 3.8 = 7, and the height follows from the
// picture's 750 by 500 pixels: 7 * 500 / 750 = 4.667, so y2 = -3 + 4.667, written 1.67. The
// expected texts in the tables below are worked out from these numbers, so changing one limit here
// invalidates them.
const TWindowTexts kDefaultWindow{"-3.8", "3.2", "-3", "1.67"};

struct ZoomRow {
    const char *why;
    TWindowTexts from;
    // Fractions of the picture, with fy counted from the top: at 0, 0 the zoom keeps x1 and y2,
    // and y1 becomes 1.67 - 4.67 / 1.25 = -2.066.
    double fx, fy;
    // Positive zooms in, negative out. Several notches are applied one after another, each
    // starting from the rounded texts of the one before: two from width 7 give 5.6, then 4.48.
    int notches;
    // nullopt means the zoom is refused: a limit does not parse as a number, or the new width
    // would pass an end. Width 0.6 gives 0.6 / 1.25 = 0.48, below 0.5, while 0.7 gives 0.56 and is
    // allowed.
    std::optional<TWindowTexts> to;
};

// clang-format off
const ZoomRow kZoomRows[] = {
    {"in about the centre, 1.25 times", kDefaultWindow, 0.5, 0.5, 1,
     TWindowTexts{"-3.1", "2.5", "-2.533", "1.20"}},
    {"out about the centre", kDefaultWindow, 0.5, 0.5, -1,
     TWindowTexts{"-4.675", "4.075", "-3.5838", "2.25"}},
    {"in about the top-left corner: it stays", kDefaultWindow, 0.0, 0.0, 1,
     TWindowTexts{"-3.8", "1.8", "-2.066", "1.67"}},
    {"two notches, each rounded", kDefaultWindow, 0.5, 0.5, 2,
     TWindowTexts{"-2.54", "1.94", "-2.1597", "0.83"}},
    {"not narrower than 0.5", {"0", "0.6", "0", "0.4"}, 0.5, 0.5, 1,
     std::nullopt},
    {"to just above 0.5", {"0", "0.7", "0", "0.47"}, 0.5, 0.5, 1,
     TWindowTexts{"0.07", "0.63", "0.047", "0.42"}},
    {"not wider than a million", {"-450000", "450000", "0", "1"}, 0.5, 0.5, -1,
     std::nullopt},
    {"a limit that is not a number", {"-3,8", "3.2", "-3", "1.67"}, 0.5, 0.5, 1,
     std::nullopt},
    {"a mirrored window zooms too", {"3.2", "-3.8", "-3", "-7.67"}, 0.5, 0.5, 1,
     TWindowTexts{"2.5", "-3.1", "-3.467", "-7.20"}},
};

// clang-format on

TEST(ZoomStep, WindowAboutThePointAtTheGivenFractions) {
    for (const ZoomRow &row : kZoomRows) {
        SCOPED_TRACE(row.why);
        // Compares texts, not numbers, so the count of decimals matters as well: "1.20" and "1.2"
        // would differ.
        EXPECT_EQ(Zoomed(row.from, row.fx, row.fy, row.notches, {}), row.to);
    }
}

// Every notch changes the texts, in and out, until the zoom's ends; in and out again returns
// to where it began (within the rounding of the texts).
TEST(ZoomStep, EveryNotchChangesTheTextsUntilItsEnds) {
    for (const int notch : {1, -1}) {
        TWindowTexts window = kDefaultWindow;
        int notches = 0;
        // Each result is the next start, so rounding errors add up as they would in use. The loop
        // ends when Zoomed refuses the notch. The point 0.3, 0.7 is off centre, so the two sides
        // of the window move by different amounts.
        while (const std::optional<TWindowTexts> next = Zoomed(window, 0.3, 0.7, notch, {})) {
            // A notch whose result rounded back to the same texts would have no effect and would
            // never bring the loop to an end.
            ASSERT_NE(*next, window);
            window = *next;
            // Bounds the loop if no end is ever met; the longer of the two runs takes 53 notches.
            ASSERT_LT(++notches, 100);
        }
        // Measured from the final texts, so the bounds below hold for the rounded window and not
        // just for the exact arithmetic.
        const double width = std::stod(window.x2) - std::stod(window.x1);
        if (notch > 0) {
            EXPECT_EQ(notches, 11) << "7 / 1.25^11 = 0.6; 0.48 is too narrow";
            EXPECT_GE(width, kNarrowestWindow);
            // Together with the line above this pins the stop from both sides: the width is still
            // allowed, and one more notch would not be. Here 0.6 / 1.25 = 0.48.
            EXPECT_LT(width / kZoomFactor, kNarrowestWindow);
        } else {
            EXPECT_EQ(notches, 53) << "7 x 1.25^53 = 9.3e5";
            EXPECT_LE(width, kWidestWindow);
            // The same check at the wide end: one more notch would give about 1.2 million.
            EXPECT_GT(width * kZoomFactor, kWidestWindow);
        }
    }
}

// Zooms in and out through the trail, each step from the window the one before gave (or from
// another one, as when a pan or typing came between): steps that cancel about one point end at
// the very texts they began from.
struct TrailStep {
    double fx, fy;
    int notches;
    // Empty by default, so a row names it only where the window changed outside the trail.
    std::optional<TWindowTexts> window = std::nullopt; // given instead of the last step's
};

// Only the window after the last step is compared with the expected one; the steps between must
// merely succeed.
struct TrailRow {
    const char *why;
    TWindowTexts from;
    std::vector<TrailStep> steps;
    TWindowTexts to;
};

// clang-format off
const TrailRow kTrailRows[] = {
    {"in, out",                         kDefaultWindow, {{0.5, 0.5, 1}, {0.5, 0.5, -1}},
     kDefaultWindow},
    {"out, in",                         kDefaultWindow, {{0.5, 0.5, -1}, {0.5, 0.5, 1}},
     kDefaultWindow},
    {"in twice, out twice",             kDefaultWindow,
     {{0.5, 0.5, 1}, {0.5, 0.5, 1}, {0.5, 0.5, -1}, {0.5, 0.5, -1}},
     kDefaultWindow},
    {"two notches in one step, back one at a time", kDefaultWindow,
     {{0.5, 0.5, 2}, {0.5, 0.5, -1}, {0.5, 0.5, -1}},
     kDefaultWindow},
    {"three out about the pointer, three in", kDefaultWindow, {{0.3, 0.7, -3}, {0.3, 0.7, 3}},
     kDefaultWindow},
    {"in, out, out: one notch out",     kDefaultWindow,
     {{0.5, 0.5, 1}, {0.5, 0.5, -1}, {0.5, 0.5, -1}},
     TWindowTexts{"-4.675", "4.075", "-3.5838", "2.25"}},
    {"a notch not taken at the end is not undone", {"0", "0.7", "0", "0.47"},
     {{0.5, 0.5, 3}, {0.5, 0.5, -1}},
     TWindowTexts{"0", "0.7", "0", "0.47"}},
    // About the bottom-right corner from -3.1, 2.5, -2.533, 1.20: x1 = 2.5 - 1.25 * 5.6, y1
    // stays, y2 = -2.533 + 7 * 500 / 750.
    {"out about another point: computed", kDefaultWindow, {{0.5, 0.5, 1}, {1.0, 1.0, -1}},
     TWindowTexts{"-4.5", "2.5", "-2.533", "2.13"}},
    {"other texts between: computed",   kDefaultWindow,
     {{0.5, 0.5, 1}, {0.5, 0.5, -1, kDefaultWindow}},
     TWindowTexts{"-4.675", "4.075", "-3.5838", "2.25"}},
};

// clang-format on

TEST(ZoomTrail, NotchesThatCancelGiveTheTextsBack) {
    for (const TrailRow &row : kTrailRows) {
        SCOPED_TRACE(row.why);
        // A new trail for each row, since notches remembered from an earlier row could be taken
        // back in this one.
        TZoomTrail trail;
        TWindowTexts window = row.from;
        for (const TrailStep &step : row.steps) {
            // Hands the trail the plain zoom about this step's point, while the trail supplies the
            // window and the number of notches. That lets it either compute a step or give back
            // texts it remembers.
            const TZoomNotch notch = [&](const TWindowTexts &from, int notches) {
                return Zoomed(from, step.fx, step.fy, notches, {});
            };
            // In the last row the given window differs from the one the trail produced, so the
            // notch out is computed from it (x1 = -0.3 - 4.375 = -4.675) and not taken back.
            const std::optional<TWindowTexts> zoomed =
                trail.Zoom(step.window.value_or(window),
                           {step.fx, step.fy, kViewWidth, kViewHeight}, step.notches, notch);
            // A step that is cut short still yields a window: three notches in from width 0.7 take
            // just the first, to 0.56, because the second would give 0.448. The check must come
            // before the dereference below.
            ASSERT_TRUE(zoomed.has_value());
            window = *zoomed;
        }
        // Exact texts are the point here. Computed afresh from -2.533 and 1.20, a notch out would
        // put y1 at about -2.9996 instead of -3.
        EXPECT_EQ(window, row.to);
    }
}

struct PanRow {
    const char *why;
    TWindowTexts from;
    // Pixels the pointer moved, right and down being positive. The window goes the other way in x:
    // 75 * 7 / 750 = 0.7, so x1 goes from -3.8 to -4.5. As y grows upwards, 50 pixels down raise
    // y1 by 50 * 4.67 / 500 = 0.467.
    int dx, dy;
    // nullopt where a limit would pass 1e9 or is not a number; an unreadable y1 refuses even a
    // purely horizontal pan.
    std::optional<TWindowTexts> to;
};

// clang-format off
const PanRow kPanRows[] = {
    {"a tenth of the picture to the right", kDefaultWindow, 75, 0,
     TWindowTexts{"-4.5", "2.5", "-3", "1.67"}},
    {"a pixel to the left: 7/750 to 4 decimals", kDefaultWindow, -1, 0,
     TWindowTexts{"-3.7907", "3.2093", "-3", "1.67"}},
    {"down by 50 pixels of 4.67/500", kDefaultWindow, 0, 50,
     TWindowTexts{"-3.8", "3.2", "-2.533", "2.13"}},
    {"both ways", kDefaultWindow, 40, 30,
     TWindowTexts{"-4.1733", "2.8267", "-2.7198", "1.95"}},
    {"not beyond a limit of 1e9", {"999999999", "1000000000", "0", "0.67"}, -750, 0,
     std::nullopt},
    {"a limit that is not a number", {"-3.8", "3.2", "", "1.67"}, 1, 0,
     std::nullopt},
};

// clang-format on

TEST(PanStep, TheWindowMovesAgainstThePointerPixelForPixel) {
    for (const PanRow &row : kPanRows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(Panned(row.from, row.dx, row.dy, {}), row.to);
    }
}

// Both x limits move by one amount: the width, and so the scale, stay exactly as they were.
TEST(PanStep, KeepsTheWidth) {
    TWindowTexts window = kDefaultWindow;
    for (int i = 0; i < 200; ++i) {
        // The shifts run through -3 to 3 pixels over and over, and each pan starts from the last
        // one's texts, so any rounding difference between the two limits would build up. value()
        // throws if a pan is refused, which fails the test.
        window = Panned(window, i % 7 - 3, 0, {}).value();
        // Exact equality is intended. The shift is rounded once and added to both limits: a pixel
        // is 0.00933, taken as 0.0093, giving -3.7907 and 3.2093. Rounding each limit by itself
        // could change the width by a last digit.
        ASSERT_EQ(std::stod(window.x2) - std::stod(window.x1), 7.0) << window.x1;
    }
}

// The eyes whose projection faults with the default vertical angle, and vertical angle 0: each
// is drawn a hundredth further on the way the motion went.
TEST(DrawableEye, TheNearestEyeInTheDirectionOfTheMotion) {
    struct Row {
        const char *why;
        // The eye asked for, the eye before the motion, and the eye expected. The sign of the
        // hundredth comes from the angle that faults: turning from 46 to 45 at vertical angle 0
        // leaves that angle unmoved, so it goes upwards, to 0.01.
        TEye eye, from, drawn;
    };

    // clang-format off
    const Row rows[] = {
        {"0 upwards",                     {0, 30, 7},   {-1, 30, 7},  {0.01, 30, 7}  },
        {"0 downwards",                   {0, 30, 7},   {1, 30, 7},   {-0.01, 30, 7} },
        {"90 upwards",                    {90, 30, 7},  {89, 30, 7},  {90.01, 30, 7} },
        {"90 downwards",                  {90, 30, 7},  {91, 30, 7},  {89.99, 30, 7} },
        {"180 upwards",                   {180, 30, 7}, {170, 30, 7}, {180.01, 30, 7}},
        {"180 downwards",                 {180, 30, 7}, {190, 30, 7}, {179.99, 30, 7}},
        {"270 upwards",                   {270, 30, 7}, {269, 30, 7}, {270.01, 30, 7}},
        {"270 downwards",                 {270, 30, 7}, {271, 30, 7}, {269.99, 30, 7}},
        {"360 upwards",                   {360, 30, 7}, {359, 30, 7}, {360.01, 30, 7}},
        {"360 downwards",                 {360, 30, 7}, {361, 30, 7}, {359.99, 30, 7}},
        {"vertical 0 upwards",            {30, 0, 7},   {30, -1, 7},  {30, 0.01, 7}  },
        {"vertical 0 downwards",          {30, 0, 7},   {30, 1, 7},   {30, -0.01, 7} },
        {"a horizontal turn onto beta 0", {45, 0, 7},   {46, 0, 7},   {45, 0.01, 7}  },
        {"not moved: upwards",            {90, 30, 7},  {90, 30, 6},  {90.01, 30, 7} },
        {"drawable: as asked",            {45, 30, 7},  {46, 30, 7},  {45, 30, 7}    },
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // The eye's texts are written over the defaults, so the angles reach ProjectionFaults as
        // the texts of the fields.
        TParameterTexts asked = kDefaultParameterTexts;
        WriteEyeTexts(row.eye, asked);
        TParameterTexts drawn = asked;
        WriteEyeTexts(row.drawn, drawn);
        // Checks the table itself: an eye must fault exactly when the row expects a different one
        // to be drawn. Otherwise a row could pass without testing a nudge.
        EXPECT_NE(ProjectionFaults(asked[TParameter::EditAlfa], asked[TParameter::EditBeta]),
                  row.eye == row.drawn)
            << "the table's faulting eyes";
        EXPECT_EQ(DrawableEye(row.eye, row.from), row.drawn);
        // The replacement has to be drawable after being written as text too; if the hundredth
        // were lost in formatting, 90.01 would become 90 and fault again.
        EXPECT_FALSE(ProjectionFaults(drawn[TParameter::EditAlfa], drawn[TParameter::EditBeta]));
    }
}

// The history keeps the newest 1 000 steps: after more, the oldest texts are gone, and Redo
// still reaches the newest.
TEST(UndoHistory, KeepsTheNewestThousandSteps) {
    // Puts the step's number into one field, so each state is distinct and a wrong one shows which
    // step it came from.
    const auto texts = [](int step) {
        TParameterTexts t = kDefaultParameterTexts;
        t[TParameter::EditAlfa] = std::to_string(step);
        return t;
    };

    struct Row {
        const char *why;
        int steps;
        int oldest; // the step whose texts the last Undo gives (0: the start)
    };

    const Row rows[] = {
        {"as many as it keeps: back to the start", 1000, 0  },
        {"one more: the start is dropped",         1001, 1  },
        {"more: the oldest are dropped",           1200, 200},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        TUndoHistory history(texts(0));
        for (int step = 1; step <= row.steps; ++step) {
            // Begin gets the texts the previous step left, so no typing is detected in between and
            // each round adds exactly one step.
            history.Begin(texts(step - 1));
            history.Shown(texts(step));
        }
        TParameterTexts shown = texts(row.steps);
        int undone = 0;
        // Undo is told what the fields show now and returns what to show instead, or nullopt when
        // nothing older is left. Its result has to be fed back as the next call's argument.
        while (const std::optional<TParameterTexts> back = history.Undo(shown)) {
            shown = *back;
            ++undone;
            // Checks each state on the way, so a skipped or repeated step is caught at once and
            // not only at the end.
            ASSERT_EQ(shown, texts(row.steps - undone));
        }
        // With 1001 steps the last Undo gives step 1, so 1001 - 1 = 1000 were undone.
        EXPECT_EQ(undone, row.steps - row.oldest);
        EXPECT_EQ(shown, texts(row.oldest));
        int redone = 0;
        while (const std::optional<TParameterTexts> forward = history.Redo(shown)) {
            shown = *forward;
            ++redone;
        }
        // Going back must not discard anything: as many steps lead forward as led back.
        EXPECT_EQ(redone, undone);
        EXPECT_EQ(shown, texts(row.steps)) << "the newest step is kept";
    }
}

// Undo and redo over a mixed sequence: the fields' texts after each step, typed texts and a
// Start run being steps as well.
TEST(UndoHistory, GoesBackAndForthThroughTheSteps) {
    const auto texts = [](const char *alfa, const char *x1 = "-3.8") {
        TParameterTexts t = kDefaultParameterTexts;
        t[TParameter::EditAlfa] = alfa;
        t[TParameter::EditX1] = x1;
        return t;
    };
    TUndoHistory history(texts("30"));
    // A drag of three frames: one step.
    history.Begin(texts("30"));
    history.Shown(texts("29"));
    history.Shown(texts("28"));
    // Shown without a new Begin replaces the current step's result, so of 29, 28 and 27 only 27
    // remains, and one Undo leads from it to 30.
    history.Shown(texts("27"));
    // A zoom.
    history.Begin(texts("27"));
    history.Shown(texts("27", "-3.1"));
    // Typed 45, then a key step from there.
    history.Begin(texts("45", "-3.1"));
    // Begin was given 45 where the last shown was 30's successor 27, so the typed texts become a
    // state of their own before the key step's 44.
    history.Shown(texts("44", "-3.1"));
    // Counts states, the start included: 30, 27, 27 with x1 -3.1, 45, and 44.
    EXPECT_EQ(history.Size(), 5u);

    struct Row {
        const char *why;
        bool redo;
        // What the fields hold at the moment of the call; if it differs from the history's current
        // state, it counts as typed.
        TParameterTexts shown;
        std::optional<TParameterTexts> result;
    };

    // clang-format off
    const Row rows[] = {
        {"back over the key step to the typed texts", false,          texts("44",                           "-3.1"),
         texts("45",                                                                                                                                                                 "-3.1")                      },
        {"back over the typing",                      false,          texts("45",                           "-3.1"),                                texts("27",                      "-3.1")                      },
        {"back over the zoom",                        false,          texts("27",                           "-3.1"),                                texts("27")                    },
        {"back over the whole drag",                                      false,    texts("27"),                          texts("30")                                      },
        {"nothing before the first",                               false,                                             texts("30"),                                                                         std::nullopt      },
        {"forward",                             true, texts("30"),                texts("27")                                           },
        {"forward again",                                       true,           texts("27"), texts("27", "-3.1")      },
        {"typed since: a new step, nothing to redo",                                 true,                                        texts("60",                           "-3.1"),                                std::nullopt                    },
        {"back to before the typing",                                 false,                                        texts("60",                           "-3.1"),  texts("27",                                                                    "-3.1")                             },
        {"and forward to it",                            true,                                        texts("27",                                                         "-3.1"),                                                                         texts("60","-3.1")},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // The rows share one history and must run in this order. Redo with 60 typed over 27
        // records 60 as a new step and drops the undone 45 and 44, so it returns nullopt; the next
        // Undo then gives 27, and the Redo after it 60.
        EXPECT_EQ(row.redo ? history.Redo(row.shown) : history.Undo(row.shown), row.result);
    }
}

} // namespace
