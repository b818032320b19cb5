// The user's actions in the real window, with 100,000 lines in the output
// box, each beside the core's own walk over the same text in memory: the
// floor no window can beat. Runs offscreen unless a platform is chosen.

#include "CodeBlock.h"
#include "LedLamp.h"
#include "MemoBox.h"
#include "MemoryOutputLines.h"
#include "RecordWalk.h"
#include "SpinField.h"
#include "Unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int Lines = 100'000;
const std::string AllLit = ";EC:" + std::string(36, 'P');

// A record line at the top and one at the bottom, data lines between.
std::string OutputText()
{
    std::string text = ";CHAR [A]\n" + AllLit + "\n";
    for (int i = 2; i < Lines - 1; ++i)
        text += "RETLW B'10001'\n";
    return text + AllLit + "\n";
}

std::unique_ptr<TForm1> OpenForm()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    form->Memo1->setPlainText(QString::fromStdString(OutputText()));
    QCoreApplication::processEvents();
    return form;
}

// A press whose answer may be a message box, which is closed at once.
void Press(QPushButton* button)
{
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
    });
    button->click();
    QCoreApplication::processEvents();
}

template <typename Action> double Seconds(Action action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void CoreWalkFloor(benchmark::State& state)
{
    const glyph::MemoryOutputLines output(OutputText());
    glyph::DotGrid grid;
    const glyph::OutputSettings settings;
    glyph::RecordWalk atEnd;
    atEnd.LoadNextRecord(grid, settings, output);
    atEnd.LoadNextRecord(grid, settings, output);
    for (auto _ : state) {
        glyph::RecordWalk walk = atEnd;
        benchmark::DoNotOptimize(walk.LoadPreviousRecord(grid, settings, output));
    }
}
BENCHMARK(CoreWalkFloor);

void Done(benchmark::State& state)
{
    const auto form = OpenForm();
    for (auto _ : state)
        Press(form->Button1);
}
BENCHMARK(Done)->Iterations(200);

void PreviousFromTheEndToTheTop(benchmark::State& state)
{
    const auto form = OpenForm();
    Press(form->Button4); // line 1
    for (auto _ : state) {
        Press(form->Button4); // the last line, untimed
        state.SetIterationTime(Seconds([&] { Press(form->Button3); }));
        if (form->Walk().CurrentRecordLine() != 1)
            state.SkipWithError("ELÔZÔ did not reach the top");
    }
}
BENCHMARK(PreviousFromTheEndToTheTop)->UseManualTime()->Iterations(50);

void NextToTheEndWithNoRecordLeft(benchmark::State& state)
{
    const auto form = OpenForm();
    Press(form->Button4);
    Press(form->Button4); // the last record line
    for (auto _ : state)
        Press(form->Button4);
    if (form->Walk().CurrentRecordLine() != Lines - 1)
        state.SkipWithError("KÖVETKEZÔ left the last record line");
}
BENCHMARK(NextToTheEndWithNoRecordLeft)->Iterations(50);

void Clear(benchmark::State& state)
{
    const auto form = OpenForm();
    for (auto _ : state) {
        Press(form->Button4); // loads 144 lit cells, untimed
        state.SetIterationTime(Seconds([&] { Press(form->Button2); }));
    }
}
BENCHMARK(Clear)->UseManualTime()->Iterations(50);

void LampClick(benchmark::State& state)
{
    const auto form = OpenForm();
    const LedLamp* lamp = form->Cells().Lamps()[0];
    const QPoint middle = lamp->mapTo(form.get(), QPoint(8, 8));
    for (auto _ : state) {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, middle);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(LampClick)->Iterations(500);

void WidthFrom3To12(benchmark::State& state)
{
    const auto form = OpenForm();
    for (auto _ : state) {
        form->SpinEdit1->setText("3");
        QCoreApplication::processEvents();
        state.SetIterationTime(Seconds([&] {
            form->SpinEdit1->setText("12");
            QCoreApplication::processEvents();
        }));
    }
}
BENCHMARK(WidthFrom3To12)->UseManualTime()->Iterations(200);

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
