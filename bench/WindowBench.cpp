// What a user waits for in the real window, each action beside a floor
// measured in the same run, over outputs of 1,000 to 1,000,000 lines, with
// and without one very long line below or above the others:
//
//   KÉSZ                   a bare text box appending the same nine lines as
//                          one edit and scrolling to its end
//   one typed character    the same key press at the same place of a bare box
//   ELÔZÔ to a far record  the core's walk over the same text in memory, with
//                          a fresh mirror and again right after a one-
//                          character edit of the box
//   lamp click, TÖRLÉS of lit cells, width 3 → 12
//                          a click on a bare button (one event's round trip)
//
// and, each in a process of its own, the resident memory of the window
// holding the text with its mirror beside a bare box holding the same text,
// and the memory 20,000 presses of KÉSZ add beside a bare box appending the
// same lines. Figures are medians; nothing is asserted.
//
//   windowbench [LINES ...]      (default: 1000 10000 100000 1000000)
//   windowbench overview         the overview alone
//   windowbench memory [LINES ...]  the memory alone
//   windowbench rewrite [BLOCKS]    "Minden blokk átírása…" over BLOCKS blocks
//                                   (100,000 unless given): its time beside
//                                   loading the same text, and the memory
//                                   after it beside the memory before

#include "ChildRun.h"
#include "CodeBlock.h"
#include "EditBox.h"
#include "FontOverview.h"
#include "FormFont.h"
#include "LedLamp.h"
#include "MemoBox.h"
#include "MemoryOutputLines.h"
#include "RecordWalk.h"
#include "RewriteDialog.h"
#include "SpinField.h"
#include "Unit1.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string LetterA = ";EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA";
const std::string AllLit = ";EC:" + std::string(36, 'P');
constexpr int MegaByte = 1 << 20;

struct Scenario {
    int lines;
    int longLine; // bytes, 0 for none
    bool longAbove;

    std::string Name() const
    {
        std::string name = std::to_string(lines) + " lines";
        if (longLine > 0)
            name += std::string(", a ") + std::to_string(longLine / MegaByte) + " MB line "
                + (longAbove ? "above" : "below");
        return name;
    }
};

// The letter A at the top, an all-lit record at the bottom, data lines
// between, and the long line first or last.
std::string OutputText(const Scenario& scenario)
{
    std::string text;
    if (scenario.longLine > 0 && scenario.longAbove)
        text += std::string(static_cast<std::size_t>(scenario.longLine), 'x') + "\n";
    text += ";CHAR [A]\n" + LetterA + "\n";
    for (int i = 4; i < scenario.lines; ++i)
        text += "RETLW B'10001'\n";
    text += ";CHAR [*]\n" + AllLit + "\n";
    if (scenario.longLine > 0 && !scenario.longAbove)
        text += std::string(static_cast<std::size_t>(scenario.longLine), 'x') + "\n";
    return text;
}

template <typename Action> double Milliseconds(Action action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Settle()
{
    QCoreApplication::processEvents();
}

// A press whose answer may be a message box, which is closed at once.
void Press(QPushButton* button)
{
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
    });
    button->click();
    Settle();
}

// The bare box: a plain text edit of the output box's size and scroll bar,
// in a plain group box where the window has one, in the window's font. It
// wraps as the output box does for the same text, since wrapping a megabyte
// at words would take minutes and time nothing of ours.
struct BareWindow {
    QWidget window;
    QGroupBox* frame = new QGroupBox(QStringLiteral("Generált kód:"), &window);
    QPlainTextEdit* box = new QPlainTextEdit(frame);
    QPushButton* button = new QPushButton(QStringLiteral("TÖRLÉS"), &window);
    QPushButton* appendButton = new QPushButton(QStringLiteral("KÉSZ"), &window);
    QLineEdit* field = new QLineEdit(&window);

    explicit BareWindow(const QString& text, bool wrapAnywhere)
    {
        // The window's font: text is laid out and drawn alike in both.
        window.setFont(FormFont(window.devicePixelRatio()));
        window.resize(TForm1::ClientWidth, TForm1::ClientHeight);
        frame->setGeometry(224, 0, 329, 273);
        box->setGeometry(8, 16, 313, 249);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (wrapAnywhere)
            box->setWordWrapMode(QTextOption::WrapAnywhere);
        button->setGeometry(8, 307, 75, 22);
        appendButton->setGeometry(8, 283, 75, 22);
        field->setGeometry(16, 16, 41, 22);
        QObject::connect(appendButton, &QPushButton::clicked, box, [this] { Append(BlockText()); });
        window.show();
        box->setPlainText(text);
        Settle();
    }

    void Append(const QString& lines)
    {
        QTextCursor cursor(box->document());
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        if (!cursor.block().text().isEmpty())
            cursor.insertBlock();
        cursor.insertText(lines);
        cursor.endEditBlock();
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    }

    static QString BlockText();
};

QString BareWindow::BlockText()
{
    glyph::DotGrid grid;
    glyph::OutputSettings settings;
    settings.characterName = "A";
    QString text;
    for (const std::string& line : glyph::CodeBlockLines(grid, {5, 7}, settings))
        text += QString::fromStdString(line) + u'\n';
    return text;
}

// Puts the caret at the end of a data line in the middle of the text.
void CaretInTheMiddle(QPlainTextEdit& box)
{
    QTextCursor cursor(box.document()->findBlockByNumber(box.document()->blockCount() / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    box.setTextCursor(cursor);
}

struct Row {
    std::string action;
    double ours;
    double floor;
};

void Report(const std::string& scenario, const std::vector<Row>& rows)
{
    std::printf("\n%s\n", scenario.c_str());
    std::printf("  %-34s %12s %12s %8s\n", "action", "ms", "floor ms", "ratio");
    for (const Row& row : rows)
        std::printf("  %-34s %12.4f %12.4f %8.2f\n", row.action.c_str(), row.ours, row.floor, row.ours / row.floor);
    std::fflush(stdout);
}

void TimeScenario(const Scenario& scenario)
{
    const std::string text = OutputText(scenario);
    const QString qtext = QString::fromStdString(text);
    const int repeats = scenario.lines >= 1'000'000 || scenario.longLine > 0 ? 15 : 31;
    std::vector<Row> rows;

    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::exit(1);
    const double loaded = Milliseconds([&] {
        form.Memo1->setPlainText(qtext);
        Settle();
    });
    BareWindow bare(qtext, scenario.longLine > MemoBox::LongParagraph);

    // The core's walk from the bottom record to the top one, over the
    // same text in memory: the floor of both walks.
    const glyph::MemoryOutputLines memory(text);
    std::vector<double> core;
    for (int i = 0; i < repeats; ++i) {
        glyph::DotGrid grid;
        glyph::RecordWalk walk;
        walk.LoadNextRecord(grid, {}, memory);
        walk.LoadNextRecord(grid, {}, memory);
        core.push_back(Milliseconds([&] { walk.LoadPreviousRecord(grid, {}, memory); }));
    }
    const double coreWalk = Median(core);

    // Loads the bottom record, untimed. Every walk is timed before KÉSZ
    // adds records after it.
    const int bottomRecord = scenario.lines - 1 + (scenario.longLine > 0 && scenario.longAbove ? 1 : 0);
    const auto toBottom = [&] {
        if (form.Walk().CurrentRecordLine() != bottomRecord)
            Press(form.Button4);
    };
    std::vector<double> fresh;
    for (int i = 0; i < repeats; ++i) {
        toBottom();
        fresh.push_back(Milliseconds([&] { Press(form.Button3); }));
    }
    rows.push_back({"ELÔZÔ to a far record", Median(fresh), coreWalk});

    // Each key typed before a walk is taken back after it, untimed, so that
    // the line typed into below is as long as the bare box's: a longer line
    // wraps and costs every later key more.
    std::vector<double> afterEdit;
    CaretInTheMiddle(*form.Memo1);
    for (int i = 0; i < repeats; ++i) {
        toBottom();
        QTest::keyClick(form.Memo1, Qt::Key_1);
        Settle();
        afterEdit.push_back(Milliseconds([&] { Press(form.Button3); }));
        QTest::keyClick(form.Memo1, Qt::Key_Backspace);
    }
    rows.push_back({"ELÔZÔ, first after a typed key", Median(afterEdit), coreWalk});

    // The same walk through the box's lines, as the core reads them, but
    // without the press and the lamps it repaints.
    std::vector<double> boxWalk;
    for (int i = 0; i < repeats; ++i) {
        QTest::keyClick(form.Memo1, Qt::Key_1);
        glyph::DotGrid grid;
        glyph::RecordWalk walk;
        walk.LoadNextRecord(grid, {}, form.Output());
        walk.LoadNextRecord(grid, {}, form.Output());
        boxWalk.push_back(Milliseconds([&] { walk.LoadPreviousRecord(grid, {}, form.Output()); }));
        QTest::keyClick(form.Memo1, Qt::Key_Backspace);
    }
    rows.push_back({"  its walk over the box's lines", Median(boxWalk), coreWalk});

    // Each key typed is taken back, untimed, so that every key lands in a
    // line of the same length.
    std::vector<double> typed, typedBare;
    CaretInTheMiddle(*form.Memo1);
    CaretInTheMiddle(*bare.box);
    const auto typeOne = [](QPlainTextEdit* box) {
        const double took = Milliseconds([&] {
            QTest::keyClick(box, Qt::Key_1);
            Settle();
        });
        QTest::keyClick(box, Qt::Key_Backspace);
        Settle();
        return took;
    };
    for (int i = 0; i < 3 * repeats; ++i) {
        typed.push_back(typeOne(form.Memo1));
        typedBare.push_back(typeOne(bare.box));
    }
    rows.push_back({"one typed character", Median(typed), Median(typedBare)});

    std::vector<double> buttonFloor, mouseFloor, fieldFloor;
    const QPoint buttonMiddle = bare.button->mapTo(&bare.window, QPoint(37, 11));
    for (int i = 0; i < repeats; ++i) {
        buttonFloor.push_back(Milliseconds([&] { Press(bare.button); }));
        mouseFloor.push_back(Milliseconds([&] {
            QTest::mouseClick(bare.window.windowHandle(), Qt::LeftButton, {}, buttonMiddle);
            Settle();
        }));
        bare.field->setText("3");
        Settle();
        fieldFloor.push_back(Milliseconds([&] {
            bare.field->setText("12");
            Settle();
        }));
    }
    const double click = Median(buttonFloor);

    std::vector<double> lamp;
    const QPoint lampMiddle = form.Cells().Lamps()[0]->mapTo(&form, QPoint(8, 8));
    for (int i = 0; i < repeats; ++i) {
        lamp.push_back(Milliseconds([&] {
            QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, lampMiddle);
            Settle();
        }));
    }
    rows.push_back({"lamp click", Median(lamp), Median(mouseFloor)});

    std::vector<double> clear;
    for (int i = 0; i < repeats; ++i) {
        toBottom(); // 144 lit cells, untimed
        clear.push_back(Milliseconds([&] { Press(form.Button2); }));
    }
    rows.push_back({"TÖRLÉS of 144 lit cells", Median(clear), click});

    std::vector<double> width;
    for (int i = 0; i < repeats; ++i) {
        form.SpinEdit1->setText("3");
        Settle();
        width.push_back(Milliseconds([&] {
            form.SpinEdit1->setText("12");
            Settle();
        }));
    }
    rows.push_back({"width 3 -> 12", Median(width), Median(fieldFloor)});

    form.Edit1->setText("A");
    std::vector<double> done, doneBare;
    for (int i = 0; i < repeats; ++i) {
        done.push_back(Milliseconds([&] { Press(form.Button1); }));
        doneBare.push_back(Milliseconds([&] { Press(bare.appendButton); }));
    }
    rows.push_back({"KÉSZ", Median(done), Median(doneBare)});

    Report(scenario.Name() + " (loading the text took " + std::to_string(static_cast<int>(loaded)) + " ms)", rows);
}

// The overview over 10,000 characters: opened, and kept current while a key
// is typed, beside the core's walk over the same text and a bare box's key.
void TimeOverview()
{
    constexpr int characters = 10'000;
    std::string text;
    const std::vector<std::string> block
        = glyph::CodeBlockLines(glyph::DotGrid(), {5, 7}, {.characterName = std::string(1, 'A')});
    for (int i = 0; i < characters; ++i) {
        for (const std::string& line : block)
            text += line + "\n";
    }
    const QString qtext = QString::fromStdString(text);
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::exit(1);
    form.Memo1->setPlainText(qtext);
    Settle();
    BareWindow bare(qtext, false);

    const glyph::MemoryOutputLines memory(text);
    std::vector<double> core;
    for (int i = 0; i < 15; ++i) {
        glyph::DotGrid grid;
        glyph::RecordWalk walk;
        while (walk.LoadNextRecord(grid, {}, memory).loaded) { }
        core.push_back(Milliseconds([&] {
            while (walk.LoadPreviousRecord(grid, {}, memory).loaded) { }
        }));
    }
    std::vector<Row> rows;
    // A walk of every record, end to top: ten thousand steps.
    const double walkAll = Median(core);
    const double opened = Milliseconds([&] {
        form.ShowOverviewAction->trigger();
        if (!QTest::qWaitForWindowExposed(form.Overview()))
            std::exit(1);
        Settle();
    });
    rows.push_back({"open the overview (F2)", opened, walkAll});
    std::vector<double> typed, typedBare;
    CaretInTheMiddle(*form.Memo1);
    CaretInTheMiddle(*bare.box);
    for (int i = 0; i < 45; ++i) {
        for (auto [box, times] :
            {std::pair{static_cast<QPlainTextEdit*>(form.Memo1), &typed}, {bare.box, &typedBare}}) {
            times->push_back(Milliseconds([&] {
                QTest::keyClick(box, Qt::Key_1);
                Settle();
            }));
            QTest::keyClick(box, Qt::Key_Backspace);
            Settle();
        }
    }
    rows.push_back({"one typed character, overview open", Median(typed), Median(typedBare)});
    Report("the overview over 10,000 characters (floor of the first: the core walking every record)", rows);
}

// --- memory, each measure in a process of its own -------------------------

// What the process holds. Memory freed is first given back, on both sides
// alike: otherwise the figure would say how much of what loading the text
// freed the allocator happens to keep, which swings by a fifth at 1,000,000
// lines from one sequence of allocations to the next.
long ResidentKiB()
{
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

// One child's measure: the memory of a window holding the text (editor or
// bare box), or what 20,000 presses add (editor or bare box). Prints KiB.
int MeasureMemory(const std::string& what, int lines)
{
    const Scenario scenario{lines, 0, false};
    const QString text = QString::fromStdString(OutputText(scenario));
    constexpr int presses = 20'000;
    if (what == "editor" || what == "editor-presses") {
        TForm1 form;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return 1;
        form.Memo1->setPlainText(text);
        // A walk, so that nothing the walk needs is left unbuilt.
        Press(form.Button4);
        Settle();
        const long holding = ResidentKiB();
        if (what == "editor") {
            std::printf("%ld\n", holding);
            return 0;
        }
        for (int i = 0; i < presses; ++i)
            form.Button1->click();
        Settle();
        std::printf("%ld\n", ResidentKiB() - holding);
        return 0;
    }
    BareWindow bare(text, false);
    const long holding = ResidentKiB();
    if (what == "bare") {
        std::printf("%ld\n", holding);
        return 0;
    }
    const QString block = BareWindow::BlockText();
    for (int i = 0; i < presses; ++i)
        bare.Append(block);
    Settle();
    std::printf("%ld\n", ResidentKiB() - holding);
    return 0;
}

// One child's rewrite of every block, with another data line end, in the
// window holding blocks distinct blocks. Prints the milliseconds loading the
// text took, those the rewrite took, and the KiB held before and after it.
int MeasureRewrite(int blocks)
{
    std::string text;
    for (int k = 0; k < blocks; ++k) {
        glyph::DotGrid grid;
        for (int bit = 0; bit < 17; ++bit)
            grid.SetCell(1 + bit / 5, 1 + bit % 5, (k >> bit & 1) != 0);
        for (const std::string& line : glyph::CodeBlockLines(grid, {5, 7}, {.characterName = std::to_string(k)}))
            text += line + "\n";
    }
    const QString loaded = QString::fromStdString(text);
    text = {};
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    const double load = Milliseconds([&] {
        form.Memo1->setPlainText(loaded);
        Settle();
    });
    const long before = ResidentKiB();
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<RewriteDialog*>(QApplication::activeModalWidget())) {
            dialog->DataLineEnd->setText(QStringLiteral("',"));
            dialog->accept();
        }
    });
    const double rewrite = Milliseconds([&] {
        form.RewriteBlocksAction->trigger();
        Settle();
    });
    if (!form.Memo1->document()->findBlockByNumber(2).text().endsWith(QLatin1String("',")))
        return 1;
    std::printf("%.1f %.1f %ld %ld\n", load, rewrite, before, ResidentKiB());
    return 0;
}

void ReportRewrite(int blocks)
{
    std::printf("\nrewriting every block of %d (each a process of its own; medians of 5)\n", blocks);
    std::vector<double> load, rewrite, before, after;
    for (int run = 0; run < 5; ++run) {
        const std::string answer = RunSelf({"--rewrite", std::to_string(blocks)}).answer;
        double figures[4] = {};
        if (std::sscanf(answer.c_str(), "%lf %lf %lf %lf", &figures[0], &figures[1], &figures[2], &figures[3]) != 4)
            std::exit(1);
        load.push_back(figures[0]);
        rewrite.push_back(figures[1]);
        before.push_back(figures[2]);
        after.push_back(figures[3]);
    }
    std::printf("  loading the text   %10.1f ms\n", Median(load));
    std::printf("  the rewrite        %10.1f ms  %6.2fx loading\n", Median(rewrite), Median(rewrite) / Median(load));
    std::printf("  memory before      %10.0f KiB\n", Median(before));
    std::printf("  memory after       %10.0f KiB  %6.2fx before\n", Median(after), Median(after) / Median(before));
}

long SpawnMeasure(const char* what, int lines)
{
    return std::atol(RunSelf({"--memory", what, std::to_string(lines)}).answer.c_str());
}

void ReportMemory(const std::vector<int>& sizes)
{
    std::printf("\nresident memory, KiB (each a process of its own; medians of 3)\n");
    std::printf("  %-10s %12s %12s %8s %16s %16s %8s\n", "lines", "editor", "bare box", "ratio", "20k KÉSZ adds",
        "20k bare adds", "ratio");
    const auto median3 = [](const char* what, int lines) {
        return Median({static_cast<double>(SpawnMeasure(what, lines)), static_cast<double>(SpawnMeasure(what, lines)),
            static_cast<double>(SpawnMeasure(what, lines))});
    };
    for (const int lines : sizes) {
        const double editor = median3("editor", lines);
        const double bare = median3("bare", lines);
        const double presses = median3("editor-presses", lines);
        const double barePresses = median3("bare-presses", lines);
        std::printf("  %-10d %12.0f %12.0f %8.2f %16.0f %16.0f %8.2f\n", lines, editor, bare, editor / bare, presses,
            barePresses, presses / barePresses);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform says so of every window it shows.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--memory") == 0) {
        QApplication application(argc, argv);
        return MeasureMemory(argv[2], std::atoi(argv[3]));
    }
    if (argc == 3 && std::strcmp(argv[1], "--rewrite") == 0) {
        QApplication application(argc, argv);
        return MeasureRewrite(std::atoi(argv[2]));
    }
    if (argc >= 2 && std::strcmp(argv[1], "rewrite") == 0) {
        ReportRewrite(argc > 2 ? std::max(1, std::atoi(argv[2])) : 100'000);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "overview") == 0) {
        QApplication application(argc, argv);
        TimeOverview();
        return 0;
    }
    const bool memoryAlone = argc > 1 && std::strcmp(argv[1], "memory") == 0;
    std::vector<int> sizes;
    for (int i = memoryAlone ? 2 : 1; i < argc; ++i)
        sizes.push_back(std::max(8, std::atoi(argv[i])));
    if (sizes.empty())
        sizes = {1'000, 10'000, 100'000, 1'000'000};
    if (memoryAlone) {
        ReportMemory(sizes);
        return 0;
    }

    QApplication application(argc, argv);
    std::printf("platform %s\n", qgetenv("QT_QPA_PLATFORM").constData());
    for (const int lines : sizes) {
        TimeScenario({lines, 0, false});
        for (const int megabytes : {1, 5}) {
            TimeScenario({lines, megabytes * MegaByte, false});
            TimeScenario({lines, megabytes * MegaByte, true});
        }
    }
    TimeOverview();
    ReportMemory(sizes);
    return 0;
}
