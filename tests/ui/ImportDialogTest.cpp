/*
 * Drives the font import dialog, and the table import dialog it opens, through their controls, and
 * checks what reaches the grid and the output box. Each test starts with a new main window.
 * WithDialog opens the modal dialog by its shortcut and runs the test's steps inside the dialog's
 * event loop; tests that go on to the table dialog or the list of missing characters nest a second
 * Answering in the first. Most results are then read from the output box, where a character is a
 * header line, a record line and one line for each row of its window.
 */
#include "dialogs/ImportDialog.h"
#include "ExportCommand.h"
#include "FormFixture.h"
#include "controls/EditBox.h"
#include "controls/MemoBox.h"
#include "controls/SpinField.h"
#include "controls/StatusLine.h"
#include "dialogs/LongWork.h"
#include "dialogs/TableImportDialog.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryFile>

#include <functional>
#include <sstream>

// Characters brought in from a font, through the dialog that Ctrl+I opens.
class ImportDialogTest : public QObject, FormFixture {
    Q_OBJECT

private:
    // Read from the system's installed fonts, so the tests that open it need this file on the
    // machine.
    static inline const QString Fixed5x7 = QStringLiteral("/usr/share/fonts/X11/misc/5x7.pcf.gz");

    // Opens the dialog with Ctrl+I and works it while it is open.
    void WithDialog(const std::function<void(ImportDialog&)>& work)
    {
        // The shortcut reaches the form only while its window is active.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        bool opened = false;
        // The key click does not return while the modal dialog is open, so the work has to be done
        // from the timer in Answering, which fires in the dialog's own event loop. Rejecting the
        // dialog lets the key click return.
        Answering(
            [&] {
                auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr)
                    return;
                // Set before the work runs, so it tells only that the dialog came up. A failed
                // check inside work leaves just that function, and the dialog is still closed
                // after it.
                opened = true;
                work(*dialog);
                dialog->reject();
            },
            [this] { QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier); });
        QVERIFY(opened);
    }

    // Setting the text does not count as the user finishing the entry; the Return key does, and
    // that makes the dialog open the file.
    static void OpenFile(ImportDialog& dialog, const QString& path)
    {
        dialog.FilePath->setText(path);
        QTest::keyClick(dialog.FilePath, Qt::Key_Return);
    }

private slots:
    void init() { Open(); }
    void cleanup() { form.reset(); }

    void thePreviewFollowsTheSizeAndTheOffset()
    {
        WithDialog([](ImportDialog& dialog) {
            OpenFile(dialog, QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
            QVERIFY(dialog.CurrentFont() != nullptr);
            QVERIFY(dialog.CurrentFont()->Scalable());
            // The preview is compared as pixels: one picture before the offset, one after it, and
            // a third after the size changes, each of which must differ from the one before.
            const QImage before = dialog.Preview->grab().toImage();
            dialog.Right->setValue(1);
            const QImage moved = dialog.Preview->grab().toImage();
            QVERIFY(moved != before);
            QVERIFY(dialog.Placement(U'A').has_value());
            // The size is looked up by the value stored with the entry, not by its text or
            // position.
            dialog.Size->setCurrentIndex(dialog.Size->findData(5));
            QCOMPARE(dialog.CurrentFont()->PixelSize(), 5);
            QVERIFY(dialog.Preview->grab().toImage() != moved);
        });
    }

    void aRangeBecomesOneBlockACharacterInOneUndo()
    {
        WithDialog([](ImportDialog& dialog) {
            OpenFile(dialog, Fixed5x7);
            QVERIFY(dialog.CurrentFont() != nullptr);
            dialog.Range->setText("0123456789");
            dialog.ToOutput->click();
            QVERIFY2(dialog.Status->text().startsWith("10 blokk"), qPrintable(dialog.Status->text()));
        });
        const QStringList lines = OutputLines();
        QCOMPARE(lines.size(), 90);
        for (int digit = 0; digit < 10; ++digit)
            QCOMPARE(lines[9 * digit], QStringLiteral(";CHAR [%1]").arg(digit));
        // Every record differs: ten characters, not ten copies.
        QSet<QString> records;
        // A set keeps equal strings once, so ten are left only if no two records are the same.
        for (int digit = 0; digit < 10; ++digit)
            records << lines[9 * digit + 1];
        QCOMPARE(records.size(), 10);
        // A single undo must empty the box, which holds only if all ten blocks went in as one
        // edit.
        form->Memo1->undo();
        QCOMPARE(OutputLines(), QStringList());
    }

    // The converter's --from font brings in what the dialog does, for the
    // same font, size, offset and range.
    void theConverterBringsInTheSameBlocks()
    {
        // The window is set before the dialog opens and has to match the --size given to the
        // converter below, as the offsets have to match --offset.
        form->SpinEdit1->setText(QStringLiteral("6"));
        form->SpinEdit2->setText(QStringLiteral("8"));
        WithDialog([](ImportDialog& dialog) {
            OpenFile(dialog, Fixed5x7);
            QVERIFY(dialog.CurrentFont() != nullptr);
            dialog.Right->setValue(1);
            dialog.Down->setValue(1);
            dialog.Range->setText("0x20-0x7E");
            dialog.ToOutput->click();
        });
        const QStringList lines = OutputLines();
        // 0x20 to 0x7E is 126 - 32 + 1 = 95 characters, and a window of eight rows makes each
        // block ten lines.
        QCOMPARE(lines.size(), 95 * 10);
        std::istringstream input;
        std::ostringstream output;
        std::ostringstream errors;
        const int status = RunExport(
            {"--from", "font", Fixed5x7.toStdString(), "--size", "6x8", "--offset", "1,1", "--range", "0x20-0x7E"},
            input, output, errors);
        QCOMPARE(status, 0);
        // The converter ends each line with a carriage return and a line feed, the last one
        // included. OutputLines has plain lines without breaks, so they are joined the same way
        // before comparing.
        QCOMPARE(QString::fromStdString(output.str()), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    void oneCharacterGoesIntoTheWindowOnly()
    {
        // The window is widened so that the dot in column 12 can be clicked, then narrowed to 5.
        // That leaves one dot outside the window and one inside it, at row 1, column 1, where the
        // imported letter has none.
        form->SpinEdit1->setText("12");
        ClickLamp(1, 12);
        ClickLamp(1, 1);
        form->SpinEdit1->setText("5");
        WithDialog([](ImportDialog& dialog) {
            OpenFile(dialog, Fixed5x7);
            dialog.Character->setText("A");
            dialog.ToGrid->click();
        });
        const QString a[] = {"01100", "10010", "10010", "11110", "10010", "10010", "00000"};
        for (int r = 1; r <= 7; ++r) {
            QString row;
            for (int c = 1; c <= 5; ++c)
                row += form->Grid().Cell(r, c) ? u'1' : u'0';
            QCOMPARE(row, a[r - 1]);
        }
        // The import replaces the window's cells and must leave the dot beyond its right edge
        // alone.
        QVERIFY(form->Grid().Cell(1, 12));
        // One step to undo, which brings back the dot the "A" covered.
        form->Tools().undo->trigger();
        QVERIFY(form->Grid().Cell(1, 1));
        // Row 2 of the letter starts with a dot, so an empty cell here shows that the undo took
        // the letter away as well as bringing the old dot back.
        QVERIFY(!form->Grid().Cell(2, 1));
    }

    void whatIsNoFontIsToldAndChangesNothing()
    {
        // Closing the file writes its text out for the dialog to read. The file itself stays until
        // this object is destroyed at the end of the test.
        QTemporaryFile text;
        QVERIFY(text.open());
        text.write("no font here\n");
        text.close();
        WithDialog([&text](ImportDialog& dialog) {
            // A readable font comes first, so that the failed opening after it has something it
            // could wrongly replace.
            OpenFile(dialog, Fixed5x7);
            QVERIFY(dialog.CurrentFont() != nullptr);
            OpenFile(dialog, text.fileName());
            QVERIFY2(
                dialog.Status->text().contains(QString::fromUtf8("nem olvasható")), qPrintable(dialog.Status->text()));
            // The font in use stays.
            QVERIFY(dialog.CurrentFont() != nullptr);
            // The range names one character the font has and one it lacks. The missing one is
            // reported and the other is still appended, which gives the single block of nine lines
            // checked at the end.
            dialog.Range->setText(QString::fromUtf8("A♞"));
            dialog.ToOutput->click();
            QVERIFY2(dialog.Status->text().contains(QString::fromUtf8("Hiányzik a betűkészletből 1 karakter: ♞")),
                qPrintable(dialog.Status->text()));
        });
        QCOMPARE(OutputLines().size(), 9);
    }

    // A display library's font pasted is read as its library reads it, no
    // size or layout asked; of several tables each is offered, the largest
    // read first, and another is read when chosen.
    void aLibraryFontAndEachOfSeveralTablesComeIn()
    {
        const std::string blocks
            = ";CHAR [A]\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\nRETLW B'01110'\nRETLW B'10001'\n"
              "RETLW B'10001'\nRETLW B'11111'\nRETLW B'10001'\nRETLW B'10001'\nRETLW B'10001'\n";
        // The font text is made by the program's own exporter from a known letter, so the reading
        // can be checked against what was written.
        std::istringstream input(blocks);
        std::ostringstream gfx;
        std::ostringstream errors;
        QCOMPARE(RunExport({"--format", "gfx", "--name", "small"}, input, gfx, errors), 0);
        TableImportDialog dialog({8, 8}, {});
        dialog.Text->setPlainText(QString::fromStdString(gfx.str()));
        // Reading happens from the event loop after the text changes. This waits, with events
        // running, until it is done; the status and the characters are not settled before that.
        QTRY_VERIFY(!dialog.Reading());
        QVERIFY2(dialog.Status->text().contains(QString::fromUtf8("Adafruit GFX betűkészlet (small): 1 karakter")),
            qPrintable(dialog.Status->text()));
        QCOMPARE(dialog.Read().characters.size(), std::size_t{1});
        // The size comes from the font's own data, not from the 8 × 8 the dialog was opened with.
        QCOMPARE(dialog.Read().characters[0].window, glyph::GridWindow(5, 7));
        QVERIFY(dialog.ToOutput->isEnabled());
        // Written again it is the same font: nothing differs to be told;
        // and its size and layout are its own.
        QVERIFY2(!dialog.Status->text().contains(QStringLiteral("újraírva")), qPrintable(dialog.Status->text()));
        QVERIFY(!dialog.Width->isEnabled() && !dialog.Order->isEnabled() && !dialog.Table->isEnabled());

        // Two arrays of 3 and 6 numbers. The second is the larger, so it is chosen at first
        // although it comes later in the text.
        dialog.Text->setPlainText(QStringLiteral("const uint8_t two[] = {0x1F, 0x11, 0x1F};\n"
                                                 "const uint8_t four[] = {0x11, 0x1F, 0x11, 0x1F, 0x11, 0x1F};\n"));
        QTRY_VERIFY(!dialog.Reading());
        QCOMPARE(dialog.Table->count(), 2);
        QVERIFY(dialog.Table->isEnabled() && dialog.Width->isEnabled());
        QVERIFY(dialog.Table->currentText().startsWith(QStringLiteral("four (2. sor, 6 szám)")));
        QCOMPARE(dialog.Read().numbers, 6);
        // Entry 0 is the first array in the text. Its numbers are expected at once, with no wait:
        // choosing a table does not go through the typing pause.
        dialog.Table->setCurrentIndex(0);
        QCOMPARE(dialog.Read().numbers, 3);
    }

    // A paste is answered first and the proposals follow once the typing
    // pauses; appended at once, a text is appended as it reads.
    void aPastedTableIsReadOnceTheTypingPauses()
    {
        TableImportDialog dialog({5, 7}, {});
        std::vector<std::vector<std::string>> appended;
        // Collects the lines of each signal separately, so the test can tell one import of two
        // blocks from two imports.
        connect(&dialog, &TableImportDialog::BlocksImported, this,
            [&appended](const std::vector<std::string>& lines) { appended.push_back(lines); });
        dialog.Text->setPlainText(QStringLiteral("0x7F, 0x09, 0x09, 0x09, 0x01"));
        // No events have run since the text was set, so the dialog must still say it is reading
        // and must have no guesses yet.
        QVERIFY(dialog.Reading());
        QCOMPARE(dialog.Guesses->count(), 0);
        QTRY_VERIFY(!dialog.Reading());
        QVERIFY(dialog.Guesses->count() >= 1);
        // The button is clicked while this new text is still waiting to be read. Ten numbers at
        // five a character must give two blocks of nine lines, from the new text and not from the
        // one read earlier.
        dialog.Text->setPlainText(QStringLiteral("0x7F, 0x40, 0x40, 0x40, 0x40, 0x7F, 0x40, 0x40, 0x40, 0x40"));
        dialog.ToOutput->click();
        QCOMPARE(appended.size(), std::size_t{1});
        QCOMPARE(appended.front().size(), std::size_t{2 * 9});
    }

    void aColumnTableComesInAsBlocksAfterItsGuessIsShown()
    {
        // F, L, 7, J, R: five letters as a small graphic display keeps them,
        // a byte a column, the top dot in bit 0.
        const QString table = QStringLiteral("// five letters\nconst uint8_t letters5x7[] = {\n"
                                             "  0x7F, 0x09, 0x09, 0x09, 0x01, // F\n"
                                             "  0x7F, 0x40, 0x40, 0x40, 0x40, // L\n"
                                             "  0x01, 0x71, 0x09, 0x05, 0x03, // 7\n"
                                             "  0x20, 0x40, 0x41, 0x3F, 0x01, // J\n"
                                             "  0x7F, 0x09, 0x19, 0x29, 0x46, // R\n"
                                             "};\n");
        bool appended = false;
        // The click on FromTable opens a second modal dialog and does not return until that
        // closes, so it needs an Answering of its own within the first dialog's work.
        WithDialog([&](ImportDialog& dialog) {
            Answering(
                [&] {
                    auto* tableDialog = qobject_cast<TableImportDialog*>(QApplication::activeModalWidget());
                    QVERIFY(tableDialog != nullptr);
                    // A failed check returns from this function early. The guard closes the dialog
                    // even then; otherwise the click that opened it would never return and the
                    // test would hang.
                    const auto close = qScopeGuard([tableDialog] { tableDialog->reject(); });
                    tableDialog->Text->setPlainText(table);
                    QTRY_VERIFY(!tableDialog->Reading());
                    QCOMPARE(tableDialog->Window().Columns(), 5);
                    QCOMPARE(tableDialog->Window().Rows(), 7);
                    // Proposed, shown, and chosen only as the preview's layout.
                    QVERIFY(tableDialog->Guesses->count() >= 1 && tableDialog->Guesses->count() <= 3);
                    QVERIFY(!tableDialog->Guesses->item(0)->icon().isNull());
                    QCOMPARE(tableDialog->Layout().order, glyph::ExportLayout::Order::ColumnPages);
                    QVERIFY(tableDialog->Layout().lsbFirst);
                    // 25 numbers, five columns a character, make five characters.
                    QCOMPARE(tableDialog->Read().characters.size(), std::size_t{5});
                    // One number too many is told, never dropped silently.
                    tableDialog->Text->setPlainText(
                        QString(table).replace(QStringLiteral("};"), QStringLiteral("0x7F};")));
                    // The text now has 26 numbers: five characters take 25 and one is left over,
                    // which the status has to mention.
                    QTRY_VERIFY(!tableDialog->Reading());
                    QVERIFY2(tableDialog->Status->text().contains(QStringLiteral("nem ad ki egész karaktert")),
                        qPrintable(tableDialog->Status->text()));
                    tableDialog->Text->setPlainText(table);
                    QTRY_VERIFY(!tableDialog->Reading());
                    // Named letter by letter, or from a first code on.
                    tableDialog->FirstCode->setText(QStringLiteral("FL7JR"));
                    // The names are given in order, so the third letter typed names the character
                    // at index 2.
                    QCOMPARE(tableDialog->Read().characters[2].block.name, std::string("7"));
                    // A single code names the first character and the rest count on from it: 0x41
                    // gives A to E.
                    tableDialog->FirstCode->setText(QStringLiteral("0x41"));
                    tableDialog->ToOutput->click();
                    // Set as the last step, so a check that fails earlier in this function also
                    // fails the test outside.
                    appended = true;
                },
                [&dialog] { dialog.FromTable->click(); });
        });
        QVERIFY(appended);
        const QStringList lines = OutputLines();
        QCOMPARE(lines.size(), 5 * 9);
        // The rows below follow from the first five numbers: bit 0 is set in all five columns, so
        // row 1 is full; bit 3 is set in the first four, so row 4 is 11110; the other rows have
        // only column 1.
        QCOMPARE(lines[0], ";CHAR [A]");
        // F: the first block's rows.
        QCOMPARE(lines.mid(2, 7),
            QStringList({"RETLW B'11111'", "RETLW B'10000'", "RETLW B'10000'", "RETLW B'11110'", "RETLW B'10000'",
                "RETLW B'10000'", "RETLW B'10000'"}));
        // The fifth block starts at 4 × 9 = 36.
        QCOMPARE(lines[36], ";CHAR [E]");
        // One undo takes the five blocks back.
        form->Memo1->undo();
        QCOMPARE(OutputLines().size(), 0);
    }

    void controlCharactersAreNamedByTheirCodes()
    {
        // A font that draws a line feed, a carriage return, a separator of
        // paragraphs and a space, as some terminal fonts draw controls.
        QTemporaryFile bdf(QDir::tempPath() + QStringLiteral("/XXXXXX.bdf"));
        QVERIFY(bdf.open());
        // The count after CHARS has to agree with the number of codes in the loop below.
        QByteArray font = "STARTFONT 2.1\nFONT -test-Controls-Medium-R-Normal--7-70-75-75-C-50-ISO10646-1\n"
                          "SIZE 7 75 75\nFONTBOUNDINGBOX 5 7 0 0\nSTARTPROPERTIES 4\nFONT_ASCENT 7\nFONT_DESCENT 0\n"
                          "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 4\n";
        // BDF gives encodings in decimal, so 0x2029 is written as 8233.
        for (const int code : {10, 13, 32, 0x2029}) {
            font += "STARTCHAR c" + QByteArray::number(code) + "\nENCODING " + QByteArray::number(code)
                + "\nSWIDTH 500 0\nDWIDTH 5 0\nBBX 5 7 0 0\nBITMAP\n";
            // A row five pixels wide is padded on the right to a whole byte: F8 is 11111000. The
            // space is left blank.
            for (int row = 0; row < 7; ++row)
                font += code == 32 ? "00\n" : "F8\n";
            font += "ENDCHAR\n";
        }
        font += "ENDFONT\n";
        bdf.write(font);
        bdf.close();
        WithDialog([&bdf](ImportDialog& dialog) {
            OpenFile(dialog, bdf.fileName());
            QVERIFY2(dialog.CurrentFont() != nullptr, qPrintable(dialog.Status->text()));
            dialog.Range->setText("0x0-0x2029");
            dialog.ToOutput->click();
        });
        const QStringList lines = OutputLines();
        QVERIFY(!lines.isEmpty());
        // A line break written raw into a header would split it in two, and the count would no
        // longer be a multiple of nine.
        QCOMPARE(lines.size() % 9, 0);
        for (int header = 0; header < lines.size(); header += 9) {
            const QString& line = lines[header];
            QVERIFY2(line.startsWith(";CHAR [") && line.endsWith(u']'), qPrintable(line));
            for (const QChar ch : line)
                QVERIFY2(ch.unicode() >= 0x20 && ch != QChar::LineSeparator, qPrintable(line));
        }
        QCOMPARE(lines.size(), 4 * 9);
        // Only the space is shown as itself; the other three are named by their code in at least
        // four hexadecimal digits.
        QCOMPARE(lines[0], ";CHAR [U+000A]");
        QCOMPARE(lines[9], ";CHAR [U+000D]");
        QCOMPARE(lines[18], ";CHAR [ ]");
        QCOMPARE(lines[27], ";CHAR [U+2029]");
    }

    void aRangeThatIsNoneIsRefusedAndALargeOneCanBeStopped()
    {
        WithDialog([](ImportDialog& dialog) {
            OpenFile(dialog, Fixed5x7);
            // G is no hexadecimal digit, so the end of the range cannot be read.
            dialog.Range->setText("0x20-0x7G");
            dialog.ToOutput->click();
            QVERIFY2(dialog.Status->text().contains(QString::fromUtf8("nem érvényes kódtartomány")),
                qPrintable(dialog.Status->text()));

            // All of Unicode, stopped on its way: nothing is appended.
            ProgressShownAfterMs = 0;
            // The delay is shared by the whole program, so it is put back when this function ends,
            // by a failed check too.
            const auto restore = qScopeGuard([] { ProgressShownAfterMs = 500; });
            // A repeating timer, since the progress window may not exist yet on its first turn. It
            // fires only when the import lets events run, which is also what makes the cancel
            // button work.
            QTimer stopping;
            bool stopped = false;
            connect(&stopping, &QTimer::timeout, [&dialog, &stopped] {
                if (auto* progress = dialog.findChild<QProgressDialog*>()) {
                    progress->cancel();
                    stopped = true;
                }
            });
            stopping.start(0);
            dialog.Range->setText("U+0000-U+10FFFF");
            dialog.ToOutput->click();
            QVERIFY(stopped);
            QVERIFY2(
                dialog.Status->text().contains(QString::fromUtf8("megszakadt")), qPrintable(dialog.Status->text()));

            // Not stopped, the progress window stays until the output box
            // has taken the blocks.
            stopping.stop();
            // Looked at while the signal is being delivered, before the click returns: by then the
            // progress window would be gone.
            bool shownWhileAppended = false;
            connect(&dialog, &ImportDialog::BlocksImported, &dialog, [&dialog, &shownWhileAppended] {
                const auto* progress = dialog.findChild<QProgressDialog*>();
                shownWhileAppended = progress != nullptr && progress->isVisible();
            });
            dialog.Range->setText("0x20-0x2FFF");
            dialog.ToOutput->click();
            QVERIFY(shownWhileAppended);
        });
        // More than the 95 printable ASCII characters' worth of lines, so the second, wider range
        // did come in.
        QVERIFY(OutputLines().size() > 95 * 9);
    }

    // A range of 57,000 characters and more the font has not: the status
    // names a few, the whole list is a click away, no control gives up its
    // room, and the dialog keeps its size and its controls their places.
    void aHugeMissingListKeepsTheDialogsLayout()
    {
        WithDialog([](ImportDialog& dialog) {
            OpenFile(dialog, Fixed5x7);
            QVERIFY(dialog.CurrentFont() != nullptr);
            // Lets pending layout work finish, so that the size and place noted here are the
            // settled ones. The same is done after the import, before they are compared.
            QCoreApplication::processEvents();
            const QSize sizeBefore = dialog.size();
            const QPoint rangeBefore = dialog.Range->mapTo(&dialog, QPoint());
            dialog.Range->setText("0x20-0xFFFF");
            dialog.ToOutput->click();
            QCoreApplication::processEvents();
            const QString status = dialog.Status->text();
            QRegularExpressionMatch count
                = QRegularExpression(QString::fromUtf8("Hiányzik a betűkészletből (\\d+) karakter")).match(status);
            QVERIFY2(count.hasMatch(), qPrintable(status));
            // The number is taken from the status and used as the measure for the full list below.
            // The range has 65,535 - 32 + 1 = 65,504 codes, of which at least 57,000 must be
            // missing.
            const int missing = count.captured(1).toInt();
            QVERIFY(missing >= 57'000);
            QVERIFY(status.size() < 400);
            QVERIFY(dialog.FullList->isVisible());
            QList<QWidget*> controls = {dialog.Status, dialog.FullList, dialog.FilePath, dialog.Browse,
                dialog.Character, dialog.ToGrid, dialog.Range, dialog.ToOutput, dialog.Preview};
            for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
                controls << box;
            for (const QWidget* control : controls) {
                // A control squeezed by its neighbours is lower than its own minimum hint; the
                // message then names its class and both heights.
                QVERIFY2(control->height() >= control->minimumSizeHint().height(),
                    qPrintable(QStringLiteral("%1 %2: %3 < %4")
                                   .arg(control->metaObject()->className(), control->accessibleName())
                                   .arg(control->height())
                                   .arg(control->minimumSizeHint().height())));
            }
            QCOMPARE(dialog.size(), sizeBefore);
            QCOMPARE(dialog.Range->mapTo(&dialog, QPoint()), rangeBefore);

            QString listed;
            QString copied;
            // The list is modal as well, so it is read and closed from within its own event loop,
            // and the click on FullList returns only after that. The two strings are filled by
            // then.
            Answering(
                [&listed, &copied] {
                    QWidget* list = QApplication::activeModalWidget();
                    if (auto* text = list->findChild<QPlainTextEdit*>())
                        listed = text->toPlainText();
                    for (QPushButton* button : list->findChildren<QPushButton*>()) {
                        // The button is found by its label, with the ampersand that marks its
                        // shortcut letter. The clipboard is read after the click, before the list
                        // closes.
                        if (button->text() == QString::fromUtf8("&Másolás"))
                            button->click();
                    }
                    copied = QGuiApplication::clipboard()->text();
                    static_cast<QDialog*>(list)->reject();
                },
                [&dialog] { dialog.FullList->click(); });
            QVERIFY(listed.startsWith(QString::fromUtf8("Hiányzik a betűkészletből (%1):\n").arg(missing)));
            QVERIFY(listed.contains("U+FFFF"));
            // Every missing code, a line each, before what did not fit.
            const QStringList lines = listed.split(u'\n');
            // The first line is the heading, so counting starts at the second. The distance to the
            // first line that does not start with U+ is the number of codes listed.
            const auto firstOther = std::find_if(lines.begin() + 1, lines.end(),
                [](const QString& line) { return !line.startsWith(QStringLiteral("U+")); });
            QCOMPARE(firstOther - (lines.begin() + 1), missing);
            QCOMPARE(copied, listed);
            // The next status is about something else, and the list goes.
            dialog.Range->setText("");
            // An empty range gives a status that has no missing characters to list.
            dialog.ToOutput->click();
            QVERIFY(!dialog.FullList->isVisible());
        });
    }

    // Before anything is appended, the dialog tells a size other than the
    // font's and the names the font has already; after, the names just
    // appended are taken too.
    void aTableOfAnotherSizeOrTakenNamesIsTold()
    {
        // Puts two characters named A and B into the output box at the window's 5 × 7 size, for
        // the table dialog to compare with.
        for (const char* name : {"A", "B"}) {
            ClickLamp(1, 1);
            form->Edit1->setText(QString::fromUtf8(name));
            form->Button1->click();
        }
        bool seen = false;
        WithDialog([&](ImportDialog& dialog) {
            Answering(
                [&] {
                    auto* table = qobject_cast<TableImportDialog*>(QApplication::activeModalWidget());
                    QVERIFY(table != nullptr);
                    const auto close = qScopeGuard([table] { table->reject(); });
                    table->Text->setPlainText(QStringLiteral("0x7F, 0x09, 0x09, 0x09, 0x01, 0x00, 0x00, 0x00,\n"
                                                             "0x7F, 0x40, 0x40, 0x40, 0x40, 0x00, 0x00, 0x00,\n"));
                    QTRY_VERIFY(!table->Reading());
                    // At 8 × 8 a character takes eight numbers, so the sixteen pasted make two.
                    // The size differs from the 5 × 7 of the characters already there.
                    table->Width->setValue(8);
                    table->Height->setValue(8);
                    // Names the two characters A and B, both of which are taken.
                    table->FirstCode->setText(QStringLiteral("0x41"));
                    QCOMPARE(table->Read().characters.size(), std::size_t{2});
                    QVERIFY2(table->Status->text().contains(
                                 QStringLiteral("A kód karaktereinek többsége 5 × 7 méretű, ezek 8 × 8 méretűek")),
                        qPrintable(table->Status->text()));
                    QVERIFY2(
                        table->Status->text().contains(QStringLiteral("Ilyen nevű karakter már van a kódban: A, B.")),
                        qPrintable(table->Status->text()));
                    // Named from C on, nothing is taken; the size still differs.
                    table->FirstCode->setText(QStringLiteral("0x43"));
                    QVERIFY(!table->Status->text().contains(QStringLiteral("Ilyen nevű")));
                    table->ToOutput->click();
                    // C and D were appended by the click just before. Counting from D names the
                    // characters D and E, so only D is reported.
                    table->FirstCode->setText(QStringLiteral("0x44"));
                    QVERIFY2(table->Status->text().contains(QStringLiteral("Ilyen nevű karakter már van a kódban: D.")),
                        qPrintable(table->Status->text()));
                    // Reached only when no check above has failed; the test outside relies on it.
                    seen = true;
                },
                [&dialog] { dialog.FromTable->click(); });
        });
        QVERIFY(seen);
    }

    void everyTextFits()
    {
        WithDialog([](ImportDialog& dialog) {
            OpenFile(dialog, Fixed5x7);
            QCoreApplication::processEvents();
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                // The status line's text changes with what happens and is left out, as are labels
                // that have no text.
                if (label == dialog.Status || label->text().isEmpty())
                    continue;
                // The ampersand marks the shortcut letter and is not drawn, so it must not count
                // in the width.
                const QString text = QString(label->text()).remove(u'&');
                QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->width(), qPrintable(text));
            }
            for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
                const QString text = QString(button->text()).remove(u'&');
                // Strictly less, unlike the labels: a button needs some room beyond its text.
                QVERIFY2(button->fontMetrics().horizontalAdvance(text) < button->width(), qPrintable(text));
            }
        });
    }
};

QTEST_MAIN(ImportDialogTest)
#include "ImportDialogTest.moc"
