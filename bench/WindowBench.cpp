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
// same lines. The ELÔZÔ press and the overview are also timed to their
// frame on the screen (in an X server, the server has drawn it), beside a
// bare window doing the same visible work. Figures are medians; nothing is
// asserted.
//
//   windowbench [LINES ...]      (default: 1000 10000 100000 1000000)
//   windowbench import [FONT [RANGE]]  a range imported from a font (the
//                                X11 6 × 13 font, 0x20-0xFFFF unless given)
//   windowbench overview [CHARACTERS]  the overview alone, over 50,000
//                                characters unless given
//   windowbench memory [LINES ...]  the memory alone
//   windowbench preview          "Kijelző előnézet" on 16 MAX7219 modules:
//                                its opening by F3 from the overview (and
//                                before it was built) and each scroll
//                                step, to the frame on the screen, beside a
//                                plain window painting as many round LEDs
//                                (opened by the same key, for F3's row)
//   windowbench table            a C table of 10,000 characters pasted into
//                                the table dialog, to the frame, beside a
//                                bare box taking the same paste, and how
//                                long its proposals follow
//   windowbench rewrite [BLOCKS]    "Minden blokk átírása…" over BLOCKS blocks
//                                   (100,000 unless given): its time beside
//                                   loading the same text, and the memory
//                                   it adds beside what a bare box adds
//                                   when its text is replaced by the same

#include "ChildRun.h"
#include "FrameOnScreen.h"
#include "block/CodeBlock.h"
#include "block/RecordWalk.h"
#include "controls/CharacterPicture.h"
#include "controls/EditBox.h"
#include "controls/LedLamp.h"
#include "controls/MemoBox.h"
#include "controls/SpinField.h"
#include "controls/StatusLine.h"
#include "dialogs/ImportDialog.h"
#include "dialogs/RewriteDialog.h"
#include "dialogs/TableImportDialog.h"
#include "overview/FontOverview.h"
#include "preview/DisplayPreview.h"
#include "text/MemoryOutputLines.h"
#include "window/FormFont.h"
#include "window/Unit1.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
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
#include <tuple>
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

// Runs action and waits until the window named by objectName (the window
// itself when it has none) has painted what it changed and, in an X server,
// the frame is on the screen; how long that took.
template <typename Action> double UntilFrame(const QString& objectName, Action action)
{
    struct PaintWatch : QObject {
        QString name;
        bool painted = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType()
                && static_cast<QWidget*>(watched)->window()->objectName() == name)
                painted = true;
            return false;
        }
    } watch;
    watch.name = objectName;
    qApp->installEventFilter(&watch);
    const auto start = std::chrono::steady_clock::now();
    action();
    const auto deadline = start + std::chrono::seconds(10);
    while (!watch.painted && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The flush to the screen follows the paint within the same update.
    WaitForServer();
    qApp->removeEventFilter(&watch);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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

    // Loads the bottom record, untimed. Every walk is timed before KÉSZ
    // adds records after it.
    const int bottomRecord = scenario.lines - 1 + (scenario.longLine > 0 && scenario.longAbove ? 1 : 0);
    const auto toBottom = [&] {
        if (form.Walk().CurrentRecordLine() != bottomRecord)
            Press(form.Button4);
    };

    // Every action below is timed from its input to its frame on the screen,
    // beside the bare window doing the same visible work. Its lamps are 144
    // lamp-sized squares drawn anew in one widget, as few calls as
    // recolouring can take.
    form.setObjectName(QStringLiteral("Form1"));
    bare.window.setObjectName(QStringLiteral("Bare"));
    struct Squares : QWidget {
        glyph::DotGrid::CellSet lit;
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            for (int cell = 0; cell < glyph::DotGrid::CellCount; ++cell)
                painter.fillRect(16 * (cell % 12), 16 * (cell / 12), 13, 13,
                    lit[static_cast<std::size_t>(cell)] ? Qt::green : Qt::black);
        }
    };
    auto* squares = new Squares(&bare.window);
    squares->setGeometry(16, 72, 16 * 12, 16 * 12);
    squares->show();
    const auto recolour = [squares](bool allLit) {
        for (std::size_t cell = 0; cell < squares->lit.size(); ++cell)
            squares->lit[cell] = allLit || cell % 3 == 0;
        squares->update();
    };
    const auto onForm = [&form](auto action) { return UntilFrame(form.objectName(), action); };
    const auto onBare = [&bare](auto action) { return UntilFrame(bare.window.objectName(), action); };

    // The press of ELÔZÔ: the box scrolled to the record's lines and those
    // lines marked, and the lamps recoloured.
    const QTextBlock top = bare.box->document()->findBlockByNumber(0);
    const QTextBlock bottom = bare.box->document()->findBlockByNumber(bottomRecord);
    const auto markAndShow = [&](const QTextBlock& block, bool allLit) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 8);
        mark.format.setBackground(QColor(0xFF, 0xF0, 0xA0));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        bare.box->setExtraSelections({mark});
        bare.box->verticalScrollBar()->setValue(block.firstLineNumber());
        recolour(allLit);
    };
    const int framed = std::min(repeats, 15);
    {
        std::vector<double> press, floor;
        for (int i = 0; i < framed; ++i) {
            toBottom();
            Settle();
            press.push_back(onForm([&] { Press(form.Button3); }));
            markAndShow(bottom, true);
            Settle();
            floor.push_back(onBare([&] { markAndShow(top, false); }));
        }
        rows.push_back({"ELÔZÔ press", Median(press), Median(floor)});
    }

    // KÖVETKEZÔ from the record above the bottom one to it.
    {
        std::vector<double> press, floor;
        for (int i = 0; i < framed; ++i) {
            toBottom();
            Press(form.Button3);
            Settle();
            press.push_back(onForm([&] { Press(form.Button4); }));
            markAndShow(top, false);
            Settle();
            floor.push_back(onBare([&] { markAndShow(bottom, true); }));
        }
        rows.push_back({"KÖVETKEZÔ press", Median(press), Median(floor)});
    }

    // The same after a key typed, which the walk's lines must follow. The
    // key is taken back after it, untimed, so that the line typed into
    // below is as long as the bare box's: a longer line wraps and costs
    // every later key more.
    {
        std::vector<double> press, floor;
        CaretInTheMiddle(*form.Memo1);
        for (int i = 0; i < framed; ++i) {
            toBottom();
            QTest::keyClick(form.Memo1, Qt::Key_1);
            Settle();
            press.push_back(onForm([&] { Press(form.Button3); }));
            QTest::keyClick(form.Memo1, Qt::Key_Backspace);
            markAndShow(bottom, true);
            Settle();
            floor.push_back(onBare([&] { markAndShow(top, false); }));
        }
        rows.push_back({"ELÔZÔ, first after a typed key", Median(press), Median(floor)});
    }

    // The walk alone from the bottom record to the top one, through the
    // box's lines as the core reads them, beside the same walk over the
    // same text in memory.
    {
        const glyph::MemoryOutputLines memory(text);
        std::vector<double> boxWalk, memoryWalk;
        for (int i = 0; i < repeats; ++i) {
            QTest::keyClick(form.Memo1, Qt::Key_1);
            for (const auto& [lines, times] :
                {std::pair<const glyph::OutputLines*, std::vector<double>*>{&form.Output(), &boxWalk},
                    {&memory, &memoryWalk}}) {
                glyph::DotGrid grid;
                glyph::RecordWalk walk;
                walk.LoadNextRecord(grid, {}, *lines);
                walk.LoadNextRecord(grid, {}, *lines);
                times->push_back(Milliseconds([&] { walk.LoadPreviousRecord(grid, {}, *lines); }));
            }
            QTest::keyClick(form.Memo1, Qt::Key_Backspace);
        }
        rows.push_back({"  the walk over the box's lines", Median(boxWalk), Median(memoryWalk)});
    }

    // Each key typed is taken back, untimed, so that every key lands in a
    // line of the same length.
    {
        std::vector<double> typed, typedBare;
        CaretInTheMiddle(*form.Memo1);
        CaretInTheMiddle(*bare.box);
        for (int i = 0; i < framed; ++i) {
            typed.push_back(onForm([&] { QTest::keyClick(form.Memo1, Qt::Key_1); }));
            typedBare.push_back(onBare([&] { QTest::keyClick(bare.box, Qt::Key_1); }));
            QTest::keyClick(form.Memo1, Qt::Key_Backspace);
            QTest::keyClick(bare.box, Qt::Key_Backspace);
            Settle();
        }
        rows.push_back({"one typed character", Median(typed), Median(typedBare)});
    }

    // A lamp clicked, beside a button clicked: one small control repainted.
    {
        std::vector<double> lamp, button;
        const QPoint lampMiddle = form.Cells().Lamps()[0]->mapTo(&form, QPoint(8, 8));
        const QPoint buttonMiddle = bare.button->mapTo(&bare.window, QPoint(37, 11));
        for (int i = 0; i < framed; ++i) {
            lamp.push_back(onForm([&] { QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, lampMiddle); }));
            button.push_back(
                onBare([&] { QTest::mouseClick(bare.window.windowHandle(), Qt::LeftButton, {}, buttonMiddle); }));
            Settle();
        }
        rows.push_back({"lamp click", Median(lamp), Median(button)});
    }

    // TÖRLÉS of 144 lit lamps, beside 144 squares turned dark.
    {
        std::vector<double> clear, dark;
        for (int i = 0; i < framed; ++i) {
            // The bottom record loaded anew, untimed: 144 lit cells.
            toBottom();
            Press(form.Button3);
            Press(form.Button4);
            recolour(true);
            Settle();
            clear.push_back(onForm([&] { Press(form.Button2); }));
            dark.push_back(onBare([&] {
                squares->lit.reset();
                squares->update();
            }));
        }
        rows.push_back({"TÖRLÉS of 144 lit cells", Median(clear), Median(dark)});
    }

    // The width from 3 to 12: a field's text changed, and lamps shown for
    // the columns that come; beside it the field's text and the squares
    // drawn anew.
    {
        std::vector<double> width, floor;
        for (int i = 0; i < framed; ++i) {
            form.SpinEdit1->setText("3");
            bare.field->setText("3");
            Settle();
            width.push_back(onForm([&] { form.SpinEdit1->setText("12"); }));
            floor.push_back(onBare([&] {
                bare.field->setText("12");
                recolour(false);
            }));
        }
        rows.push_back({"width 3 -> 12", Median(width), Median(floor)});
    }

    // The same change and back, beside a plain window whose 144 squares
    // are widgets of their own, its field's text changed and the squares
    // the editor shows and hides shown and hidden: the same visible work
    // done the way a window of controls does it.
    {
        QWidget plain;
        plain.setObjectName(QStringLiteral("PlainSquares"));
        plain.resize(TForm1::ClientWidth, TForm1::ClientHeight);
        plain.setFont(FormFont(plain.devicePixelRatio()));
        auto* plainField = new QLineEdit(QStringLiteral("3"), &plain);
        plainField->setGeometry(16, 16, 41, 22);
        std::vector<QWidget*> squareWidgets;
        for (int cell = 0; cell < glyph::DotGrid::CellCount; ++cell) {
            auto* square = new QWidget(&plain);
            square->setGeometry(16 + 16 * (cell % 12), 72 + 16 * (cell / 12), 13, 13);
            square->setAutoFillBackground(true);
            square->setPalette(QPalette(cell % 3 == 0 ? Qt::green : Qt::black));
            squareWidgets.push_back(square);
        }
        const auto lampsShown = [&form] {
            std::vector<bool> shown;
            for (const LedLamp* lamp : form.Cells().Lamps())
                shown.push_back(lamp->isVisibleTo(&form));
            return shown;
        };
        const auto showLike = [&squareWidgets](const std::vector<bool>& shown) {
            for (std::size_t cell = 0; cell < squareWidgets.size(); ++cell)
                squareWidgets[cell]->setVisible(shown[cell]);
        };
        form.SpinEdit1->setText("3");
        const std::vector<bool> narrow = lampsShown();
        form.SpinEdit1->setText("12");
        const std::vector<bool> wide = lampsShown();
        showLike(narrow);
        plain.show();
        if (!QTest::qWaitForWindowExposed(&plain))
            std::exit(1);
        std::vector<double> there, back, plainThere, plainBack;
        for (int i = 0; i < framed; ++i) {
            form.SpinEdit1->setText("3");
            Settle();
            there.push_back(onForm([&] { form.SpinEdit1->setText("12"); }));
            back.push_back(onForm([&] { form.SpinEdit1->setText("3"); }));
            plainThere.push_back(UntilFrame(plain.objectName(), [&] {
                plainField->setText(QStringLiteral("12"));
                showLike(wide);
            }));
            plainBack.push_back(UntilFrame(plain.objectName(), [&] {
                plainField->setText(QStringLiteral("3"));
                showLike(narrow);
            }));
        }
        rows.push_back({"width 3 -> 12, beside square widgets", Median(there), Median(plainThere)});
        rows.push_back({"width 12 -> 3, beside square widgets", Median(back), Median(plainBack)});
    }

    // KÉSZ, beside a button that appends a block of the same lines.
    {
        form.Edit1->setText("A");
        std::vector<double> done, doneBare;
        for (int i = 0; i < framed; ++i) {
            done.push_back(onForm([&] { Press(form.Button1); }));
            doneBare.push_back(onBare([&] { Press(bare.appendButton); }));
        }
        rows.push_back({"KÉSZ", Median(done), Median(doneBare)});
    }

    Report(scenario.Name() + " (loading the text took " + std::to_string(static_cast<int>(loaded)) + " ms)", rows);
}

// The floor of the overview: a plain window with a list of as many
// pictures, each a small pixmap with a name, drawn as the list asks.
class PlainPictures : public QAbstractListModel {
public:
    explicit PlainPictures(int count)
        : m_count(count)
        , m_picture(CharacterPicture::Size({12, 12}, FontOverview::DefaultDotSize))
    {
        m_picture.fill(Qt::darkGray);
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DecorationRole)
            return m_picture;
        if (role == Qt::DisplayRole)
            return QStringLiteral("U+%1").arg(0x100 + index.row(), 4, 16, QChar(u'0'));
        return {};
    }

private:
    int m_count;
    QPixmap m_picture;
};

// The overview over 50,000 characters of distinct names with a sample text:
// opened (F2, the index built, the window's first frame), beside a plain
// window with a list of 50,000 pictures shown for the first time; then a
// key typed into the output with the overview open, beside a bare box's
// key. Each opening in a window made afresh, in turns with its floor.
void TimeOverview(int characters)
{
    std::string text;
    for (int k = 0; k < characters; ++k) {
        glyph::DotGrid grid;
        for (int bit = 0; bit < 14; ++bit)
            grid.SetCell(1 + bit / 5, 1 + bit % 5, (k >> bit & 1) != 0);
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", 0x100 + k);
        for (const std::string& line : glyph::CodeBlockLines(grid, {5, 7}, {.characterName = name}))
            text += line + "\n";
    }
    const QString qtext = QString::fromStdString(text);
    std::vector<double> opened, plain;
    constexpr int Runs = 9;
    for (int run = 0; run < Runs; ++run) {
        TForm1 form;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            std::exit(1);
        form.Memo1->setPlainText(qtext);
        Settle();
        opened.push_back(UntilFrame(QStringLiteral("FontOverview"), [&] {
            form.ShowOverviewAction->trigger();
            form.Overview()->Sample->setText(QString::fromUtf8("ĀāĂ ăĄą"));
        }));
        // The overview's own frame, if the main window's came first; then
        // what it goes on doing after its first frame (placing the rest of
        // the list) is let finish, so that none of it lands in the floor's
        // time.
        if (!QTest::qWaitForWindowExposed(form.Overview()))
            std::exit(1);
        QTest::qWait(500);

        PlainPictures model(characters);
        QWidget window;
        window.setObjectName(QStringLiteral("PlainPictures"));
        auto* list = new QListView(&window);
        list->setViewMode(QListView::IconMode);
        list->setUniformItemSizes(true);
        list->setGeometry(0, 0, 640, 560);
        window.resize(640, 560);
        plain.push_back(UntilFrame(window.objectName(), [&] {
            list->setModel(&model);
            window.show();
        }));
    }
    std::vector<Row> rows;
    rows.push_back({"open the overview (F2)", Median(opened), Median(plain)});

    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::exit(1);
    form.Memo1->setPlainText(qtext);
    form.ShowOverviewAction->trigger();
    form.Overview()->Sample->setText(QString::fromUtf8("ĀāĂ ăĄą"));
    Settle();
    BareWindow bare(qtext, false);
    bare.window.setObjectName(QStringLiteral("Bare"));
    std::vector<double> typed, typedBare;
    CaretInTheMiddle(*form.Memo1);
    CaretInTheMiddle(*bare.box);
    for (int i = 0; i < 15; ++i) {
        for (const auto& side :
            {std::tuple{static_cast<QPlainTextEdit*>(form.Memo1), &typed, static_cast<QWidget*>(&form)},
                std::tuple{bare.box, &typedBare, &bare.window}}) {
            QPlainTextEdit* box = std::get<0>(side);
            std::get<1>(side)->push_back(
                UntilFrame(std::get<2>(side)->objectName(), [box] { QTest::keyClick(box, Qt::Key_1); }));
            QTest::keyClick(box, Qt::Key_Backspace);
            Settle();
        }
    }
    rows.push_back({"one typed character, overview open", Median(typed), Median(typedBare)});
    Report("the overview over " + std::to_string(characters)
            + " characters, to the frame on the screen (floor: a plain window listing as many pictures)",
        rows);
}

// A range imported from a font into the empty output, from the press of
// "Blokkok hozzáfűzése a kódhoz" to the output's frame on the screen,
// beside a bare box appending the same text as one edit. The import dialog
// is worked while it is open, as a user works it.
void TimeImport(const QString& fontPath, const QString& range)
{
    std::vector<double> ours, floors;
    int missing = 0;
    for (int run = 0; run < 9; ++run) {
        TForm1 form;
        form.setObjectName(QStringLiteral("Form1"));
        form.SpinEdit1->setText(QStringLiteral("12"));
        form.SpinEdit2->setText(QStringLiteral("12"));
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            std::exit(1);
        double took = -1;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                std::exit(1);
            dialog->FilePath->setText(fontPath);
            QTest::keyClick(dialog->FilePath, Qt::Key_Return);
            dialog->Range->setText(range);
            // What the font and the range changed in the dialog is drawn
            // before the press, as a user sees it before pressing.
            QTest::qWait(100);
            took = UntilFrame(form.objectName(), [dialog] { dialog->ToOutput->click(); });
            missing = dialog->Status->text()
                          .section(QStringLiteral("Hiányzik a betűkészletből "), 1)
                          .section(u' ', 0, 0)
                          .toInt();
            dialog->reject();
        });
        form.ImportFontAction->trigger();
        if (took < 0)
            std::exit(1);
        ours.push_back(took);
        const QString appended = form.Memo1->toPlainText();
        BareWindow bare(QString(), false);
        bare.window.setObjectName(QStringLiteral("Bare"));
        floors.push_back(UntilFrame(bare.window.objectName(), [&] { bare.Append(appended); }));
        if (run == 0)
            std::printf("\n%d lines appended, %d characters missing from the font\n",
                bare.box->document()->blockCount(), missing);
    }
    Report("a range imported: " + range.toStdString() + " from " + fontPath.toStdString(),
        {{"import of the range, to the frame", Median(ours), Median(floors)}});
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

// blocks distinct blocks, their data lines ending as given.
QString RewriteText(int blocks, const std::string& dataLineEnd)
{
    std::string text;
    for (int k = 0; k < blocks; ++k) {
        glyph::DotGrid grid;
        for (int bit = 0; bit < 17; ++bit)
            grid.SetCell(1 + bit / 5, 1 + bit % 5, (k >> bit & 1) != 0);
        const glyph::OutputSettings settings{.dataLineEnd = dataLineEnd, .characterName = std::to_string(k)};
        for (const std::string& line : glyph::CodeBlockLines(grid, {5, 7}, settings))
            text += line + "\n";
    }
    return QString::fromStdString(text);
}

// One child's rewrite of every block, with another data line end, in the
// window holding blocks distinct blocks. Prints the milliseconds loading the
// text took, those the rewrite took, and the KiB held before and after it.
int MeasureRewrite(int blocks)
{
    const QString loaded = RewriteText(blocks, "'");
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

// The floor's child: the bare box holding the same blocks, all of its text
// selected and replaced by the rewritten text as one undoable edit. Prints
// the KiB held before and after.
int MeasureRewriteFloor(int blocks)
{
    BareWindow bare(RewriteText(blocks, "'"), false);
    const long before = ResidentKiB();
    {
        const QString rewritten = RewriteText(blocks, "',");
        QTextCursor cursor(bare.box->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(rewritten);
    }
    Settle();
    if (!bare.box->document()->findBlockByNumber(2).text().endsWith(QLatin1String("',")))
        return 1;
    std::printf("%ld %ld\n", before, ResidentKiB());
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
    std::vector<double> floorBefore, floorAfter;
    for (int run = 0; run < 5; ++run) {
        const std::string answer = RunSelf({"--rewrite-floor", std::to_string(blocks)}).answer;
        double figures[2] = {};
        if (std::sscanf(answer.c_str(), "%lf %lf", &figures[0], &figures[1]) != 2)
            std::exit(1);
        floorBefore.push_back(figures[0]);
        floorAfter.push_back(figures[1]);
    }
    std::printf("  memory before      %10.0f KiB\n", Median(before));
    std::printf("  memory after       %10.0f KiB  %6.2fx before\n", Median(after), Median(after) / Median(before));
    // The floor: the bare box's text selected and replaced by the same.
    const double grown = Median(after) - Median(before);
    const double floorGrown = Median(floorAfter) - Median(floorBefore);
    std::printf("  the bare box       %10.0f -> %.0f KiB\n", Median(floorBefore), Median(floorAfter));
    std::printf(
        "  growth             %10.0f KiB  %6.2fx the bare box's %.0f KiB\n", grown, grown / floorGrown, floorGrown);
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

// The floor of the preview: a plain window painting the same round LEDs,
// lit from a pattern shifted a column a step.
class PlainLeds : public QWidget {
public:
    PlainLeds(int columns, int rows)
        : m_columns(columns)
        , m_rows(rows)
    {
        setObjectName(QStringLiteral("PlainLeds"));
        resize(columns * 4 + 4 * (columns / 8) + 8, rows * 4 + 8);
    }

    int shift = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x14, 0x14, 0x14));
        painter.setPen(Qt::NoPen);
        for (int y = 0; y < m_rows; ++y) {
            for (int x = 0; x < m_columns; ++x) {
                painter.setBrush((x + shift + y) % 3 == 0 ? QColor(0xFF, 0x2A, 0x1A) : QColor(0x3C, 0x14, 0x10));
                painter.drawEllipse(QRectF(4 * (x + x / 8) + 2.75, 4 * y + 2.75, 2.5, 2.5));
            }
        }
    }

private:
    int m_columns;
    int m_rows;
};

void TimePreview()
{
    std::string text;
    for (char32_t code = 0x20; code <= 0x7E; ++code) {
        glyph::DotGrid grid;
        for (int bit = 0; bit < 35; ++bit)
            grid.SetCell(1 + bit / 5, 1 + bit % 5, ((code * 2654435761U) >> (bit % 31) & 1) != 0);
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
        for (const std::string& line : glyph::CodeBlockLines(grid, {5, 7}, {.characterName = name}))
            text += line + "\n";
    }
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::exit(1);
    form.Memo1->setPlainText(QString::fromStdString(text));
    Settle();
    constexpr int Modules = 16;
    // Two texts taken in turn, so that each opening reads the font and
    // draws it afresh, as after a change made while the preview was shut.
    const QString samples[] = {QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789"),
        QStringLiteral("Pack my box with five dozen liquor jugs 9876543210")};
    const auto onSixteen = [&](DisplayPreview& preview) {
        preview.Target->setCurrentIndex(preview.Target->findText(QStringLiteral("MAX7219"), Qt::MatchStartsWith));
        preview.Size->setCurrentIndex(preview.Size->findData(Modules));
    };
    // F3 in the overview, as the user opens it: the window was built while
    // the overview was looked at.
    form.ShowOverviewAction->trigger();
    FontOverview& overview = *form.Overview();
    if (!QTest::qWaitForWindowExposed(&overview) || !QTest::qWaitFor([&] { return form.Preview() != nullptr; }))
        std::exit(1);
    onSixteen(*form.Preview());
    // The floor of a key's opening is a plain window opened by the same
    // key the same way: raised and given the focus, the overview losing it.
    std::unique_ptr<PlainLeds> keyed;
    const auto openPlain = [&] {
        keyed = std::make_unique<PlainLeds>(Modules * 8, 8);
        keyed->show();
        keyed->raise();
        keyed->activateWindow();
    };
    std::vector<double> opened, plainOpened, plainByKey;
    for (int run = 0; run < 9; ++run) {
        overview.Sample->setText(samples[run % 2]);
        overview.activateWindow();
        Settle();
        opened.push_back(UntilFrame(QStringLiteral("DisplayPreview"), [&] { QTest::keyClick(&overview, Qt::Key_F3); }));
        form.Preview()->close();
        std::unique_ptr<PlainLeds> plain;
        plainOpened.push_back(UntilFrame(QStringLiteral("PlainLeds"), [&] {
            plain = std::make_unique<PlainLeds>(Modules * 8, 8);
            plain->show();
        }));
        plain.reset();
        QObject::disconnect(&overview, &FontOverview::PreviewAsked, &form, nullptr);
        QObject::connect(&overview, &FontOverview::PreviewAsked, &form, openPlain);
        overview.activateWindow();
        Settle();
        plainByKey.push_back(UntilFrame(QStringLiteral("PlainLeds"), [&] { QTest::keyClick(&overview, Qt::Key_F3); }));
        keyed.reset();
        QObject::disconnect(&overview, &FontOverview::PreviewAsked, &form, nullptr);
        QObject::connect(&overview, &FontOverview::PreviewAsked, &form, &TForm1::ShowPreview);
    }
    // Shown straight, with no key and no window losing its focus: what
    // the opening costs the preview itself.
    std::vector<double> shown;
    for (int run = 0; run < 9; ++run) {
        Settle();
        shown.push_back(UntilFrame(QStringLiteral("DisplayPreview"), [&] {
            form.Preview()->SetText(samples[run % 2]);
            form.Preview()->show();
        }));
        form.Preview()->close();
    }
    // Asked for before it was built: the widgets are made then.
    std::vector<double> built;
    for (int run = 0; run < 9; ++run) {
        std::unique_ptr<DisplayPreview> preview;
        built.push_back(UntilFrame(QStringLiteral("DisplayPreview"), [&] {
            preview = std::make_unique<DisplayPreview>(form.Output(), glyph::OutputSettings{});
            preview->Text->setText(samples[0]);
            onSixteen(*preview);
            preview->show();
        }));
    }
    DisplayPreview preview(form.Output(), glyph::OutputSettings{});
    preview.Text->setText(samples[0]);
    onSixteen(preview);
    preview.show();
    PlainLeds plain(Modules * 8, 8);
    plain.show();
    if (!QTest::qWaitForWindowExposed(&preview) || !QTest::qWaitForWindowExposed(&plain))
        std::exit(1);
    // Stepped here, a step a frame, with the window's own timer stopped.
    preview.Pause->click();
    Settle();
    std::vector<double> steps, plainSteps;
    for (int step = 0; step < 101; ++step) {
        steps.push_back(UntilFrame(QStringLiteral("DisplayPreview"), [&] { preview.Step(); }));
        plainSteps.push_back(UntilFrame(QStringLiteral("PlainLeds"), [&] {
            ++plain.shift;
            plain.update();
        }));
    }
    const auto slowest = [](const std::vector<double>& times) { return *std::max_element(times.begin(), times.end()); };
    Report("the display preview on 16 MAX7219 modules, to the frame on the screen (floor: a plain window painting "
           "as many round LEDs)",
        {{"open the preview (F3 in the overview)", Median(opened), Median(plainByKey)},
            {"show it, built, with nothing else", Median(shown), Median(plainOpened)},
            {"open it before it is built", Median(built), Median(plainOpened)},
            {"a scroll step, median", Median(steps), Median(plainSteps)},
            {"a scroll step, slowest of 101", slowest(steps), slowest(plainSteps)}});
}

void TimeTablePaste()
{
    std::string table = "const uint8_t font[] = {";
    for (int k = 0; table.size() < 10'000; ++k)
        table += (k > 0 ? ", 0x" : "0x") + std::string(1, "0123456789ABCDEF"[k * 7 % 8]) + "F";
    table += "};\n";
    QGuiApplication::clipboard()->setText(QString::fromStdString(table));
    TableImportDialog dialog({5, 7}, {});
    dialog.setObjectName(QStringLiteral("TableDialog"));
    dialog.show();
    QWidget bare;
    bare.setObjectName(QStringLiteral("BareTable"));
    auto* box = new QPlainTextEdit(&bare);
    bare.resize(640, 300);
    box->resize(640, 300);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&dialog) || !QTest::qWaitForWindowExposed(&bare))
        std::exit(1);
    std::vector<double> pasted, proposed, plain;
    for (int run = 0; run < 9; ++run) {
        dialog.Text->clear();
        box->clear();
        Settle();
        const auto start = std::chrono::steady_clock::now();
        pasted.push_back(UntilFrame(dialog.objectName(), [&] { dialog.Text->paste(); }));
        while (dialog.Reading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        proposed.push_back(UntilFrame(dialog.objectName(), [] {})
            + std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        plain.push_back(UntilFrame(bare.objectName(), [&] { box->paste(); }));
    }
    Report("a C table of " + std::to_string(table.size()) + " characters pasted (floor: a bare box taking the paste)",
        {{"the paste, to its frame", Median(pasted), Median(plain)},
            {"  and the proposals shown", Median(proposed), Median(plain)}});
}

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
    if (argc == 3 && std::strcmp(argv[1], "--rewrite-floor") == 0) {
        QApplication application(argc, argv);
        return MeasureRewriteFloor(std::atoi(argv[2]));
    }
    if (argc == 3 && std::strcmp(argv[1], "--rewrite") == 0) {
        QApplication application(argc, argv);
        return MeasureRewrite(std::atoi(argv[2]));
    }
    if (argc >= 2 && std::strcmp(argv[1], "rewrite") == 0) {
        ReportRewrite(argc > 2 ? std::max(1, std::atoi(argv[2])) : 100'000);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "import") == 0) {
        QApplication application(argc, argv);
        TimeImport(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/usr/share/fonts/X11/misc/6x13.pcf.gz"),
            argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("0x20-0xFFFF"));
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "table") == 0) {
        QApplication application(argc, argv);
        TimeTablePaste();
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "preview") == 0) {
        QApplication application(argc, argv);
        TimePreview();
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "overview") == 0) {
        QApplication application(argc, argv);
        TimeOverview(argc > 2 ? std::max(1, std::atoi(argv[2])) : 50'000);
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
    TimeOverview(50'000);
    ReportMemory(sizes);
    return 0;
}
