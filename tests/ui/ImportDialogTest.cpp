#include "ImportDialog.h"
#include "EditBox.h"
#include "FormFixture.h"
#include "MemoBox.h"
#include "SpinField.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryFile>

#include <functional>

// Characters brought in from a font, through the dialog that Ctrl+I opens.
class ImportDialogTest : public QObject, FormFixture {
    Q_OBJECT

private:
    static inline const QString Fixed5x7 = QStringLiteral("/usr/share/fonts/X11/misc/5x7.pcf.gz");

    // Opens the dialog with Ctrl+I and works it while it is open.
    void WithDialog(const std::function<void(ImportDialog&)>& work)
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        bool opened = false;
        Answering(
            [&] {
                auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr)
                    return;
                opened = true;
                work(*dialog);
                dialog->reject();
            },
            [this] { QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier); });
        QVERIFY(opened);
    }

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
            const QImage before = dialog.Preview->grab().toImage();
            dialog.Right->setValue(1);
            const QImage moved = dialog.Preview->grab().toImage();
            QVERIFY(moved != before);
            QVERIFY(dialog.Placement(U'A').has_value());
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
        for (int digit = 0; digit < 10; ++digit)
            records << lines[9 * digit + 1];
        QCOMPARE(records.size(), 10);
        form->Memo1->undo();
        QCOMPARE(OutputLines(), QStringList());
    }

    void oneCharacterGoesIntoTheWindowOnly()
    {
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
        QVERIFY(form->Grid().Cell(1, 12));
        // One step to undo, which brings back the dot the "A" covered.
        form->Tools().undo->trigger();
        QVERIFY(form->Grid().Cell(1, 1));
        QVERIFY(!form->Grid().Cell(2, 1));
    }

    void whatIsNoFontIsToldAndChangesNothing()
    {
        QTemporaryFile text;
        QVERIFY(text.open());
        text.write("no font here\n");
        text.close();
        WithDialog([&text](ImportDialog& dialog) {
            OpenFile(dialog, Fixed5x7);
            QVERIFY(dialog.CurrentFont() != nullptr);
            OpenFile(dialog, text.fileName());
            QVERIFY2(
                dialog.Status->text().contains(QString::fromUtf8("nem olvasható")), qPrintable(dialog.Status->text()));
            // The font in use stays.
            QVERIFY(dialog.CurrentFont() != nullptr);
            dialog.Range->setText(QString::fromUtf8("A♞"));
            dialog.ToOutput->click();
            QVERIFY2(dialog.Status->text().contains(QString::fromUtf8("Hiányzik a betűkészletből: ♞")),
                qPrintable(dialog.Status->text()));
        });
        QCOMPARE(OutputLines().size(), 9);
    }

    void everyTextFits()
    {
        WithDialog([](ImportDialog& dialog) {
            OpenFile(dialog, Fixed5x7);
            QCoreApplication::processEvents();
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                if (label == dialog.Status || label->text().isEmpty())
                    continue;
                const QString text = QString(label->text()).remove(u'&');
                QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->width(), qPrintable(text));
            }
            for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
                const QString text = QString(button->text()).remove(u'&');
                QVERIFY2(button->fontMetrics().horizontalAdvance(text) < button->width(), qPrintable(text));
            }
        });
    }
};

QTEST_MAIN(ImportDialogTest)
#include "ImportDialogTest.moc"
