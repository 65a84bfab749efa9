// One press of Start in the window program: the windows built as the main block builds them,
// then Start_Button clicked, which draws the default mesh with its 100 repaints and message
// processing. Run it under the platform to be measured: Xvfb (xvfb-run), or
// QT_QPA_PLATFORM=offscreen for the program's own share without an X server.

#include <QApplication>
#include <benchmark/benchmark.h>

#include "ControlPanel.h"
#include "Draw3D.h"
#include "application.h"

namespace {

void BM_WindowStart(benchmark::State &state) {
    tk::Application application;
    std::string message;
    application.SetErrorHandler([&message](const std::string &text) { message = text; });
    TControl_Panel panel;
    application.ProcessMessages(); // both windows shown and painted
    for (auto _ : state) {
        panel.Start_Button->click();
    }
    if (!message.empty()) {
        state.SkipWithError(message.c_str());
    }
}

// Process CPU time: Qt converts the image for each repaint on its pooled threads, which the
// main thread's clock would not see.
BENCHMARK(BM_WindowStart)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
