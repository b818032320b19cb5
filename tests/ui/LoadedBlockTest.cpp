#include "FormFixture.h"
#include "block/CodeBlock.h"
#include "controls/EditBox.h"
#include "controls/GroupBox.h"
#include "controls/MemoBox.h"
#include "overview/FontOverview.h"
#include "window/GridActions.h"

#include <QAction>
#include <QClipboard>
#include <QListView>
#include <QTextBlock>

// The block loaded last follows the output through every edit, and nothing
// is written into another block or thrown away without a word.
class LoadedBlockTest : public QObject, FormFixture {
    Q_OBJECT

private:
    // Blocks of the names given, each with its own dot in row 1, and the
    // grid cleared after them.
    void Write(const QStringList& names) const
    {
        for (int k = 0; k < names.size(); ++k) {
            form->Button2->click();
            ClickLamp(1 + k, 1 + k);
            form->Edit1->setText(names[k]);
            form->Button1->click();
        }
        form->Button2->click();
    }

    // The record line of the block named name.
    QString RecordOf(const QString& name) const
    {
        const QStringList lines = OutputLines();
        const int header = static_cast<int>(lines.indexOf(";CHAR [" + name + "]"));
        return header < 0 ? QString() : lines.value(header + 1);
    }

    static QString RecordWith(std::initializer_list<std::pair<int, int>> dots)
    {
        glyph::DotGrid grid;
        for (const auto& [r, c] : dots)
            grid.SetCell(r, c, true);
        return QString::fromStdString(glyph::RecordLine(grid.Cells(), {}));
    }

    void DeleteLines(int first, int count) const
    {
        QTextCursor cursor(form->Memo1->document()->findBlockByNumber(first));
        cursor.setPosition(
            form->Memo1->document()->findBlockByNumber(first + count).position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }

    void UpdateBlock() const { form->UpdateBlockAction->trigger(); }

    // Opens the overview and chooses the character in row, answering the
    // question about an unwritten change, if one comes, with the button
    // whose text starts with answer; gives back the question's text.
    QString ChooseInOverview(int row, const QString& answer) const
    {
        if (form->Overview() == nullptr || !form->Overview()->isVisible())
            form->ShowOverviewAction->trigger();
        QListView* list = form->Overview()->Characters;
        QString question;
        Answering(
            [&question, &answer] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box == nullptr)
                    return;
                question = box->text();
                QCOMPARE(box->defaultButton()->text(), QString::fromUtf8("Mégse"));
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text().startsWith(answer))
                        button->click();
                }
            },
            [list, row] { emit list->activated(list->model()->index(row, 0)); });
        return question;
    }

private slots:
    void init() { OpenActive(); }
    void cleanup() { form.reset(); }

    void theLoadedBlockMovesWhenLinesAboveItAreDeleted()
    {
        Write({"A", "B", "C"});
        form->Button4->click();
        form->Button4->click();
        QCOMPARE(form->LoadedRecordLine(), 10);
        DeleteLines(0, 9);
        QCOMPARE(form->LoadedRecordLine(), 1);
        ClickLamp(5, 5);
        // Ctrl+Return as the user presses it.
        QTest::keyClick(form.get(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(RecordOf("B"), RecordWith({{2, 2}, {5, 5}}));
        QCOMPARE(RecordOf("C"), RecordWith({{3, 3}}));
        // The mark is on the block written.
        const QTextCursor mark = form->Memo1->extraSelections().value(0).cursor;
        QCOMPARE(form->Memo1->document()->findBlock(mark.selectionStart()).text(), ";CHAR [B]");
    }

    void aDeletedOrChangedBlockIsNotWrittenInto()
    {
        Write({"A", "B"});
        form->Button4->click();
        ClickLamp(5, 5);
        const QString asLoaded = form->Memo1->toPlainText();
        // The record line edited by hand.
        QTextCursor record(form->Memo1->document()->findBlockByNumber(1));
        record.movePosition(QTextCursor::EndOfBlock);
        record.insertText("X");
        const QString edited = form->Memo1->toPlainText();
        QString message = Message([this] { UpdateBlock(); });
        QVERIFY2(message.contains(QString::fromUtf8("törlődött vagy megváltozott")), qPrintable(message));
        QCOMPARE(form->Memo1->toPlainText(), edited);
        // Typed back, it is the loaded block again.
        record.deletePreviousChar();
        QCOMPARE(form->Memo1->toPlainText(), asLoaded);
        UpdateBlock();
        QCOMPARE(RecordOf("A"), RecordWith({{1, 1}, {5, 5}}));
        // Deleted, it is gone for good, and the block sliding into its
        // place is not written.
        DeleteLines(0, 9);
        const QString rest = form->Memo1->toPlainText();
        message = Message([this] { UpdateBlock(); });
        QVERIFY(message.contains(QString::fromUtf8("törlődött vagy megváltozott")));
        QCOMPARE(form->Memo1->toPlainText(), rest);
    }

    void undoOfALoadBringsBackWhichBlockWasLoaded()
    {
        Write({"2", "3"});
        form->Button4->click();
        ClickLamp(5, 5);
        form->Button4->click();
        QCOMPARE(form->LoadedRecordLine(), 10);
        form->Tools().undo->trigger();
        QVERIFY(form->Grid().Cell(5, 5));
        QCOMPARE(form->LoadedRecordLine(), 1);
        UpdateBlock();
        QCOMPARE(RecordOf("2"), RecordWith({{1, 1}, {5, 5}}));
        QCOMPARE(RecordOf("3"), RecordWith({{2, 2}}));
        form->Tools().redo->trigger();
        QCOMPARE(form->LoadedRecordLine(), 10);
    }

    void loadingFromTheOverviewAsksAboutAnUnwrittenChange()
    {
        Write({"A", "B", "C"});
        ChooseInOverview(0, QString());
        QVERIFY(form->Grid().Cell(1, 1));
        // Loaded from the overview, it brings its name; the walk does not.
        QCOMPARE(form->Edit1->text(), QStringLiteral("A"));
        ClickLamp(5, 5);

        // Staying changes nothing.
        const QString output = form->Memo1->toPlainText();
        QVERIFY(!ChooseInOverview(2, QString::fromUtf8("Mégse")).isEmpty());
        QVERIFY(form->Grid().Cell(5, 5));
        QCOMPARE(form->LoadedRecordLine(), 1);
        QCOMPARE(form->Memo1->toPlainText(), output);

        // Writing it puts it into its block, then loads the chosen one.
        QVERIFY(!ChooseInOverview(2, QStringLiteral("Beírás")).isEmpty());
        QCOMPARE(RecordOf("A"), RecordWith({{1, 1}, {5, 5}}));
        QVERIFY(form->Grid().Cell(3, 3));
        QCOMPARE(form->LoadedRecordLine(), 19);

        // Throwing it away loads the chosen one and writes nothing.
        ClickLamp(6, 4);
        const QString written = form->Memo1->toPlainText();
        QVERIFY(!ChooseInOverview(1, QString::fromUtf8("Elvetés")).isEmpty());
        QCOMPARE(form->Memo1->toPlainText(), written);
        QVERIFY(form->Grid().Cell(2, 2));
        QVERIFY(!form->Grid().Cell(6, 4));

        // Unchanged, it loads without a question; the walk never asks.
        QVERIFY(ChooseInOverview(0, QString()).isEmpty());
        ClickLamp(7, 5);
        QCOMPARE(PressForMessage(form->Button4), QString());
        QVERIFY(form->Grid().Cell(2, 2));
    }

    void aNewCharacterIsAppendedBeforeALoadWhenNoneWasLoaded()
    {
        Write({"A"});
        ClickLamp(4, 4);
        form->Edit1->setText("N");
        QVERIFY(!ChooseInOverview(0, QStringLiteral("Hozzáfűzés")).isEmpty());
        QCOMPARE(RecordOf("N"), RecordWith({{4, 4}}));
        QVERIFY(form->Grid().Cell(1, 1));
    }

    void whatKeszWroteIsNoUnwrittenChangeWhateverWasLoaded()
    {
        Write({"A"});
        // Loaded, then deleted from the output: what the grid holds next
        // and "KÉSZ" writes is kept all the same.
        ChooseInOverview(0, QString());
        DeleteLines(0, 9);
        ClickLamp(2, 2);
        QVERIFY(form->HasUnwrittenChange());
        form->Button1->click();
        QVERIFY(!form->HasUnwrittenChange());
        form->Button2->click();
        QVERIFY(!form->HasUnwrittenChange());
    }

    void aPastedRecordLoadsItsBlock()
    {
        Write({"A", "B"});
        QGuiApplication::clipboard()->setText(RecordOf("B") + "\r\n");
        form->GroupBox5->setFocus();
        form->Tools().paste->trigger();
        QVERIFY(form->Grid().Cell(2, 2));
        QCOMPARE(form->LoadedRecordLine(), 10);
        ClickLamp(5, 5);
        UpdateBlock();
        QCOMPARE(RecordOf("B"), RecordWith({{2, 2}, {5, 5}}));
    }
};

QTEST_MAIN(LoadedBlockTest)
#include "LoadedBlockTest.moc"
