// Showing one frame in the window: the canvas shown at 1x and at 4x (every game pixel a 4 x 4
// block), as a refresh does it. On Qt's offscreen platform (the default here) the painter draws the
// surface's rows as they are, so the cost is the painter's alone: at 1x a plain copy, at 4x its own
// block scaling. Run under an X server (QT_QPA_PLATFORM=xcb, as bench/scale-cost.sh does) it times
// the server's path instead: our side puts the 320 x 480 pixels on the server once and asks it to
// enlarge them; the CPU time is ours, the wall time includes waiting for the server to finish the
// frame before.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "app/qt/MainForm.h"
#include "app/qt/QtPlatform.h"
#include "support/Fakes.h"

namespace {
QApplication& App() {
    static int argc = 1;
    static char name[] = "quilmare_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never destroyed: at the program's exit Qt's own statics may already be gone, and a
    // QApplication torn down after them crashes the run that has just passed.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void BM_ShowOneFrame(benchmark::State& state) {
    App();
    TestGame t;
    MainForm form(t.Keys);
    QtShell shell(form, t.g(), t.Keys, true);
    const int factor = static_cast<int>(state.range(0));
    shell.ShowScale(factor);
    form.show();
    QApplication::processEvents();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x) SetPixelV(t->Crt, x, y, static_cast<Color>(x * 0x10203 + y * 0x30201));
    for (auto _ : state) {
        SetPixelV(t->Crt, 0, 0, static_cast<Color>(state.iterations()));  // a new picture each time
        shell.RefreshCanvas();
    }
    state.SetLabel(std::to_string(factor) + "x, " + QGuiApplication::platformName().toStdString());
}
BENCHMARK(BM_ShowOneFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
}  // namespace
