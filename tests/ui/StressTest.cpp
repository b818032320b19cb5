#include "FormFixture.h"
#include "controls/EditBox.h"
#include "controls/MemoBox.h"
#include "controls/SpinField.h"

#include <QClipboard>

// Hostile and huge contents of the output box and the edit boxes: every
// button keeps working, no walk changes the output, nothing crashes.
class StressTest : public QObject, FormFixture {
    Q_OBJECT

private:
    // Presses every button in turn; the walks must leave the output as it
    // was, and the block must land at the end.
    void PressEveryButton(const char* what)
    {
        const QString before = form->Memo1->document()->toRawText();
        for (QPushButton* walk : {form->Button4, form->Button3, form->Button4, form->Button3}) {
            // Each press loads a record line or says it reached its end.
            const QString message = PressForMessage(walk);
            const QString end = QString::fromUtf8(walk == form->Button4 ? "Végére értél." : "Elejére értél.");
            QVERIFY2(message.isEmpty() || message == end, qPrintable(QString(what) + ": " + message));
            QVERIFY2(form->Memo1->document()->toRawText() == before, what);
        }
        form->Button2->click();
        for (int index = 1; index <= glyph::DotGrid::CellCount; ++index)
            QVERIFY2(!form->Grid().Cell(index), what);

        ClickLamp(1, 1);
        form->Button1->click();
        QVERIFY2(form->Memo1->document()->toRawText().startsWith(before), what);
        // The new block holds the last record line: the last one a walk
        // forwards loads.
        form->Button2->click();
        const int lines = form->Memo1->document()->blockCount();
        for (int step = 0; step < lines && PressForMessage(form->Button4).isEmpty(); ++step) { }
        QVERIFY2(form->Grid().Cell(1, 1), what);
        QVERIFY2(!form->Grid().Cell(1, 2), what);
    }

private slots:
    void init() { Open(); }
    void cleanup() { form.reset(); }

    void megabyteLine()
    {
        form->Memo1->setPlainText(QString(1 << 20, u'R') + ";EC:PPP");
        PressEveryButton("a 1 MB line");
    }

    void twoHundredThousandPastedLines()
    {
        QString text;
        text.reserve(200'000 * 16);
        text += ";CHAR [A]\r\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\r\n";
        for (int i = 2; i < 200'000; ++i)
            text += i % 3 == 0 ? "RETLW B'10001'\n" : "RETLW B'01110'\r";
        QApplication::clipboard()->setText(text);
        form->Memo1->paste();
        QCOMPARE(PressForMessage(form->Button4), QString());
        QCOMPARE(form->Walk().CurrentRecordLine(), 1);
        PressEveryButton("200,000 lines");
    }

    void hostileCharactersInTheOutput()
    {
        QString text = QStringLiteral(";EC:");
        for (char16_t code : {u'\0', u'\x01', u'\t', u'\x1B', u'\x7F', u'\xAD', u'\u200B', u'\uFEFF', u'\uFFFF'})
            text += QChar(code);
        text += QChar(char16_t(0xD800)); // a lone surrogate
        text += QString::fromUtf8("\xF0\x9F\x98\x80 \xC3\x94\n;EC:\xC3\x94QZ\xF0\x90\x8D\x88\n");
        text += QString::fromUtf8("\xFF\xFE\xC0\x80 invalid bytes ;EC:\xE2\x82\n");
        form->Memo1->setPlainText(text);
        PressEveryButton("control, surrogate and non-BMP characters");
    }

    void hostileCharactersInTheEditBoxes()
    {
        const QString hostile = QString(QChar(u'\0')) + QChar(char16_t(0xDC00))
            + QString::fromUtf8("\x01\x1B\xF0\x9F\x98\x80\xEF\xBF\xBF\xEF\xB7\x90") + QString(5000, u'x');
        form->Memo1->setPlainText(";EC:PPP\n");
        // All of it is kept but for the frame edge U+FDD0.
        QString kept = hostile;
        kept.remove(QChar(char16_t(0xFDD0)));
        for (EditBox* box : {form->Edit1, form->Edit2, form->Edit3, form->Edit4}) {
            box->clear();
            QApplication::clipboard()->setText(hostile);
            box->paste();
            QCOMPARE(box->text(), kept);
        }
        for (SpinField* field : {form->SpinEdit1, form->SpinEdit2}) {
            QApplication::clipboard()->setText(hostile);
            field->selectAll();
            field->paste();
            QCOMPARE(field->Value(), 3);
        }
        PressEveryButton("hostile edit boxes");
    }
};

QTEST_MAIN(StressTest)
#include "StressTest.moc"
