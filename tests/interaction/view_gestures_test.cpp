// The view's gestures in the program's own windows (offscreen platform): each step's frame is
// the one Start draws for the texts it leaves, steps faster than frames give one frame, a
// faulting frame is never shown, and a malformed field stops the gesture with Start's message.

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>

#include "Sweep.h"
#include "ViewGestures.h"
#include "fault.h"
#include "gui_fixture.h"

namespace {

class ViewGestures : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        gestures_ = InstallViewGestures(*Control_Panel, *Draw3D);
        ViewWindow().activateWindow();
        Pump();
    }

    static QWidget *ImageWidget() { return ViewWindow().WidgetOf(*Draw3D->Image); }

    static void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, ImageWidget()->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(ImageWidget(), &event);
    }

    // A press at `from`, a move to each point, no release: the frames are drawn once the
    // events have been handled (Pump).
    static void DragThrough(QPoint from, std::initializer_list<QPoint> points) {
        SendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (const QPoint at : points) {
            SendMouse(QEvent::MouseMove, at, Qt::LeftButton);
        }
    }

    static void Release(QPoint at) { SendMouse(QEvent::MouseButtonRelease, at, Qt::NoButton); }

    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&ViewWindow(), key, modifiers);
    }

    static std::string Text(TParameter field) {
        return Control_Panel->EditOf(field)->text().toStdString();
    }

    static void SetText(TParameter field, const char *text) {
        Control_Panel->EditOf(field)->setText(QString::fromLatin1(text));
    }

    static TParameterTexts PanelTexts() { return Control_Panel->FieldTexts(); }

    static std::vector<std::uint8_t> Pixels(const tk::Bitmap &bitmap) {
        std::vector<std::uint8_t> pixels;
        for (int row = 0; row < bitmap.Height(); ++row) {
            const std::uint8_t *line = bitmap.ConstScanLine(row);
            pixels.insert(pixels.end(), line, line + 3 * bitmap.Width());
        }
        return pixels;
    }

    static std::vector<std::uint8_t> Shown() {
        return Pixels(Draw3D->Image->GetPicture().GetBitmap());
    }

    // What Start draws for the panel's texts, on a view of its own.
    static std::vector<std::uint8_t> StartPicture(const TParameterTexts &texts) {
        TDraw3D view;
        PrepareView(view);
        RunDrawing(texts, view, {});
        return Pixels(view.Image->GetPicture().GetBitmap());
    }

    static void ClickStart() { QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton); }

    TViewGestures *gestures_ = nullptr;
};

TEST_F(ViewGestures, ADragShowsWhatStartDrawsForTheTextsItLeaves) {
    DragThrough(
        {
            300, 200
    },
        {{340, 210}});
    Release({340, 210});
    Pump();
    EXPECT_EQ(gestures_->FramesShown(), 1);
    EXPECT_EQ(Text(TParameter::EditAlfa), "10");
    EXPECT_EQ(Text(TParameter::EditBeta), "35");
    EXPECT_EQ(Text(TParameter::EditD), "7");
    const std::vector<std::uint8_t> afterDrag = Shown();
    EXPECT_EQ(afterDrag, StartPicture(PanelTexts()));

    ClickStart();
    EXPECT_EQ(Shown(), afterDrag) << "Start afterwards draws the same pixels";
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewGestures, TheShownPicturesLinesAreKeptForSavingAsVectors) {
    const auto startLines = [] {
        TDraw3D view;
        PrepareView(view);
        view.Segments = std::make_unique<TSegmentRecord>();
        try {
            RunDrawing(PanelTexts(), view, {});
        } catch (const FloatFault &) {
        }
        return view.Segments->Segments();
    };
    ASSERT_NE(Draw3D->Segments, nullptr);
    EXPECT_TRUE(Draw3D->Segments->Segments().empty()) << "a white picture";
    Key(Qt::Key_Right);
    Pump();
    ASSERT_EQ(gestures_->FramesShown(), 1);
    EXPECT_EQ(Draw3D->Segments->Segments().size(), 2u * 50 * 49);
    EXPECT_TRUE(Draw3D->Segments->Segments() == startLines()) << "the frame's lines";

    SetText(TParameter::EditD, "0.5"); // Start faults half-way: the lines drawn up to it
    ClickStart();
    const std::vector<TSegment> &kept = Draw3D->Segments->Segments();
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), 2u * 50 * 49);
    EXPECT_TRUE(kept == startLines());
}

TEST_F(ViewGestures, StepsFasterThanFramesDrawOnlyTheNewest) {
    DragThrough(
        {
            300, 200
    },
        {{302, 200}, {304, 200}, {306, 200}, {308, 200}});
    EXPECT_EQ(gestures_->FramesShown(), 0) << "drawn before the input was handled";
    Pump();
    EXPECT_EQ(gestures_->FramesShown(), 1);
    EXPECT_EQ(Text(TParameter::EditAlfa), "26");
    EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
}

TEST_F(ViewGestures, WheelAndKeysStepTheEyeAndHomeReturns) {
    QWheelEvent wheel({300, 200}, ImageWidget()->mapToGlobal(QPoint(300, 200)), {}, {0, 120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ImageWidget(), &wheel);
    Pump();
    EXPECT_EQ(Text(TParameter::EditD), "6.36");
    Key(Qt::Key_Minus);
    Pump();
    EXPECT_EQ(Text(TParameter::EditD), "7") << "6.36 x 1.1 = 6.996";
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Pump();
    Key(Qt::Key_Up);
    Pump();
    EXPECT_EQ(Text(TParameter::EditAlfa), "40");
    EXPECT_EQ(Text(TParameter::EditBeta), "29");
    EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
    Key(Qt::Key_Home);
    Pump();
    EXPECT_EQ(PanelTexts(), kDefaultParameterTexts);
    EXPECT_EQ(Shown(), StartPicture(kDefaultParameterTexts));
    EXPECT_EQ(gestures_->FramesShown(), 5);
}

// Horizontal angle exactly 90 with vertical angle 30 faults in the projection.
TEST_F(ViewGestures, AFaultingFrameIsNotShownAndTheGestureGoesPastIt) {
    {
        TParameterTexts faulting = kDefaultParameterTexts;
        faulting[TParameter::EditAlfa] = "90";
        ASSERT_THROW(StartPicture(faulting), FloatFault) << "90, 30 no longer faults";
    }
    SetText(TParameter::EditAlfa, "91");
    ClickStart();
    const std::vector<std::uint8_t> at91 = Shown();

    Key(Qt::Key_Right);
    Pump();
    EXPECT_EQ(gestures_->FramesShown(), 0);
    EXPECT_EQ(Text(TParameter::EditAlfa), "91") << "the last good frame's text stays";
    EXPECT_EQ(Shown(), at91);

    Key(Qt::Key_Right);
    Pump();
    EXPECT_EQ(gestures_->FramesShown(), 1);
    EXPECT_EQ(Text(TParameter::EditAlfa), "89");
    const std::vector<std::uint8_t> at89 = Shown();
    ClickStart();
    EXPECT_EQ(Shown(), at89);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ViewGestures, AMalformedFieldGivesStartsMessageOnceAndNoTurn) {
    SetText(TParameter::EditX1, "-3,8");
    const std::vector<std::uint8_t> before = Shown();
    DragThrough(
        {
            300, 200
    },
        {{320, 200}, {340, 200}});
    Release({340, 200});
    Pump();
    EXPECT_EQ(messages, std::vector<std::string>{"\"-3,8\" is not a valid number"});
    EXPECT_EQ(QApplication::focusWidget(), Control_Panel->EditX1);
    EXPECT_EQ(Text(TParameter::EditAlfa), "30");
    EXPECT_EQ(gestures_->FramesShown(), 0);
    EXPECT_EQ(Shown(), before);
}

// With the program's own message box, answered as a person would: once it is closed the panel
// is the active window and the malformed field has the focus, so that it can be mended at once.
TEST_F(ViewGestures, AfterAGesturesMessageTheMalformedFieldHasTheFocus) {
    SetText(TParameter::EditX1, "-3,8");
    tk::App().SetErrorHandler({});
    std::string shown;
    QTimer::singleShot(0, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no message box";
        shown = box->text().toStdString();
        box->accept();
    });
    Key(Qt::Key_Right);
    Pump();
    EXPECT_EQ(shown, "\"-3,8\" is not a valid number");
    EXPECT_EQ(QApplication::activeWindow(), &PanelWindow());
    EXPECT_EQ(QApplication::focusWidget(), Control_Panel->EditX1);
}

// A key pressed while a Start run is drawing (handled by the run's message processing between
// its curves), or pressed just before Start with its frame not yet drawn: no frame is drawn,
// during the run or after it, and the fields stay as Start read them.
TEST_F(ViewGestures, AGestureDuringARunDrawsNothing) {
    for (const bool pressedDuringTheRun : {true, false}) {
        SCOPED_TRACE(pressedDuringTheRun ? "pressed during the run" : "its frame pending");
        Key(Qt::Key_Home);
        Pump();
        const int framesBefore = gestures_->FramesShown();
        bool duringTheRun = !pressedDuringTheRun;
        if (pressedDuringTheRun) {
            QTimer::singleShot(0, [&duringTheRun] {
                duringTheRun = Control_Panel->Running();
                Key(Qt::Key_Right);
            });
        } else {
            Key(Qt::Key_Right); // its frame is drawn once events are handled: by the run
        }
        ClickStart();
        Pump();
        ASSERT_TRUE(duringTheRun) << "the key came after the run";
        EXPECT_EQ(gestures_->FramesShown(), framesBefore);
        EXPECT_EQ(Text(TParameter::EditAlfa), "30");
        EXPECT_EQ(Shown(), StartPicture(kDefaultParameterTexts));
    }
}

// Horizontal angle 0 faults too: the field keeps 1, and a step that moves another value draws
// from the 1 that the field and the picture show.
TEST_F(ViewGestures, NoStepSequenceGetsStuckOnAFaultedAngle) {
    {
        TParameterTexts faulting = kDefaultParameterTexts;
        faulting[TParameter::EditAlfa] = "0";
        ASSERT_THROW(StartPicture(faulting), FloatFault) << "0, 30 no longer faults";
    }

    struct Case {
        const char *why;
        std::function<void()> toTheFault;
    };

    const Case cases[] = {
        {"30 presses of Right",
         [] {
             for (int i = 0; i < 30; ++i) {
                 Key(Qt::Key_Right);
                 Pump();
             }
         }},
        {"a drag of 60 pixels to the right, released on 0",
         [] {
             SendMouse(QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton);
             for (int x = 302; x <= 360; x += 2) {
                 SendMouse(QEvent::MouseMove, {x, 200}, Qt::LeftButton);
                 Pump();
             }
             Release({360, 200});
             Pump();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Key(Qt::Key_Home);
        Pump();
        c.toTheFault();
        ASSERT_EQ(Text(TParameter::EditAlfa), "1");
        const std::vector<std::uint8_t> at1 = Shown();
        EXPECT_EQ(at1, StartPicture(PanelTexts()));

        Key(Qt::Key_Plus);
        Pump();
        EXPECT_EQ(Text(TParameter::EditD), "6.36") << "the + key draws again";
        EXPECT_EQ(Text(TParameter::EditAlfa), "1");
        EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
        EXPECT_TRUE(Shown() != at1) << "the picture did not change";

        QWheelEvent wheel({300, 200}, ImageWidget()->mapToGlobal(QPoint(300, 200)), {}, {0, -120},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(ImageWidget(), &wheel);
        Pump();
        EXPECT_EQ(Text(TParameter::EditD), "7") << "so does the wheel";
        EXPECT_EQ(Shown(), at1);

        Key(Qt::Key_Right);
        Pump();
        Key(Qt::Key_Right);
        Pump();
        EXPECT_EQ(Text(TParameter::EditAlfa), "-1") << "repeated turns still pass the fault";
        EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewGestures, GesturesDuringAStartRunAreIgnored) {
    // Queued before the click, handled by the run's message processing after its first curve.
    QCoreApplication::postEvent(&ViewWindow(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    QCoreApplication::postEvent(&ViewWindow(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier));
    ClickStart();
    Pump();
    EXPECT_EQ(gestures_->FramesShown(), 0);
    EXPECT_EQ(PanelTexts(), kDefaultParameterTexts);
    EXPECT_EQ(Shown(), StartPicture(kDefaultParameterTexts));

    Key(Qt::Key_Right);
    Pump();
    EXPECT_EQ(Text(TParameter::EditAlfa), "29") << "the key handled during the run left a trace";
}

// A Start draws from the fields alone: afterwards a drag in progress no longer turns, and a step
// starts from the fields, not from an eye asked before the run whose frame faulted.
TEST_F(ViewGestures, AfterAStartRunTheGesturesStartFromTheFields) {
    DragThrough(
        {
            300, 200
    },
        {{302, 200}});
    Pump();
    ASSERT_EQ(gestures_->StepsTaken(), 1);
    ClickStart();
    SendMouse(QEvent::MouseMove, {320, 200}, Qt::LeftButton); // the button still held
    Pump();
    EXPECT_EQ(gestures_->StepsTaken(), 1) << "the drag went on across the run";
    Release({320, 200});

    SetText(TParameter::EditAlfa, "1");
    ClickStart();
    Key(Qt::Key_Right); // asks 0, which faults: the field keeps 1
    Pump();
    ASSERT_EQ(Text(TParameter::EditAlfa), "1");
    ClickStart();
    Key(Qt::Key_Right);
    Pump();
    EXPECT_EQ(gestures_->LastStep().alfa, 0.0) << "went on from the eye asked before the run";
    EXPECT_EQ(Text(TParameter::EditAlfa), "1");
    EXPECT_TRUE(messages.empty());
}

} // namespace
