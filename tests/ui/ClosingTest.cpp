#include "FormFixture.h"
#include "MemoBox.h"

#include <QClipboard>

// Closing the window with work in the output box: the output is the user's
// only copy of the font.
class ClosingTest : public QObject, FormFixture {
    Q_OBJECT

private:
    // Closes the window, answering the question, if one comes, with the
    // button whose text starts with answer; gives back whether a question
    // came and whether the window closed.
    std::pair<bool, bool> Close(const QString& answer)
    {
        bool asked = false;
        bool closed = false;
        Answering(
            [&asked, &answer] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box == nullptr)
                    return;
                asked = true;
                // Staying is what Enter and Escape choose.
                QCOMPARE(box->defaultButton()->text(), QString::fromUtf8("Mégse"));
                QCOMPARE(box->escapeButton(), box->defaultButton());
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text().startsWith(answer))
                        button->click();
                }
            },
            [this, &closed] { closed = form->close(); });
        return {asked, closed};
    }

private slots:
    void init() { Open(); }
    void cleanup() { form.reset(); }

    void anEmptyOutputClosesAtOnce() { QCOMPARE(Close(QString()), std::make_pair(false, true)); }

    void changedOutputAsksAndStayingKeepsEverything()
    {
        form->Button1->click();
        const QString output = form->Memo1->toPlainText();
        QCOMPARE(Close(QString::fromUtf8("Mégse")), std::make_pair(true, false));
        QVERIFY(form->isVisible());
        QCOMPARE(form->Memo1->toPlainText(), output);
        QCOMPARE(Close(QStringLiteral("Bezárás")), std::make_pair(true, true));
    }

    void aWholeCopyClosesAtOnceUntilTheNextChange()
    {
        form->Button1->click();
        form->Memo1->selectAll();
        form->Memo1->copy();
        QCOMPARE(Close(QString()), std::make_pair(false, true));
        form->show();
        form->Button1->click();
        QCOMPARE(Close(QString::fromUtf8("Mégse")), std::make_pair(true, false));
        // A copy of a part is no copy of the work.
        form->Memo1->moveCursor(QTextCursor::Start);
        form->Memo1->moveCursor(QTextCursor::Down, QTextCursor::KeepAnchor);
        form->Memo1->copy();
        QCOMPARE(Close(QString::fromUtf8("Mégse")), std::make_pair(true, false));
        // Emptied by hand, the output holds nothing to lose.
        form->Memo1->selectAll();
        QTest::keyClick(form->Memo1, Qt::Key_Delete);
        QCOMPARE(Close(QString()), std::make_pair(false, true));
    }
};

QTEST_MAIN(ClosingTest)
#include "ClosingTest.moc"
