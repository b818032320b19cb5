#include "controls/MemoBox.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <utility>

MemoBox::MemoBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this,
        [this](int position, int, int charsAdded) { ChooseWrapping(position, charsAdded); });
}

namespace {

class LongParagraphMark : public QTextBlockUserData {
public:
    explicit LongParagraphMark(std::shared_ptr<int> count)
        : m_count(std::move(count))
    {
        ++*m_count;
    }
    ~LongParagraphMark() override { --*m_count; }
    LongParagraphMark(const LongParagraphMark&) = delete;
    LongParagraphMark& operator=(const LongParagraphMark&) = delete;

private:
    std::shared_ptr<int> m_count;
};

} // namespace

bool MemoBox::IsLong(const QTextBlock& block)
{
    return block.userData() != nullptr;
}

void MemoBox::ChooseWrapping(int position, int charsAdded)
{
    // Wrapping at words looks, for every row, for a word's end across the
    // rest of an unbroken run of letters: a pasted megabyte without a space
    // would take minutes to lay out. Wrapping anywhere lays it out at once,
    // so the box wraps anywhere while it holds a long paragraph. Only the
    // paragraphs a change touched can have become long or short; those it
    // deleted took their marks with them.
    const QTextDocument& text = *document();
    const QTextBlock first = text.findBlock(position);
    const QTextBlock last = text.findBlock(std::min(position + charsAdded, text.characterCount() - 1));
    const auto mark = [this](QTextBlock block) {
        const bool isLong = block.length() > LongParagraph;
        if (isLong != IsLong(block))
            block.setUserData(isLong ? new LongParagraphMark(m_longParagraphs) : nullptr);
    };
    if (m_shortParagraphs && *m_longParagraphs == 0) {
        // No paragraph carries a mark, and those between the ends are short.
        mark(first);
        mark(last);
    } else {
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            mark(block);
            if (block == last)
                break;
        }
    }
    const bool longParagraph = *m_longParagraphs > 0;
    if (longParagraph != (wordWrapMode() == QTextOption::WrapAnywhere))
        setWordWrapMode(longParagraph ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void MemoBox::ShowEnd()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void MemoBox::MarkLines(int first, int last)
{
    const QTextDocument& text = *document();
    const QTextBlock firstBlock = text.findBlockByNumber(first);
    const QTextBlock lastBlock = text.findBlockByNumber(std::max(first, last));
    if (!firstBlock.isValid() || !lastBlock.isValid())
        return;
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(firstBlock);
    mark.cursor.setPosition(lastBlock.position() + lastBlock.length() - 1, QTextCursor::KeepAnchor);
    mark.format.setBackground(QColor(0xFF, 0xF0, 0xA0));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    setExtraSelections({mark});
    // In view with a few lines above it, unless it is in view already; the
    // scroll bar counts the lines as laid out, wrapped ones included.
    QScrollBar& scrollBar = *verticalScrollBar();
    const int top = firstBlock.firstLineNumber();
    const int bottom = lastBlock.firstLineNumber() + std::max(1, lastBlock.lineCount());
    if (top >= scrollBar.value() && bottom <= scrollBar.value() + scrollBar.pageStep())
        return;
    // Any sliver of a long paragraph in view lays it out whole, some
    // milliseconds a megabyte, every time it comes into view: the lines
    // shown above the marked ones stop short of one.
    int above = std::max(0, (scrollBar.pageStep() - (bottom - top)) / 3);
    for (QTextBlock block = firstBlock.previous(); block.isValid() && top - block.next().firstLineNumber() < above;
         block = block.previous()) {
        if (IsLong(block)) {
            above = top - block.next().firstLineNumber();
            break;
        }
    }
    scrollBar.setValue(top - above);
}

void MemoBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    // Taken now: a cut takes the selection with it.
    const bool whole = WholeTextSelected();
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-copy") || action->objectName() == QLatin1String("edit-cut"))
            connect(action, &QAction::triggered, this, [this, whole] { Copied(whole); });
    }
    if (!m_menuActions.isEmpty()) {
        menu->addSeparator();
        menu->addActions(m_menuActions);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool MemoBox::WholeTextSelected() const
{
    const QTextCursor selection = textCursor();
    return !document()->isEmpty() && selection.selectionStart() == 0
        && selection.selectionEnd() >= document()->characterCount() - 1;
}

void MemoBox::Copied(bool whole)
{
    // The whole text handed to the clipboard on purpose is kept, until it
    // changes again, wherever the clipboard outlives the program. The
    // clipboard's own copy is shared, not doubled.
    if (!whole)
        return;
    m_wholeCopy = QGuiApplication::clipboard()->text();
    document()->setModified(false);
}

QMimeData* MemoBox::createMimeDataFromSelection() const
{
    // Also what any selection offers other programs, so this is no sign
    // that the text was kept.
    auto* data = new QMimeData;
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    data->setText(text);
    return data;
}

void MemoBox::insertFromMimeData(const QMimeData* source)
{
    // A pasted line separator would be a break on screen and on the
    // clipboard inside what counts as one line; it starts a new line.
    if (!source->hasText() || !source->text().contains(QChar::LineSeparator)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(source->text().replace(QChar::LineSeparator, u'\n'));
    QPlainTextEdit::insertFromMimeData(&plain);
}

void MemoBox::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy || event == QKeySequence::Cut) {
        const bool whole = WholeTextSelected();
        QPlainTextEdit::keyPressEvent(event);
        Copied(whole);
        return;
    }
    // Shift+Enter would put a line separator inside a paragraph, as a paste
    // would; it starts a new line like Enter instead.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() & Qt::ShiftModifier) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
            event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
