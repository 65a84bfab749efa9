// Start and the fields as a person uses them: typing, leaving a field, clicking Start and Exit.

#include <QTest>
#include <QTimer>

#include "Sweep.h"
#include "bitmap_pixels.h"
#include "gui_fixture.h"
#include "upper_y_rows.h"

namespace {

class Drawing : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        PanelWindow().activateWindow();
        Pump();
    }

    static void Type(tk::Edit *edit, const char *text) {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    static void ClickStart() { QTest::mouseClick(ThePanel()->Start_Button, Qt::LeftButton); }

    // The picture, row by row, without the rows' padding.
    static std::vector<std::uint8_t> Pixels() { return PixelsOf(TheView()->Image); }

    static bool IsRed(int col, int row) {
        const std::uint8_t *p = TheView()->Image.ConstScanLine(row) + 3 * col;
        return p[0] == 0 && p[1] == 0 && p[2] == 255;
    }
};

TEST_F(Drawing, StartDrawsTheDefaultMesh) {
    ClickStart();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(IsRed(338, 50));
    EXPECT_TRUE(IsRed(407, 79));
}

TEST_F(Drawing, SpaceReturnAndEnterPressTheFocusedStart) {
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        TheView()->ClearImage(kWhite, kWhite, kWhite);
        ThePanel()->Start_Button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ThePanel()->Start_Button, key);
        EXPECT_TRUE(IsRed(338, 50));
    }
    EXPECT_TRUE(messages.empty());
}

// Each row's three limits are written with no field left in between; then the focus enters and
// leaves one limit field, each of the three in turn.
TEST_F(Drawing, LeavingAWindowLimitDerivesTheUpperY) {
    for (tk::Edit *left : {ThePanel()->EditX1, ThePanel()->EditX2, ThePanel()->EditY1}) {
        for (const UpperYRow &row : kUpperYRows) {
            SCOPED_TRACE(std::string(row.why) + ", leaving " + left->objectName().toStdString());
            ThePanel()->EditY2->setText("1.67");
            ThePanel()->EditX1->setText(QString::fromLatin1(row.x1));
            ThePanel()->EditX2->setText(QString::fromLatin1(row.x2));
            ThePanel()->EditY1->setText(QString::fromLatin1(row.y1));
            left->setFocus(Qt::TabFocusReason);
            Pump();
            ThePanel()->EditAlfa->setFocus(Qt::TabFocusReason); // leaves the limit
            Pump();
            EXPECT_EQ(ThePanel()->EditY2->text().toStdString(), row.y2);
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Drawing, EnlargedViewChangesTheProportions) {
    ViewWindow().resize(1000, 500);
    Pump();
    ThePanel()->EditX1->setFocus(Qt::TabFocusReason);
    ThePanel()->EditX2->setFocus(Qt::TabFocusReason);
    Pump();
    EXPECT_EQ(ThePanel()->EditY2->text().toStdString(), "0.50");
}

TEST_F(Drawing, SwitchingToTheViewWindowDoesNotDeriveTheUpperY) {
    Type(ThePanel()->EditX1, "-4");
    ViewWindow().activateWindow();
    Pump();
    EXPECT_EQ(ThePanel()->EditY2->text().toStdString(), "1.67");
}

TEST_F(Drawing, ClickingStartFromAWindowLimitDerivesTheUpperYFirst) {
    Type(ThePanel()->EditX1, "-4");
    Type(ThePanel()->EditX2, "4");
    ClickStart();
    EXPECT_EQ(ThePanel()->EditY2->text().toStdString(), "2.33");
    EXPECT_EQ(TheView()->WinY2, Real6::FromExtended(2.33L).ToDouble()); // read back from the text
}

// What one Start draws for `texts` on a view of its own, row by row as Pixels() gives them.
std::vector<std::uint8_t> EnginePixels(const TParameterTexts &texts) {
    TDraw3D view;
    TFunctionLimits limits;
    PrepareView(view);
    RunDrawing(texts, view, limits, {});
    const tk::Bitmap &bitmap = view.Image;
    std::vector<std::uint8_t> pixels;
    for (int row = 0; row < bitmap.Height(); ++row) {
        const std::uint8_t *line = bitmap.ConstScanLine(row);
        pixels.insert(pixels.end(), line, line + 3 * bitmap.Width());
    }
    return pixels;
}

// Return in the window limit just typed: the upper y is derived from it first, so both the
// field and the picture drawn are those of the new limits (-4, 4, -3 give 2.33).
TEST_F(Drawing, ReturnInAWindowLimitDerivesTheUpperYBeforeTheRun) {
    TParameterTexts texts = kDefaultParameterTexts;
    texts[TParameter::EditX1] = "-4";
    texts[TParameter::EditX2] = "4";
    texts[TParameter::EditY1] = "-3";
    texts[TParameter::EditY2] = "2.33";
    const std::vector<std::uint8_t> expected = EnginePixels(texts);
    for (const TParameter typed : {TParameter::EditX1, TParameter::EditX2, TParameter::EditY1}) {
        SCOPED_TRACE(FieldOf(typed).option);
        ThePanel()->EditAlfa->setFocus(Qt::MouseFocusReason); // derives nothing when left
        Pump();
        for (const TParameter field :
             {TParameter::EditX1, TParameter::EditX2, TParameter::EditY1, TParameter::EditY2}) {
            ThePanel()->EditOf(field)->setText(QString::fromStdString(
                field == typed || field == TParameter::EditY2 ? FieldOf(field).defaultText
                                                              : texts[field]));
        }
        Type(ThePanel()->EditOf(typed), texts[typed].c_str());
        QTest::keyClick(ThePanel()->EditOf(typed), Qt::Key_Return);
        Pump();
        EXPECT_EQ(ThePanel()->EditY2->text().toStdString(), "2.33");
        EXPECT_TRUE(Pixels() == expected) << "the picture of the new limits";
        EXPECT_TRUE(messages.empty());
    }
}

struct MalformedRow {
    const char *why;
    const char *edit;
    const char *text;
};

constexpr MalformedRow kMalformedRows[] = {
    {"comma as decimal point", "EditX1",      "-3,8"},
    {"empty text",             "EditBoundY2", ""    },
    {"tab before a number",    "EditD",       "\t7" },
    {"letters",                "EditAlfa",    "abc" },
};

TEST_F(Drawing, MalformedTextKeepsThePictureAndSelectsTheField) {
    ClickStart();
    const auto picture = Pixels();
    for (const MalformedRow &row : kMalformedRows) {
        SCOPED_TRACE(row.why);
        messages.clear();
        auto *edit = PanelWindow().findChild<tk::Edit *>(row.edit);
        const QString old = edit->text();
        edit->setText(QString::fromLatin1(row.text));
        ClickStart();
        EXPECT_TRUE(Refused(edit));
        EXPECT_EQ(edit->text().toStdString(), row.text);
        EXPECT_EQ(Pixels(), picture);
        edit->setText(old);
    }
}

TEST_F(Drawing, BlanksAroundANumberAreFine) {
    ThePanel()->EditBoundX1->setText(" -2.5 ");
    ClickStart();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ThePanel()->Limits().BoundX1, -2.5);
}

TEST_F(Drawing, OverflowInAFunctionLimitKeepsThePreviousPicture) {
    ClickStart();
    const auto picture = Pixels();
    ThePanel()->EditBoundX2->setText("1e39");
    ClickStart();
    EXPECT_EQ(messages, std::vector<std::string>{"Floating point overflow"});
    EXPECT_EQ(Pixels(), picture);
}

TEST_F(Drawing, EqualWindowLimitsLeaveTheViewWhite) {
    ClickStart();
    ThePanel()->EditX1->setText("3.2");
    ClickStart();
    EXPECT_EQ(messages, std::vector<std::string>{"Floating point division by zero"});
    EXPECT_EQ(Pixels(), std::vector<std::uint8_t>(Pixels().size(), 255));
}

TEST_F(Drawing, ClosingThePanelDuringARunLetsItFinish) {
    QTimer::singleShot(0, &PanelWindow(), [] { (*ThePanel()).close(); });
    ClickStart();
    EXPECT_FALSE(PanelWindow().isVisible());
    EXPECT_TRUE(IsRed(407, 79));
    EXPECT_FALSE(tk::App().Terminated());
}

TEST_F(Drawing, StartPressedFiveTimesDuringARunDrawsTheSamePicture) {
    ClickStart();
    const auto single = Pixels();
    int presses = 0;
    // Five presses wait in the queue; the run takes them up after its first curve, each one a
    // complete run nested in the one before.
    for (int i = 0; i < 5; ++i) {
        QMetaObject::invokeMethod(
            ThePanel()->Start_Button,
            [&presses] {
                ++presses;
                ThePanel()->Start_Button->click();
            },
            Qt::QueuedConnection);
    }
    ClickStart();
    EXPECT_EQ(presses, 5);
    EXPECT_EQ(Pixels(), single);
    EXPECT_TRUE(messages.empty());
}

// What the gestures ask the panel: whether a run is in progress, and how many have ended.
TEST_F(Drawing, ARunIsInProgressUntilItEndsNestedOnesIncluded) {
    EXPECT_FALSE(ThePanel()->Running());
    EXPECT_EQ(ThePanel()->RunsEnded(), 0);
    bool runningBefore = false;
    bool runningAfter = false;
    int endedAfter = -1;
    // Taken up by the run after its first curve: a Start nested in it.
    QMetaObject::invokeMethod(
        ThePanel()->Start_Button,
        [&] {
            runningBefore = ThePanel()->Running();
            ThePanel()->Start_Button->click();
            runningAfter = ThePanel()->Running();
            endedAfter = ThePanel()->RunsEnded();
        },
        Qt::QueuedConnection);
    ClickStart();
    EXPECT_TRUE(runningBefore);
    EXPECT_TRUE(runningAfter) << "the outer run goes on after the nested one";
    EXPECT_EQ(endedAfter, 1);
    EXPECT_FALSE(ThePanel()->Running());
    EXPECT_EQ(ThePanel()->RunsEnded(), 2);

    Type(ThePanel()->EditX1, "-3,8"); // a run that ends in a message
    ClickStart();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(ThePanel()->Running());
    EXPECT_EQ(ThePanel()->RunsEnded(), 3);
}

// Exit and closing the view window in the middle of a run, each in a child process.
TEST(DrawingExit, ExitDuringARunEndsTheProgramAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            tk::Application app;
            TControl_Panel panel;
            QMetaObject::invokeMethod(
                ThePanel()->Exit_Button, [] { ThePanel()->Exit_Button->click(); },
                Qt::QueuedConnection);
            ThePanel()->Start_Button->click();
            std::exit(5); // the run must not come back
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DrawingExit, ClosingTheViewDuringARunFinishesItThenEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            tk::Application app;
            TControl_Panel panel;
            bool finished = false;
            QTimer::singleShot(0, [&finished] {
                QMetaObject::invokeMethod(
                    &ThePanel()->ViewWindow(), [] { ThePanel()->ViewWindow().close(); },
                    Qt::QueuedConnection);
                ThePanel()->Start_Button->click();
                // The whole mesh is there: the run went on to its end.
                const std::uint8_t *p = TheView()->Image.ConstScanLine(79) + 3 * 407;
                finished = tk::App().Terminated() && p[2] == 255 && p[0] == 0;
            });
            const int code = app.Run();
            std::exit(code == 0 && finished ? 0 : 6);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
