#pragma once

#include <QPlainTextEdit>

#include <memory>

class QTextBlock;

// The output box: plain text whose lines are its paragraphs. What is copied
// or cut from it reaches the clipboard with CR LF breaks, the breaks the
// assembler sources it is pasted into use.
class MemoBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MemoBox(QWidget* parent = nullptr);

    // Past this length a paragraph is wrapped anywhere, not at words.
    static constexpr int LongParagraph = 16'384;

    // While one lives, the box is told that the changes made to it put in
    // no long paragraph, but maybe where they join the text around them:
    // only the paragraphs at a change's ends are then looked at, not the
    // tens of thousands between (windowbench's import).
    class ShortParagraphs {
    public:
        explicit ShortParagraphs(MemoBox& box)
            : m_box(box)
        {
            m_box.m_shortParagraphs = true;
        }
        ~ShortParagraphs() { m_box.m_shortParagraphs = false; }
        ShortParagraphs(const ShortParagraphs&) = delete;
        ShortParagraphs& operator=(const ShortParagraphs&) = delete;

    private:
        MemoBox& m_box;
    };

    // Scrolls to the end of the text, where appended lines go.
    void ShowEnd();
    // Marks the lines from first to last, scrolled into view, with a
    // highlight that is no selection: the caret stays, nothing is copied.
    void MarkLines(int first, int last);
    // Entries of ours under the box's standard context menu.
    void SetMenuActions(const QList<QAction*>& actions) { m_menuActions = actions; }
    const QList<QAction*>& MenuActions() const { return m_menuActions; }
    // The text of the last copy of the whole text (Ctrl+C or the menu; a
    // selection offered to other programs is no copy), or empty.
    const QString& WholeCopy() const { return m_wholeCopy; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ChooseWrapping(int position, int charsAdded);
    bool WholeTextSelected() const;
    // After a copy or a cut of what was selected.
    void Copied(bool whole);
    // Whether the paragraph carries the mark of a long one.
    static bool IsLong(const QTextBlock& block);

    // How many paragraphs are long. Each long paragraph carries a mark that
    // counts itself here while it lives, so a paragraph the document
    // deletes takes its count away with it.
    std::shared_ptr<int> m_longParagraphs = std::make_shared<int>(0);
    bool m_shortParagraphs = false;
    QList<QAction*> m_menuActions;
    QString m_wholeCopy;
};
