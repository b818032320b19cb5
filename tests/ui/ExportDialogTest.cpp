#include "dialogs/ExportDialog.h"
#include "FormFixture.h"
#include "controls/EditBox.h"
#include "controls/SpinField.h"
#include "overview/FontOverview.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

// "Másolás mint…" in the overview: the preview is what reaches the
// clipboard, every character reads back from its numbers, and the output
// is left as it was.
class ExportDialogTest : public QObject, FormFixture {
    Q_OBJECT

private slots:
    void init() { Open(); }
    void cleanup() { form.reset(); }

    void thePreviewIsWhatIsCopiedAndNothingIsAppended()
    {
        // A, B and a 12-wide W.
        for (int k = 0; k < 3; ++k) {
            form->Button2->click();
            ClickLamp(1 + k, 1 + k);
            form->Edit1->setText(QString(QChar(u"ABW"[k])));
            if (k == 2)
                form->SpinEdit1->StepBy(7);
            form->Button1->click();
        }
        const QString output = form->Memo1->toPlainText();
        form->ShowOverviewAction->trigger();
        QVERIFY(form->Overview() != nullptr);
        form->Overview()->CopyAs->click();
        ExportDialog* dialog = form->Export();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->Characters().size(), std::size_t{3});
        for (int format = 0; format < dialog->Format->count(); ++format) {
            dialog->Format->setCurrentIndex(format);
            for (int order = 0; order < dialog->Order->count(); ++order) {
                dialog->Order->setCurrentIndex(order);
                const QString text = dialog->Preview->toPlainText();
                QVERIFY(text.contains(QStringLiteral("CHAR [W]")));
                for (const glyph::ExportCharacter& character : dialog->Characters()) {
                    const glyph::ExportOptions options = dialog->Options();
                    if (!options.format->FixedWindow())
                        QCOMPARE(options.format->ReadBack(character, options), character.cells);
                }
                dialog->Copy->click();
                QCOMPARE(QGuiApplication::clipboard()->text(), text);
            }
        }
        // The block format at 12 wide is told: RETLW takes a byte.
        dialog->Format->setCurrentIndex(0);
        QVERIFY2(dialog->Problems->text().contains(QStringLiteral("12 bites")), qPrintable(dialog->Problems->text()));
        // C: a wide row is one 16-bit word.
        dialog->Order->setCurrentIndex(0);
        dialog->Format->setCurrentIndex(2);
        QVERIFY(dialog->Preview->toPlainText().contains(QStringLiteral("static const uint16_t font[]")));
        // The dialog fits its controls at this pixel ratio.
        QVERIFY(dialog->Preview->height() > dialog->fontMetrics().height() * 5);
        QCOMPARE(form->Memo1->toPlainText(), output);
    }

    // Open beside the overview, the main window goes on taking work, and
    // the window follows the output it changes.
    void theWindowStaysOpenBesideTheOverviewAndFollowsTheOutput()
    {
        ClickLamp(1, 1);
        form->Edit1->setText(QStringLiteral("A"));
        form->Button1->click();
        form->ShowOverviewAction->trigger();
        FontOverview& overview = *form->Overview();
        QVERIFY(QTest::qWaitForWindowExposed(&overview));
        form->Overview()->CopyAs->click();
        ExportDialog& dialog = *form->Export();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY2(!dialog.frameGeometry().intersects(overview.frameGeometry()),
            qPrintable(QStringLiteral("the export window covers the overview")));
        QCOMPARE(dialog.Characters().size(), std::size_t{1});
        form->Button2->click();
        ClickLamp(2, 2);
        form->Edit1->setText(QStringLiteral("B"));
        form->Button1->click();
        QTRY_COMPARE(dialog.Characters().size(), std::size_t{2});
        QVERIFY(dialog.Preview->toPlainText().contains(QStringLiteral("CHAR [B]")));
        // Closed, it reads nothing; shown again, it has caught up.
        dialog.close();
        form->Button2->click();
        ClickLamp(3, 3);
        form->Edit1->setText(QStringLiteral("C"));
        form->Button1->click();
        QTest::qWait(400);
        QCOMPARE(dialog.Characters().size(), std::size_t{2});
        form->Overview()->CopyAs->click();
        QCOMPARE(dialog.Characters().size(), std::size_t{3});
        // A comment sign of its own finds the blocks no more; the window
        // reads the output as the main window's settings say.
        form->Edit2->setText(QStringLiteral("//"));
        QTRY_COMPARE(dialog.Characters().size(), std::size_t{0});
    }

    // The output box's menu opens it too, with no overview.
    void theOutputBoxMenuOpensIt()
    {
        form->Button1->click();
        QVERIFY(form->Memo1->MenuActions().contains(form->ExportFontAction));
        form->ExportFontAction->trigger();
        QVERIFY(form->Overview() == nullptr);
        QVERIFY(form->Export() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(form->Export()));
        QCOMPARE(form->Export()->Characters().size(), std::size_t{1});
    }
};

QTEST_MAIN(ExportDialogTest)
#include "ExportDialogTest.moc"
