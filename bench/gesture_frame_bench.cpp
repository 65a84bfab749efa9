// Turning the surface in the window program: one gesture frame (the fields read, the whole mesh
// drawn off the screen, the picture copied and repainted once) and a drag of 100 steps through
// the view's real event handling. Run it under the platform to be measured: Xvfb (xvfb-run), or
// QT_QPA_PLATFORM=offscreen for the program's own share without an X server.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <optional>

#include "ControlPanel.h"
#include "Draw3D.h"
#include "Formula.h"
#include "ViewGestures.h"
#include "application.h"
#include "form_window.h"

namespace {

// The program as the main block starts it, with its gestures.
class Program {
  public:
    Program() {
        application_.SetErrorHandler([this](const std::string &text) { message_ = text; });
        application_.CreateForm(Control_Panel);
        gestures_ = InstallViewGestures(*Control_Panel, *Draw3D);
        application_.ProcessMessages(); // both windows shown and painted
    }

    ~Program() {
        Control_Panel = nullptr;
        Draw3D = nullptr;
    }

    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    TViewGestures &Gestures() const { return *gestures_; }

    static QWidget *Image() { return tk::App().WindowOf(*Draw3D).WidgetOf(*Draw3D->Image); }

    static void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, Image()->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(Image(), &event);
    }

    // Reports a message or frames that were not shown, as the benchmark's error.
    void Check(benchmark::State &state, int framesWanted) const {
        if (!message_.empty()) {
            state.SkipWithError(message_.c_str());
        } else if (gestures_->FramesShown() != framesWanted) {
            state.SkipWithError("a frame was not shown");
        }
        state.counters["frames"] = gestures_->FramesShown();
    }

  private:
    tk::Application application_;
    TViewGestures *gestures_ = nullptr;
    std::string message_;
};

// One arrow key: the step, then the frame drawn when the event loop is next idle. With an
// argument of 1 the surface is a typed formula, the built-in function's own, so that both draw
// the same mesh and differ only in how it is sampled.
void BM_GestureFrame(benchmark::State &state) {
    Program program;
    if (state.range(0) == 1) {
        Control_Panel->Formula = std::make_shared<TFormula>(kBuiltInFormula);
    }
    int frames = 0;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, frames % 2 == 0 ? Qt::Key_Left : Qt::Key_Right,
                      Qt::NoModifier);
        QApplication::sendEvent(&tk::App().WindowOf(*Draw3D), &key);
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
BENCHMARK(BM_GestureFrame)
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drag100Steps)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
