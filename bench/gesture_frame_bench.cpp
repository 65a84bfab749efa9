// Turning the surface in the window program: one gesture frame (the fields read, the whole mesh
// drawn off the screen, the picture copied and repainted once) for each kind of gesture (turn,
// zoom by key and by wheel, distance by Ctrl+wheel, pan, undo) and a drag of 100 steps through
// the view's real event handling. Run it under the platform to be measured: Xvfb (xvfb-run), or
// QT_QPA_PLATFORM=offscreen for the program's own share without an X server.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <functional>
#include <optional>

#include "ControlPanel.h"
#include "Draw3D.h"
#include "Formula.h"
#include "FrameScheduler.h"
#include "ViewGestures.h"
#include "application.h"
#include "image_window.h"
#include "picture_text.h"
#include "program_windows.h"

namespace {

// The program as the main block starts it, with its gestures.
class Program {
  public:
    Program() {
        application_.SetErrorHandler([this](const std::string &text) { message_ = text; });
        TViewGestures *gestures = InstallViewGestures(panel_, *panel_.Draw3D());
        QObject::connect(gestures->findChild<TFrameScheduler *>(), &TFrameScheduler::FrameShown,
                         [this] { ++framesShown_; });
        application_.ProcessMessages(); // both windows shown and painted
    }

    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    static QWidget *Image() { return &ThePanel()->ViewWindow().Picture(); }

    static void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                      Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent event(type, at, Image()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(Image(), &event);
    }

    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&ThePanel()->ViewWindow(), &event);
    }

    // The view's command for `keys`, as if they were pressed (a key event sent to the window
    // would not pass through Qt's shortcut map).
    static void Shortcut(const QKeySequence &keys) {
        for (QAction *action : ThePanel()->ViewWindow().actions()) {
            if (action->shortcuts().contains(keys)) {
                action->trigger();
                return;
            }
        }
    }

    static void Wheel(int notches, Qt::KeyboardModifiers modifiers) {
        const QPoint at(300, 200);
        QWheelEvent wheel(at, Image()->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Image(), &wheel);
    }

    // Reports a message or frames that were not shown, as the benchmark's error.
    void Check(benchmark::State &state, int framesWanted) const {
        if (!message_.empty()) {
            state.SkipWithError(message_.c_str());
        } else if (framesShown_ != framesWanted) {
            state.SkipWithError("a frame was not shown");
        }
        state.counters["frames"] = framesShown_;
    }

  private:
    tk::Application application_;
    TControl_Panel panel_;
    int framesShown_ = 0; // frames drawn and shown so far
    std::string message_;
};

// With an argument of 1 the surface is a typed formula, the built-in function's own.
void TypeFormulaIfAsked(const benchmark::State &state) {
    if (state.range(0) == 1) {
        ThePanel()->SetSurface(SurfaceOf(std::make_shared<TFormula>(kBuiltInFormula)));
    }
}

// One frame of a gesture kind, in and out (or back and forth) by turns, each drawn when the
// event loop is next idle.
void GestureFrames(benchmark::State &state, const std::function<void(bool there)> &step,
                   const std::function<void()> &begin = {}) {
    Program program;
    TypeFormulaIfAsked(state);
    if (begin) {
        begin();
    }
    int frames = 0;
    for (auto _ : state) {
        step(frames % 2 == 0);
        QCoreApplication::processEvents();
        ++frames;
    }
    program.Check(state, frames);
}

// One arrow key: a turn by a degree.
void BM_GestureFrame(benchmark::State &state) {
    GestureFrames(state, [](bool there) { Program::Key(there ? Qt::Key_Left : Qt::Key_Right); });
}

// The same with hidden lines: the arrow key's frame against the whole surface.
void BM_HiddenLinesGestureFrame(benchmark::State &state) {
    GestureFrames(
        state, [](bool there) { Program::Key(there ? Qt::Key_Left : Qt::Key_Right); },
        [] { ThePanel()->SetDrawingOptions({.hidden = true}); });
}

// The arrow key's frame with `options`, the labels in one face opened before, as the window
// keeps one.
void OptionFrames(benchmark::State &state, TFrameOptions options) {
    const TPictureText face;
    options.text = &face;
    GestureFrames(
        state, [](bool there) { Program::Key(there ? Qt::Key_Left : Qt::Key_Right); },
        [&options] { ThePanel()->SetDrawingOptions(options); });
}

// With the box and colour by height, its bar labelled.
void BM_AxesColourGestureFrame(benchmark::State &state) {
    OptionFrames(state, {.heightColours = TPalette::Viridis, .axes = true});
}

// With hidden lines, the box and colour by height together.
void BM_HiddenAxesColourGestureFrame(benchmark::State &state) {
    OptionFrames(state, {.hidden = true, .heightColours = TPalette::Viridis, .axes = true});
}

// The same with the underside in the back colour: the sides kept beside the depth.
void BM_BackSideGestureFrame(benchmark::State &state) {
    GestureFrames(
        state, [](bool there) { Program::Key(there ? Qt::Key_Left : Qt::Key_Right); },
        [] { ThePanel()->SetDrawingOptions({.hidden = true, .backColour = kBackSideBlue}); });
}

// The same on a grid of N x N steps (the second argument).
void BM_GestureFrameOnGrid(benchmark::State &state) {
    const int steps = static_cast<int>(state.range(1));
    GestureFrames(
        state, [](bool there) { Program::Key(there ? Qt::Key_Left : Qt::Key_Right); },
        [steps] {
            ThePanel()->SetSurface(ThePanel()->Surface().WithGrid({steps, steps}));
        });
}

// + and - about the centre.
void BM_ZoomKeyFrame(benchmark::State &state) {
    GestureFrames(state, [](bool there) { Program::Key(there ? Qt::Key_Plus : Qt::Key_Minus); });
}

// A wheel notch about the pointer.
void BM_ZoomWheelFrame(benchmark::State &state) {
    GestureFrames(state, [](bool there) { Program::Wheel(there ? 1 : -1, Qt::NoModifier); });
}

// A Ctrl+wheel notch: the distance.
void BM_DistanceWheelFrame(benchmark::State &state) {
    GestureFrames(state, [](bool there) { Program::Wheel(there ? 1 : -1, Qt::ControlModifier); });
}

// A middle-button drag, a pixel a motion, to and fro.
void BM_PanFrame(benchmark::State &state) {
    GestureFrames(
        state,
        [](bool there) {
            Program::Mouse(QEvent::MouseMove, {there ? 301 : 300, 250}, Qt::MiddleButton,
                           Qt::NoButton);
        },
        [] {
            Program::Mouse(QEvent::MouseButtonPress, {300, 250}, Qt::MiddleButton,
                           Qt::MiddleButton);
        });
}

// Ctrl+Z and Ctrl+Shift+Z by turns over one arrow step.
void BM_UndoFrame(benchmark::State &state) {
    Program program;
    TypeFormulaIfAsked(state);
    Program::Key(Qt::Key_Left);
    QCoreApplication::processEvents();
    int frames = 1;
    for (auto _ : state) {
        Program::Shortcut(frames % 2 == 1 ? QKeySequence(Qt::CTRL | Qt::Key_Z)
                                          : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCoreApplication::processEvents();
        ++frames;
    }
    program.Check(state, frames);
}

// A drag of 100 motions of one pixel, each handled before the next arrives: 100 frames, the
// horizontal angle from 30 to 80 degrees and back by turns (no angle on the way faults).
void BM_Drag100Steps(benchmark::State &state) {
    Program program;
    int frames = 0;
    for (auto _ : state) {
        const int direction = frames % 200 == 0 ? -1 : 1;
        QPoint at(300, 250);
        Program::Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        for (int step = 0; step < 100; ++step) {
            at += QPoint(direction, 0);
            Program::Mouse(QEvent::MouseMove, at, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        Program::Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        frames += 100;
    }
    program.Check(state, frames);
}

// Process CPU time beside real time: Qt may convert the image for a repaint on its pooled
// threads, which the main thread's clock would not see.
// Each gesture kind with the built-in function (argument 0) and with that function typed as a
// formula (argument 1), so that both draw the same mesh and differ only in how it is sampled.
void FrameArgs(benchmark::internal::Benchmark *bench) {
    bench->Arg(0)->Arg(1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GestureFrame)->Apply(FrameArgs);
BENCHMARK(BM_HiddenLinesGestureFrame)->Apply(FrameArgs);
BENCHMARK(BM_AxesColourGestureFrame)->Apply(FrameArgs);
BENCHMARK(BM_HiddenAxesColourGestureFrame)->Apply(FrameArgs);
BENCHMARK(BM_BackSideGestureFrame)->Apply(FrameArgs);
// An arrow key's frame on grids of 50, 200, 400 and 800 steps a side.
BENCHMARK(BM_GestureFrameOnGrid)
    ->ArgsProduct({
        {0,    1  },
        { 50, 200, 400, 800}
})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomKeyFrame)->Apply(FrameArgs);
BENCHMARK(BM_ZoomWheelFrame)->Apply(FrameArgs);
BENCHMARK(BM_DistanceWheelFrame)->Apply(FrameArgs);
BENCHMARK(BM_PanFrame)->Apply(FrameArgs);
BENCHMARK(BM_UndoFrame)->Apply(FrameArgs);
BENCHMARK(BM_Drag100Steps)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
