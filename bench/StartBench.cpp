// Start-up time and memory of the editor's window beside a bare Qt window
// holding one label, the floor: each started afresh as a process, timed from
// the start of the process to its first frame, with the peak resident
// memory of the process by then. Usage: startbench [RUNS]
//
// The window is made exactly as the program's entry point makes it; a child
// run of this program shows one of the two windows and reports its first
// frame, which the real program has no reason to do.

#include "ChildRun.h"
#include "Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Reports the first paint of the window, then ends the process at once.
class FirstFrame : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [] {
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
    QApplication application(argc, argv);
    FirstFrame firstFrame;
    std::unique_ptr<QWidget> window;
    if (editor) {
        window = std::make_unique<TForm1>();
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
