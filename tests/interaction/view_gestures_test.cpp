// The view's gestures in the program's own windows (offscreen platform): each step's frame is
// the one Start draws for the texts it leaves, steps faster than frames give one frame, an angle
// whose projection faults is drawn a hundredth on, a frame that faults even so is never shown,
// a malformed field stops the gesture with Start's message; the wheel and + / - zoom, middle
// and Shift drags and Ctrl+arrows pan, Ctrl+Z and Ctrl+Shift+Z go through the earlier texts.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <tuple>

#include "Frame.h"
#include "FrameScheduler.h"
#include "Sweep.h"
#include "ViewGestures.h"
#include "bitmap_pixels.h"
#include "fault.h"
#include "gui_fixture.h"
#include "picture_text.h"

namespace {

class ViewGestures : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        gestures_ = InstallViewGestures(*ThePanel(), *TheView());
        auto *frames = gestures_->findChild<TFrameScheduler *>();
        shown_ = std::make_unique<QSignalSpy>(frames, &TFrameScheduler::FrameShown);
        dropped_ = std::make_unique<QSignalSpy>(frames, &TFrameScheduler::FrameDropped);
        ViewWindow().activateWindow();
        Pump();
    }

    // Frames drawn and shown so far (faulting frames and dropped steps are not shown).
    int FramesShown() const { return static_cast<int>(shown_->count()); }

    // The texts of the last frame that faulted and was not shown.
    TParameterTexts LastDropped() const {
        return dropped_->isEmpty() ? TParameterTexts{}
                                   : dropped_->last().at(0).value<TParameterTexts>();
    }

    static QWidget *ImageWidget() { return (&ViewWindow().Picture()); }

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

    // Wheel notches at `at`: positive away from the user.
    static void Wheel(QPoint at, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent wheel(at, ImageWidget()->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(ImageWidget(), &wheel);
    }

    // A drag with the middle button, or the left one with Shift.
    static void PanDrag(QPoint from, QPoint to, bool middle) {
        const Qt::MouseButton button = middle ? Qt::MiddleButton : Qt::LeftButton;
        const Qt::KeyboardModifiers modifiers = middle ? Qt::NoModifier : Qt::ShiftModifier;
        for (const auto &[type, at, buttons] : {
                 std::tuple{QEvent::MouseButtonPress,   from, Qt::MouseButtons(button)},
                 std::tuple{QEvent::MouseMove,          to,   Qt::MouseButtons(button)},
                 std::tuple{QEvent::MouseButtonRelease, to,   Qt::MouseButtons()      }
        }) {
            QMouseEvent event(type, at, ImageWidget()->mapToGlobal(at), button, buttons, modifiers);
            QApplication::sendEvent(ImageWidget(), &event);
        }
    }

    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&ViewWindow(), key, modifiers);
    }

    static std::string Text(TParameter field) {
        return ThePanel()->EditOf(field)->text().toStdString();
    }

    static void SetText(TParameter field, const char *text) {
        ThePanel()->EditOf(field)->setText(QString::fromLatin1(text));
    }

    static TParameterTexts PanelTexts() { return ThePanel()->FieldTexts(); }

    static std::vector<std::uint8_t> Pixels(const tk::Bitmap &bitmap) { return PixelsOf(bitmap); }

    static std::vector<std::uint8_t> Shown() { return Pixels(TheView()->Image); }

    // What Start draws for the panel's texts, on a view of its own (of the start-up size or
    // another).
    static std::vector<std::uint8_t> StartPicture(const TParameterTexts &texts,
                                                  TPixelSize size = kDefaultPictureSize) {
        TDraw3D view;
        TFunctionLimits limits;
        PrepareView(view, size);
        RunDrawing(texts, view, limits, {});
        return Pixels(view.Image);
    }

    static void ClickStart() { QTest::mouseClick(ThePanel()->Start_Button, Qt::LeftButton); }

    TViewGestures *gestures_ = nullptr;
    std::unique_ptr<QSignalSpy> shown_;
    std::unique_ptr<QSignalSpy> dropped_;
};

TEST_F(ViewGestures, ADragShowsWhatStartDrawsForTheTextsItLeaves) {
    DragThrough(
        {
            300, 200
    },
        {{340, 210}});
    Release({340, 210});
    Pump();
    EXPECT_EQ(FramesShown(), 1);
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
        TFunctionLimits limits;
        PrepareView(view);
        view.Segments = std::make_unique<TSegmentRecord>();
        try {
            RunDrawing(PanelTexts(), view, limits, {});
        } catch (const FloatFault &) {
        }
        return view.Segments->Segments();
    };
    ASSERT_NE(TheView()->Segments, nullptr);
    EXPECT_TRUE(TheView()->Segments->Segments().empty()) << "a white picture";
    Key(Qt::Key_Right);
    Pump();
    ASSERT_EQ(FramesShown(), 1);
    EXPECT_EQ(TheView()->Segments->Segments().size(), 2u * 50 * 49);
    EXPECT_TRUE(TheView()->Segments->Segments() == startLines()) << "the frame's lines";

    SetText(TParameter::EditD, "0.5"); // Start faults half-way: the lines drawn up to it
    ClickStart();
    const std::vector<TSegment> &kept = TheView()->Segments->Segments();
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), 2u * 50 * 49);
    EXPECT_TRUE(kept == startLines());
}

// In a resized view a step's frame is drawn at the picture's new size, its upper y from it.
TEST_F(ViewGestures, AfterAResizeAFrameIsDrawnAtTheViewsSize) {
    ViewWindow().resize(500, 400);
    Pump();
    ASSERT_EQ(TheView()->Image.Width(), 500);
    Key(Qt::Key_Right);
    Pump();
    ASSERT_EQ(FramesShown(), 1);
    EXPECT_EQ(TheView()->Image.Width(), 500);
    EXPECT_EQ(TheView()->Image.Height(), 400);
    EXPECT_EQ(Text(TParameter::EditY2), "2.60") << "-3 + 400 * 7 / 500";
    EXPECT_EQ(Shown(), StartPicture(PanelTexts(), {500, 400}));
}

TEST_F(ViewGestures, StepsFasterThanFramesDrawOnlyTheNewest) {
    DragThrough(
        {
            300, 200
    },
        {{302, 200}, {304, 200}, {306, 200}, {308, 200}});
    EXPECT_EQ(FramesShown(), 0) << "drawn before the input was handled";
    Pump();
    EXPECT_EQ(FramesShown(), 1);
    EXPECT_EQ(Text(TParameter::EditAlfa), "26");
    EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
}

TEST_F(ViewGestures, CtrlWheelAndKeysStepTheEyeAndHomeReturns) {
    Wheel({300, 200}, 1, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(Text(TParameter::EditD), "6.36");
    Key(Qt::Key_Minus, Qt::ControlModifier);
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
    EXPECT_EQ(FramesShown(), 5);
}

// Horizontal angle exactly 90 with vertical angle 30 faults in the projection: a step that
// reaches it draws the nearest angle the way it went, and the field shows that angle.
TEST_F(ViewGestures, AFaultingAngleIsDrawnAHundredthFurtherOn) {
    {
        TParameterTexts faulting = kDefaultParameterTexts;
        faulting[TParameter::EditAlfa] = "90";
        ASSERT_THROW(StartPicture(faulting), FloatFault) << "90, 30 no longer faults";
    }
    SetText(TParameter::EditAlfa, "91");
    ClickStart();

    Key(Qt::Key_Right);
    Pump();
    EXPECT_EQ(FramesShown(), 1);
    EXPECT_EQ(Text(TParameter::EditAlfa), "89.99") << "on the way down";
    const std::vector<std::uint8_t> at8999 = Shown();
    ClickStart();
    EXPECT_EQ(Shown(), at8999) << "Start draws the angle the field shows";

    Key(Qt::Key_Right);
    Pump();
    EXPECT_EQ(Text(TParameter::EditAlfa), "88.99") << "the next step goes on from the field";
    SetText(TParameter::EditAlfa, "89");
    Key(Qt::Key_Left);
    Pump();
    EXPECT_EQ(Text(TParameter::EditAlfa), "90.01") << "on the way up";
    EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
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
    EXPECT_TRUE(Refused(ThePanel()->EditX1)); // its text "-3,8"
    EXPECT_EQ(Text(TParameter::EditAlfa), "30");
    EXPECT_EQ(FramesShown(), 0);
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
    EXPECT_EQ(QApplication::focusWidget(), ThePanel()->EditX1);
}

// A key pressed while a Start run is drawing (handled by the run's message processing between
// its curves), or pressed just before Start with its frame not yet drawn: no frame is drawn,
// during the run or after it, and the fields stay as Start read them.
TEST_F(ViewGestures, AGestureDuringARunDrawsNothing) {
    for (const bool pressedDuringTheRun : {true, false}) {
        SCOPED_TRACE(pressedDuringTheRun ? "pressed during the run" : "its frame pending");
        Key(Qt::Key_Home);
        Pump();
        const int framesBefore = FramesShown();
        bool duringTheRun = !pressedDuringTheRun;
        if (pressedDuringTheRun) {
            QTimer::singleShot(0, [&duringTheRun] {
                duringTheRun = ThePanel()->Running();
                Key(Qt::Key_Right);
            });
        } else {
            Key(Qt::Key_Right); // its frame is drawn once events are handled: by the run
        }
        ClickStart();
        Pump();
        ASSERT_TRUE(duringTheRun) << "the key came after the run";
        EXPECT_EQ(FramesShown(), framesBefore);
        EXPECT_EQ(Text(TParameter::EditAlfa), "30");
        EXPECT_EQ(Shown(), StartPicture(kDefaultParameterTexts));
    }
}

// Horizontal angle 0 faults too: every way to it draws -0.01, and the steps go on from there.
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
        ASSERT_EQ(Text(TParameter::EditAlfa), "-0.01");
        const std::vector<std::uint8_t> atFault = Shown();
        EXPECT_EQ(atFault, StartPicture(PanelTexts()));

        Key(Qt::Key_Plus, Qt::ControlModifier);
        Pump();
        EXPECT_EQ(Text(TParameter::EditD), "6.36") << "Ctrl++ draws again";
        EXPECT_EQ(Text(TParameter::EditAlfa), "-0.01");
        EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
        EXPECT_TRUE(Shown() != atFault) << "the picture did not change";

        Wheel({300, 200}, -1, Qt::ControlModifier);
        Pump();
        EXPECT_EQ(Text(TParameter::EditD), "7") << "so does Ctrl+wheel";
        EXPECT_EQ(Shown(), atFault);

        Key(Qt::Key_Right);
        Pump();
        Key(Qt::Key_Right);
        Pump();
        EXPECT_EQ(Text(TParameter::EditAlfa), "-2.01") << "repeated turns go on";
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
    EXPECT_EQ(FramesShown(), 0);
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
    ASSERT_EQ(FramesShown(), 1);
    ASSERT_EQ(Text(TParameter::EditAlfa), "29");
    ClickStart();
    SendMouse(QEvent::MouseMove, {320, 200}, Qt::LeftButton); // the button still held
    Pump();
    EXPECT_EQ(FramesShown(), 1) << "the drag went on across the run";
    EXPECT_EQ(Text(TParameter::EditAlfa), "29") << "the drag went on across the run";
    Release({320, 200});

    // A distance of 0.5 faults in the drawing, whatever the angles: the frame is not shown.
    SetText(TParameter::EditAlfa, "1");
    SetText(TParameter::EditD, "0.5");
    Key(Qt::Key_Right); // asks 0, drawn at -0.01, which faults all the same: the field keeps 1
    Pump();
    ASSERT_EQ(Text(TParameter::EditAlfa), "1");
    ClickStart();
    const qsizetype dropped = dropped_->count();
    Key(Qt::Key_Right);
    Pump();
    ASSERT_EQ(dropped_->count(), dropped + 1) << "the step's frame faults all the same";
    EXPECT_EQ(LastDropped()[TParameter::EditAlfa], "-0.01")
        << "went on from the eye asked before the run";
    EXPECT_EQ(Text(TParameter::EditAlfa), "1");
    EXPECT_EQ(messages, std::vector<std::string>{"Invalid floating point operation"})
        << "Start's own message only";
}

// A gesture during a Start run is ignored before anything else: not even a malformed field,
// typed during the run, gets a message.
TEST_F(ViewGestures, AGestureDuringARunGivesNoMessage) {
    bool duringTheRun = false;
    QTimer::singleShot(0, [&duringTheRun] {
        duringTheRun = ThePanel()->Running();
        SetText(TParameter::EditX1, "-3,8");
        Key(Qt::Key_Right);
    });
    ClickStart();
    Pump();
    ASSERT_TRUE(duringTheRun) << "the key came after the run";
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(FramesShown(), 0);
    EXPECT_EQ(Text(TParameter::EditAlfa), "30");
}

// A step whose frame faults in the drawing leaves the fields; a step of another value then
// starts from the angle the field shows, not from the one that faulted.
TEST_F(ViewGestures, AfterAFaultedFrameAnotherValueStartsFromTheFields) {
    SetText(TParameter::EditAlfa, "1");
    SetText(TParameter::EditD, "0.5"); // inside the surface: every frame faults
    Key(Qt::Key_Right);
    Pump();
    ASSERT_EQ(dropped_->count(), 1) << "the step was taken and its frame faulted";
    ASSERT_EQ(FramesShown(), 0);
    ASSERT_EQ(Text(TParameter::EditAlfa), "1");
    SetText(TParameter::EditD, "7");
    Key(Qt::Key_Plus, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(Text(TParameter::EditD), "6.36");
    EXPECT_EQ(Text(TParameter::EditAlfa), "1") << "the faulted angle came back";
    EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
    EXPECT_TRUE(messages.empty());
}

// Home writes every field it resets, so whatever one of them holds, Home draws the defaults
// without a message. A malformed field Home leaves alone stops it with Start's message.
TEST_F(ViewGestures, HomeResetsMalformedFieldsItWrites) {
    struct Row {
        const char *why;
        TParameter field;
        const char *text;
    };

    const Row rows[] = {
        {"a parenthesis for a horizontal angle", TParameter::EditAlfa, "("     },
        {"an empty vertical angle",              TParameter::EditBeta, ""      },
        {"a parenthesis for the distance",       TParameter::EditD,    "("     },
        {"a distance beyond a double",           TParameter::EditD,    "1e5000"},
        {"a comma in the lower x",               TParameter::EditX1,   "-3,8"  },
        {"a word for the upper x",               TParameter::EditX2,   "x"     },
        {"a lower y beyond a double",            TParameter::EditY1,   "1e5000"},
        {"a malformed upper y",                  TParameter::EditY2,   "1.2.3" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        Key(Qt::Key_Left, Qt::ShiftModifier); // away from the defaults first
        Pump();
        SetText(row.field, row.text);
        const int frames = FramesShown();
        Key(Qt::Key_Home);
        Pump();
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(PanelTexts(), kDefaultParameterTexts);
        EXPECT_EQ(FramesShown(), frames + 1);
        EXPECT_EQ(Shown(), StartPicture(kDefaultParameterTexts));
    }

    Key(Qt::Key_Left);
    Pump();
    const TParameterTexts before = PanelTexts();
    const std::vector<std::uint8_t> picture = Shown();
    SetText(TParameter::EditBoundX1, "-2,5");
    Key(Qt::Key_Home);
    Pump();
    EXPECT_TRUE(Refused(ThePanel()->EditBoundX1)) << "a function limit is not Home's";
    EXPECT_EQ(Text(TParameter::EditAlfa), before[TParameter::EditAlfa]);
    EXPECT_EQ(Shown(), picture);
}

// Motions out and back by as much end at the texts they started from, exactly: an angle drawn a
// hundredth past one whose projection faults takes the hundredth back as the motion goes on,
// and a zoom out takes a zoom in back, whatever the rounding of the texts on the way.
TEST_F(ViewGestures, OutAndBackByAsMuchGivesTheTextsBack) {
    {
        TParameterTexts faulting = kDefaultParameterTexts;
        faulting[TParameter::EditAlfa] = "0";
        ASSERT_THROW(StartPicture(faulting), FloatFault) << "0, 30 no longer faults";
        faulting = kDefaultParameterTexts;
        faulting[TParameter::EditBeta] = "0";
        ASSERT_THROW(StartPicture(faulting), FloatFault) << "30, 0 no longer faults";
    }
    // A drag from (300, 200) by the moves, each drawn (Pump) or all before one frame.
    const auto drag = [](const std::vector<QPoint> &moves, bool eachDrawn = true) {
        QPoint at(300, 200);
        SendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        for (const QPoint move : moves) {
            at += move;
            SendMouse(QEvent::MouseMove, at, Qt::LeftButton);
            if (eachDrawn) {
                Pump();
            }
        }
        Release(at);
        Pump();
    };
    // `count` motions by `by`: 2 pixels a motion are a degree, and from 30 the 30th reaches 0.
    const auto motions = [&drag](QPoint by, int count, bool eachDrawn = true) {
        drag(std::vector<QPoint>(static_cast<std::size_t>(count), by), eachDrawn);
    };
    const auto repeated = [](int times, Qt::Key key) {
        for (int i = 0; i < times; ++i) {
            Key(key);
            Pump();
        }
    };

    struct Row {
        const char *why;
        std::function<void()> out;
        std::function<void()> back;
        TParameter passes; // a field that shows another text between out and back
        const char *between;
    };

    // clang-format off
    const Row rows[] = {
        {"a drag 100 pixels right and back",
         [&] { motions({2, 0}, 50); }, [&] { motions({-2, 0}, 50); },
         TParameter::EditAlfa, "-20"},
        {"the same, faster than frames",
         [&] { motions({2, 0}, 50, false); }, [&] { motions({-2, 0}, 50, false); },
         TParameter::EditAlfa, "-20"},
        {"a drag right onto 0, down and up there, and back",
         [&] { drag({{60, 0}, {0, 2}, {0, -2}}); }, [&] { motions({-2, 0}, 30); },
         TParameter::EditAlfa, "-0.01"},
        {"a drag up past a vertical 0 and back",
         [&] { motions({0, -2}, 40); }, [&] { motions({0, 2}, 40); },
         TParameter::EditBeta, "-10"},
        {"Right onto 0 and one further, Left as often", [&] { repeated(31, Qt::Key_Right); },
         [&] { repeated(31, Qt::Key_Left); }, TParameter::EditAlfa, "-1"},
        {"Right onto 0, Left as often",
         [&] { repeated(30, Qt::Key_Right); }, [&] { repeated(30, Qt::Key_Left); },
         TParameter::EditAlfa, "-0.01"},
        {"Zoom In, Zoom Out", [] { Key(Qt::Key_Plus); }, [] { Key(Qt::Key_Minus); },
         TParameter::EditY1, "-2.533"},
        {"Zoom Out, Zoom In", [] { Key(Qt::Key_Minus); }, [] { Key(Qt::Key_Plus); },
         TParameter::EditY1, "-3.5838"},
        {"three notches in at the pointer, three out",
         [] {
             for (int i = 0; i < 3; ++i) {
                 Wheel({100, 400}, 1);
                 Pump();
             }
         },
         [] { Wheel({100, 400}, -3); }, TParameter::EditX2, "0.2418"},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        Key(Qt::Key_Home);
        Pump();
        row.out();
        Pump();
        EXPECT_EQ(Text(row.passes), row.between) << "the motion out";
        row.back();
        Pump();
        EXPECT_EQ(PanelTexts(), kDefaultParameterTexts);
        EXPECT_EQ(Shown(), StartPicture(kDefaultParameterTexts));
    }
    EXPECT_TRUE(messages.empty());
}

bool Red(const std::vector<std::uint8_t> &pixels, int column, int row) {
    return pixels[3 * (static_cast<std::size_t>(row) * kViewWidth + column)] != 255;
}

// The width and height of the red pixels' bounding box.
std::pair<int, int> Extent(const std::vector<std::uint8_t> &pixels) {
    int left = kViewWidth, right = -1, top = kViewHeight, bottom = -1;
    for (int row = 0; row < kViewHeight; ++row) {
        for (int column = 0; column < kViewWidth; ++column) {
            if (Red(pixels, column, row)) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    }
    return {right - left + 1, bottom - top + 1};
}

// The share of the red pixels of `before` that are red in `after` moved by (dx, dy), of those
// whose moved place lies in the picture.
double ShareMoved(const std::vector<std::uint8_t> &before, const std::vector<std::uint8_t> &after,
                  int dx, int dy) {
    int inside = 0;
    int moved = 0;
    for (int row = 0; row < kViewHeight; ++row) {
        for (int column = 0; column < kViewWidth; ++column) {
            const int c = column + dx;
            const int r = row + dy;
            if (Red(before, column, row) && c >= 0 && c < kViewWidth && r >= 0 && r < kViewHeight) {
                ++inside;
                moved += Red(after, c, r) ? 1 : 0;
            }
        }
    }
    return static_cast<double>(moved) / inside;
}

TEST_F(ViewGestures, TheWheelAndPlusMinusZoomTheWindow) {
    Key(Qt::Key_Plus);
    Pump();
    EXPECT_EQ(Text(TParameter::EditX1), "-3.1") << "about the centre, 1.25 times larger";
    EXPECT_EQ(Text(TParameter::EditX2), "2.5");
    EXPECT_EQ(Text(TParameter::EditY1), "-2.533");
    EXPECT_EQ(Text(TParameter::EditY2), "1.20") << "derived as the panel derives it";
    EXPECT_EQ(Text(TParameter::EditD), "7") << "the eye stays";
    EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
    Key(Qt::Key_Minus);
    Pump();
    EXPECT_EQ(Text(TParameter::EditX1), "-3.8");
    EXPECT_EQ(Text(TParameter::EditX2), "3.2");

    // Out about the pointer: the plane's point under it stays under it (within a pixel).
    const QPoint at(100, 400);
    const auto pointed = [at] {
        const double x1 = std::stod(Text(TParameter::EditX1));
        const double x2 = std::stod(Text(TParameter::EditX2));
        const double y1 = std::stod(Text(TParameter::EditY1));
        const double y2 = std::stod(Text(TParameter::EditY2));
        return std::tuple{x1 + (at.x() + 0.5) / kViewWidth * (x2 - x1),
                          y2 - (at.y() + 0.5) / kViewHeight * (y2 - y1), (x2 - x1) / kViewWidth};
    };
    const auto [u, v, pixel] = pointed();
    const auto before = Extent(Shown());
    for (int notch = 0; notch < 3; ++notch) {
        Wheel(at, -1);
    }
    Pump();
    const auto [uOut, vOut, pixelOut] = pointed();
    EXPECT_NEAR(pixelOut / (pixel * 1.25 * 1.25 * 1.25), 1.0, 1e-4) << "three notches out";
    EXPECT_NEAR(uOut, u, pixelOut);
    EXPECT_NEAR(vOut, v, pixelOut);
    EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
    const auto after = Extent(Shown());
    EXPECT_NEAR(before.first / static_cast<double>(after.first), 1.953125, 0.03) << "smaller";
    EXPECT_NEAR(before.second / static_cast<double>(after.second), 1.953125, 0.03);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewGestures, PanMovesThePictureWithThePointer) {
    for (const bool middle : {true, false}) {
        SCOPED_TRACE(middle ? "middle button" : "Shift and the left button");
        Key(Qt::Key_Home);
        Pump();
        const std::vector<std::uint8_t> before = Shown();
        PanDrag({300, 200}, {340, 230}, middle);
        Pump();
        EXPECT_EQ(Text(TParameter::EditX1), "-4.1733") << "40 pixels of 7/750";
        EXPECT_EQ(Text(TParameter::EditX2), "2.8267");
        EXPECT_EQ(Text(TParameter::EditY1), "-2.7198") << "30 pixels of 4.67/500";
        EXPECT_EQ(Text(TParameter::EditAlfa), "30") << "no turn";
        EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
        EXPECT_GT(ShareMoved(before, Shown(), 40, 30), 0.95) << "moved with the pointer";
        EXPECT_LT(ShareMoved(before, Shown(), 0, 0), 0.5);
    }
    Key(Qt::Key_Home);
    Pump();
    Key(Qt::Key_Right, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(Text(TParameter::EditX1), "-4.5") << "Ctrl+Right: a tenth of the picture";
    EXPECT_EQ(Text(TParameter::EditX2), "2.5");
    Key(Qt::Key_Home);
    Pump();
    EXPECT_EQ(PanelTexts(), kDefaultParameterTexts) << "Home restores the window too";
}

// The view's context menu lists the zoom and undo commands with their keys, after Reset View.
TEST_F(ViewGestures, TheMenuOffersZoomUndoAndTheFunction) {
    std::vector<std::string> entries;
    QTimer::singleShot(0, [&entries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions()) {
            entries.push_back(action->text().toStdString() + " " +
                              action->shortcut().toString().toStdString());
        }
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("Zoom In")) {
                action->trigger();
            }
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, {300, 200},
                            ImageWidget()->mapToGlobal(QPoint(300, 200)));
    QApplication::sendEvent(ImageWidget(), &event);
    Pump();
    const std::vector<std::string> expected{"Save Picture As\u2026 Ctrl+S",
                                            "Copy Picture Ctrl+C",
                                            "Reset View Home",
                                            "Fit to View F",
                                            "Zoom In +",
                                            "Zoom Out -",
                                            "Undo Ctrl+Z",
                                            "Redo Ctrl+Shift+Z",
                                            "&Function\u2026 Ctrl+F",
                                            "Hidden Lines H",
                                            "Axes A",
                                            "&Colour by Height ",
                                            "Lines Across the Edge ",
                                            "Back Side in Blue B",
                                            " ",
                                            "Show Control Panel "};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(Text(TParameter::EditX1), "-3.1") << "Zoom In zooms about the centre";
}

// A long text written by a gesture shows its start: the field's cursor is at the front.
TEST_F(ViewGestures, AWrittenFieldShowsTheStartOfItsText) {
    SetText(TParameter::EditD, "986678.91");
    ThePanel()->EditD->setCursorPosition(9);
    Wheel({300, 200}, 1, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(Text(TParameter::EditD), "896980.83");
    EXPECT_EQ(ThePanel()->EditD->cursorPosition(), 0);
    ThePanel()->EditX1->setCursorPosition(4);
    PanDrag({300, 200}, {301, 200}, true);
    Pump();
    EXPECT_EQ(Text(TParameter::EditX1), "-3.8093");
    EXPECT_EQ(ThePanel()->EditX1->cursorPosition(), 0);
}

// Ctrl+Z goes back a gesture at a time (a drag, a wheel burst, a key, typed texts, a Start run)
// and Ctrl+Shift+Z forward; each picture is the one Start draws for the texts.
TEST_F(ViewGestures, UndoAndRedoGoThroughTheFieldsEarlierTexts) {
    std::vector<TParameterTexts> states{PanelTexts()};
    std::vector<std::vector<std::uint8_t>> pictures{Shown()};
    const auto remember = [&] {
        Pump();
        states.push_back(PanelTexts());
        pictures.push_back(Shown());
    };
    DragThrough(
        {
            300, 200
    },
        {{310, 200}, {320, 205}});
    Release({320, 205});
    remember(); // one drag, two frames: one step
    Wheel({375, 250}, 1);
    Pump(); // each notch drawn, as a user's are
    Wheel({375, 250}, 1);
    remember(); // one burst of two notches
    Key(Qt::Key_Up);
    remember();
    SetText(TParameter::EditBeta, "50");
    ClickStart();
    remember(); // typed and drawn by Start
    Key(Qt::Key_Plus, Qt::ControlModifier);
    remember();
    ASSERT_EQ(states.size(), 6u);

    for (std::size_t i = states.size() - 1; i-- > 0;) {
        Key(Qt::Key_Z, Qt::ControlModifier);
        Pump();
        SCOPED_TRACE("back to state " + std::to_string(i));
        EXPECT_EQ(PanelTexts(), states[i]);
        EXPECT_EQ(Shown(), StartPicture(states[i]));
        if (i > 0) {
            EXPECT_EQ(Shown(), pictures[i]) << "pixel for pixel the picture shown before";
        }
    }
    Key(Qt::Key_Z, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(PanelTexts(), states[0]) << "nothing before the first";
    for (std::size_t i = 1; i < 3; ++i) {
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        Pump();
        EXPECT_EQ(PanelTexts(), states[i]);
        EXPECT_EQ(Shown(), pictures[i]);
    }
    Key(Qt::Key_Left); // a new step drops what was undone
    Pump();
    const TParameterTexts afterNew = PanelTexts();
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Pump();
    EXPECT_EQ(PanelTexts(), afterNew) << "nothing to redo";
    Key(Qt::Key_Z, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(PanelTexts(), states[2]);
    EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
    EXPECT_TRUE(messages.empty());
}

// What a frame with hidden lines (and the options given) draws for the texts, and the lines it
// records.
std::pair<std::vector<std::uint8_t>, std::vector<TSegment>>
HiddenPicture(const TParameterTexts &texts, TFrameOptions options = {.hidden = true}) {
    TDraw3D view;
    PrepareView(view);
    view.Segments = std::make_unique<TSegmentRecord>();
    EXPECT_FALSE(DrawFrame(texts, {}, options, view));
    return {PixelsOf(view.Image), view.Segments->Segments()};
}

// A checkable entry of the menu as the menu shows it: checked or not, enabled or not; chosen
// when `trigger` says so.
struct EntryState {
    bool checked;
    bool enabled;

    bool operator==(const EntryState &) const = default;
};

std::optional<EntryState> CheckableEntry(QWidget *image, const QString &text, bool trigger) {
    std::optional<EntryState> state;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions()) {
            if (action->text() == text && action->isCheckable()) {
                state = EntryState{action->isChecked(), action->isEnabled()};
                if (trigger) {
                    action->trigger();
                }
            }
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, {0, 0}, image->mapToGlobal(QPoint()));
    QApplication::sendEvent(image, &event);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return state;
}

// The menu's Hidden Lines entry, as the menu shows it: checkable, and checked or not.
std::optional<bool> HiddenLinesEntryChecked(QWidget *image, bool trigger) {
    const std::optional<EntryState> state =
        CheckableEntry(image, QStringLiteral("Hidden Lines"), trigger);
    return state ? std::optional(state->checked) : std::nullopt;
}

// H switches hidden lines: the picture is drawn again at once from the fields less what the
// surface hides, and H again gives the plain picture back byte for byte. The menu entry shows
// the option and switches it too; Start, a gesture, the lines kept for saving and the picture's
// description follow it. A field that is not a number is reported and leaves it as it was.
TEST_F(ViewGestures, HiddenLinesSwitchTheShownPictureAtOnceAndBack) {
    ClickStart();
    const std::vector<std::uint8_t> plain = Shown();
    const auto description = [] { return ImageWidget()->accessibleDescription().toStdString(); };
    const std::string removed = ", hidden lines removed";
    EXPECT_FALSE(description().ends_with(removed));

    Key(Qt::Key_H);
    Pump();
    const auto [hidden, hiddenLines] = HiddenPicture(PanelTexts());
    EXPECT_EQ(Shown(), hidden);
    EXPECT_NE(hidden, plain);
    EXPECT_EQ(TheView()->Segments->Segments(), hiddenLines) << "saved as it is shown";
    EXPECT_TRUE(description().ends_with(removed)) << description();
    EXPECT_EQ(HiddenLinesEntryChecked(ImageWidget(), false), std::optional(true));

    Key(Qt::Key_H);
    Pump();
    EXPECT_EQ(Shown(), plain) << "the plain picture back, byte for byte";
    EXPECT_FALSE(description().ends_with(removed));
    EXPECT_EQ(HiddenLinesEntryChecked(ImageWidget(), true), std::optional(false));
    Pump();
    EXPECT_EQ(Shown(), hidden) << "the menu entry switches them on";

    ClickStart();
    EXPECT_EQ(Shown(), hidden) << "Start draws with them";
    EXPECT_TRUE(description().ends_with(removed)) << description();
    Key(Qt::Key_Right);
    Pump();
    EXPECT_EQ(Text(TParameter::EditAlfa), "29");
    EXPECT_EQ(Shown(), HiddenPicture(PanelTexts()).first) << "and every gesture";

    SetText(TParameter::EditD, "seven");
    Key(Qt::Key_H);
    Pump();
    EXPECT_TRUE(Refused(ThePanel()->EditD));
    EXPECT_TRUE(ThePanel()->DrawingOptions().hidden) << "left as it was";
}

// What a frame with `options` draws for the texts, and the lines it records.
std::pair<std::vector<std::uint8_t>, std::vector<TSegment>>
OptionPicture(const TParameterTexts &texts, const TFrameOptions &options) {
    return HiddenPicture(texts, options);
}

// Whether the menu's checkable entry `text` is checked; chosen when `trigger` says so.
std::optional<bool> EntryChecked(QWidget *image, const char *text, bool trigger) {
    const std::optional<EntryState> state = CheckableEntry(image, QString::fromUtf8(text), trigger);
    return state ? std::optional(state->checked) : std::nullopt;
}

// The lowest and the highest sample of the built-in function over the default limits, from its
// closed form at the sweep's grid (a 0.1 step over -2.5..2.5 both ways), to two decimals as a
// description writes them.
std::string DefaultHeights() {
    double lowest = 1e9;
    double highest = -1e9;
    for (int i = 0; i <= 50; ++i) {
        for (int j = 0; j <= 50; ++j) {
            const double x = -2.5 + 0.1 * i;
            const double y = -2.5 + 0.1 * j;
            const double z = std::exp(-x * x - y * y) * std::cos(4 * x * x + 2 * y * y);
            lowest = std::min(lowest, z);
            highest = std::max(highest, z);
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "heights from \u2212%.2f to %.0f", -lowest, highest);
    return text;
}

// A switches the box with axes: the picture is the frame's with the box (the renderer's --axes
// picture) at once, its lines kept for saving, the description names the box and the heights;
// A again gives the plain picture back byte for byte. The menu entry shows and switches it;
// Start and the gestures draw it too; with hidden lines both stages are drawn.
TEST_F(ViewGestures, AxesSwitchTheBoxOnAtOnceAndOffAgain) {
    ClickStart();
    const std::vector<std::uint8_t> plain = Shown();
    const auto description = [] { return ImageWidget()->accessibleDescription().toStdString(); };
    const std::string boxed = ", in a box with axes, " + DefaultHeights();
    EXPECT_EQ(boxed, ", in a box with axes, heights from \u22120.44 to 1") << "the oracle itself";
    EXPECT_FALSE(description().ends_with(boxed));
    const std::string before = description();

    Key(Qt::Key_A);
    Pump();
    TPictureText text;
    const auto [axes, axesLines] = OptionPicture(PanelTexts(), {.axes = true, .text = &text});
    EXPECT_EQ(Shown(), axes);
    EXPECT_NE(axes, plain);
    EXPECT_EQ(TheView()->Segments->Segments(), axesLines) << "saved as it is shown";
    EXPECT_EQ(description(), before + boxed);
    EXPECT_EQ(EntryChecked(ImageWidget(), "Axes", false), std::optional(true));

    Key(Qt::Key_A);
    Pump();
    EXPECT_EQ(Shown(), plain) << "the plain picture back, byte for byte";
    EXPECT_EQ(description(), before);
    EXPECT_EQ(EntryChecked(ImageWidget(), "Axes", true), std::optional(false));
    Pump();
    EXPECT_EQ(Shown(), axes) << "the menu entry switches it on";

    ClickStart();
    EXPECT_EQ(Shown(), axes) << "Start draws it";
    EXPECT_EQ(description(), before + boxed) << "and says so";
    Key(Qt::Key_H);
    Pump();
    EXPECT_EQ(Shown(), OptionPicture(PanelTexts(), {.hidden = true, .axes = true}).first)
        << "hidden lines and the box together";
    EXPECT_TRUE(description().ends_with(", hidden lines removed" + boxed)) << description();
    Key(Qt::Key_Right);
    Pump();
    EXPECT_EQ(Shown(), OptionPicture(PanelTexts(), {.hidden = true, .axes = true}).first)
        << "and every gesture";
}

} // namespace

namespace {

// F fits the window to the surface: the fields show the fitted limits as a zoom writes them and
// the picture is Start's for them; it is one step of the undo history, and +, - and Home go on
// from it. Where the eye's projection faults nothing changes.
TEST_F(ViewGestures, FitToViewWritesTheFittedWindowAsOneStep) {
    ClickStart();
    const TParameterTexts before = PanelTexts();
    Key(Qt::Key_F);
    Pump();
    // The default surface from the default eye fills 90 % of the default picture's width.
    const std::vector<std::string> fitted{"-4.1228", "3.3469", "-3.2687", "1.71"};
    const auto window = [this] {
        return std::vector<std::string>{Text(TParameter::EditX1), Text(TParameter::EditX2),
                                        Text(TParameter::EditY1), Text(TParameter::EditY2)};
    };
    EXPECT_EQ(window(), fitted);
    EXPECT_EQ(Shown(), StartPicture(PanelTexts()));
    Key(Qt::Key_Z, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(PanelTexts(), before) << "the fit is one step";
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Pump();
    EXPECT_EQ(window(), fitted);
    Key(Qt::Key_Plus);
    Pump();
    EXPECT_NE(window(), fitted) << "zoomed in from the fitted window";
    Key(Qt::Key_Minus);
    Pump();
    EXPECT_EQ(window(), fitted) << "and out again to it";
    Key(Qt::Key_Home);
    Pump();
    EXPECT_EQ(PanelTexts(), before) << "Home from the fitted window";

    SetText(TParameter::EditAlfa, "90");
    Key(Qt::Key_F);
    Pump();
    EXPECT_EQ(Text(TParameter::EditX1), "-3.8") << "a faulting eye fits nothing";
}

// Each drawing option's menu entry, switched on and off again: the picture is the frame's with
// the option, then the plain one byte for byte.
struct OptionEntryRow {
    const char *why;
    const char *entry;
    TFrameOptions options;
    const char *described; // what the description adds after the eye
};

TEST_F(ViewGestures, EachOptionEntrySwitchesItsStageOnAndOff) {
    TPictureText text;
    const OptionEntryRow rows[] = {
        {"the box with axes",
         "Axes",                                           {.axes = true, .text = &text},
         ", in a box with axes, heights from \u22120.44 to 1"                                      },
        {"viridis with its bar",
         "&Colour by Height",                              {.heightColours = TPalette::Viridis},
         ", heights from \u22120.44 to 1"                                                          },
        {"lines cut at the edge", "Lines Across the Edge", {.clipLines = true},                  ""},
    };
    SetText(TParameter::EditD, "3"); // near enough for lines to leave the picture
    ClickStart();
    const std::vector<std::uint8_t> plain = Shown();
    const auto description = [] { return ImageWidget()->accessibleDescription().toStdString(); };
    const std::string plainDescription = description();
    for (const OptionEntryRow &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(EntryChecked(ImageWidget(), row.entry, true), std::optional(false));
        Pump();
        EXPECT_EQ(Shown(), OptionPicture(PanelTexts(), row.options).first);
        EXPECT_NE(Shown(), plain);
        EXPECT_EQ(description(), plainDescription + row.described);
        EXPECT_EQ(EntryChecked(ImageWidget(), row.entry, true), std::optional(true));
        Pump();
        EXPECT_EQ(Shown(), plain);
        EXPECT_EQ(description(), plainDescription);
    }
}

// B (or the menu's "Back Side in Blue") draws, with hidden lines, the pixels where the eye sees
// the underside in blue, at once and in the same pixels; B again gives the red picture back.
// Without hidden lines the entry is greyed out and B does nothing. Start, a gesture, the lines
// kept for saving and the picture's description follow it.
TEST_F(ViewGestures, BackSideColoursTheUndersideWhileHiddenLinesAreOn) {
    const QString entry = QStringLiteral("Back Side in Blue");
    const auto description = [] { return ImageWidget()->accessibleDescription().toStdString(); };
    const std::string blue = ", hidden lines removed, the underside in blue";
    const TFrameOptions withBack{.hidden = true, .backColour = kBackSideBlue};
    SetText(TParameter::EditBeta, "-25"); // from below: much of the underside shows
    ClickStart();
    const std::vector<std::uint8_t> plain = Shown();
    EXPECT_EQ(CheckableEntry(ImageWidget(), entry, false), (EntryState{false, false}));
    Key(Qt::Key_B);
    Pump();
    EXPECT_EQ(Shown(), plain) << "no effect without hidden lines";
    EXPECT_FALSE(ThePanel()->DrawingOptions().backColour);

    Key(Qt::Key_H);
    Pump();
    const std::vector<std::uint8_t> hidden = Shown();
    EXPECT_EQ(CheckableEntry(ImageWidget(), entry, false), (EntryState{false, true}));
    Key(Qt::Key_B);
    Pump();
    const auto [coloured, colouredLines] = HiddenPicture(PanelTexts(), withBack);
    EXPECT_EQ(Shown(), coloured);
    EXPECT_NE(coloured, hidden);
    EXPECT_EQ(TheView()->Segments->Segments(), colouredLines) << "saved as it is shown";
    EXPECT_TRUE(description().ends_with(blue)) << description();
    EXPECT_EQ(CheckableEntry(ImageWidget(), entry, true), (EntryState{true, true}));
    Pump();
    EXPECT_EQ(Shown(), hidden) << "the menu entry switches it off, byte for byte";
    EXPECT_EQ(CheckableEntry(ImageWidget(), entry, true), (EntryState{false, true}));
    Pump();
    EXPECT_EQ(Shown(), coloured) << "and on";

    ClickStart();
    EXPECT_EQ(Shown(), coloured) << "Start draws with it";
    Key(Qt::Key_Right);
    Pump();
    EXPECT_EQ(Shown(), HiddenPicture(PanelTexts(), withBack).first) << "and every gesture";

    Key(Qt::Key_H);
    Pump();
    EXPECT_EQ(CheckableEntry(ImageWidget(), entry, false), (EntryState{true, false}))
        << "kept, greyed out, while hidden lines are off";
    EXPECT_FALSE(description().ends_with(blue));
}

} // namespace
