// Start-up time and memory of the editor beside a bare Qt window holding one
// label, the floor: each started afresh as a process, timed from the start
// of the process to its first frame on the screen (in a real X server, the
// server has the pixels), with the peak resident memory of the process by
// then. Usage: startbench [RUNS]
//
// The editor is started exactly as the program's entry point starts it, its
// set-up included; a child run of this program shows one of the two windows
// and reports its first frame, which the real program has no reason to do.

#include "ChildRun.h"
#include "FrameOnScreen.h"
#include "window/CloseOnSignals.h"
#include "window/Program.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Reports the first frame of the window once it is on the screen, then
// ends the process at once. The flush follows the paint within the same
// update; what is queued from the paint runs after it.
class FirstFrame : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [] {
                    WaitForServer();
                    std::fputs("shown\n", stdout);
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

int ShowWindow(int argc, char* argv[], bool editor)
{
    std::optional<Program::StartGuard> guard;
    if (editor)
        guard.emplace();
    QApplication application(argc, argv);
    guard.reset();
    FirstFrame firstFrame;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<CloseOnSignals> closeOnSignals;
    if (editor) {
        Program::SetUp(application);
        window = std::make_unique<TForm1>();
        closeOnSignals = std::make_unique<CloseOnSignals>(*window);
        Program::AfterFirstFrame(*window);
    } else {
        window = std::make_unique<QWidget>();
        auto* label = new QLabel(QStringLiteral("Kestrano"), window.get());
        label->move(8, 8);
        window->resize(560, 337);
    }
    window->installEventFilter(&firstFrame);
    window->show();
    return QApplication::exec();
}

struct Run {
    double milliseconds;
    long peakKilobytes;
};

Run StartChild(const char* which)
{
    const auto start = std::chrono::steady_clock::now();
    const ChildRun run = RunSelf({"--show", which});
    if (run.answer.rfind("shown", 0) != 0) {
        std::fprintf(stderr, "the %s window reported no frame\n", which);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(run.answered - start).count(), run.usage.ru_maxrss};
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--show") == 0)
        return ShowWindow(argc, argv, std::strcmp(argv[2], "editor") == 0);

    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::vector<double> editorTimes, floorTimes, editorMemory, floorMemory;
    // Taken in turns, so that a slow spell of the machine hits both alike.
    for (int i = 0; i < runs; ++i) {
        const Run editor = StartChild("editor");
        const Run floor = StartChild("label");
        editorTimes.push_back(editor.milliseconds);
        floorTimes.push_back(floor.milliseconds);
        editorMemory.push_back(static_cast<double>(editor.peakKilobytes));
        floorMemory.push_back(static_cast<double>(floor.peakKilobytes));
    }
    const double editorTime = Median(editorTimes), floorTime = Median(floorTimes);
    const double editorPeak = Median(editorMemory), floorPeak = Median(floorMemory);
    std::printf("platform %s, %d runs each, medians\n",
        std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "from DISPLAY", runs);
    std::printf("first frame: editor %.1f ms, bare window %.1f ms, ratio %.2f\n", editorTime, floorTime,
        editorTime / floorTime);
    std::printf("peak memory: editor %.0f KiB, bare window %.0f KiB, ratio %.2f\n", editorPeak, floorPeak,
        editorPeak / floorPeak);
    return 0;
}
