#include "MemoBox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>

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

void MemoBox::ChooseWrapping(int position, int charsAdded)
{
    // Wrapping at words looks, for every row, for a word's end across the
    // rest of an unbroken run of letters: a pasted megabyte without a space
    // would take minutes to lay out. Wrapping anywhere lays it out at once,
    // so a box that holds a long paragraph wraps anywhere until it is small
    // again.
    const QTextDocument& text = *document();
    QTextOption::WrapMode mode = wordWrapMode();
    if (text.characterCount() <= LongParagraph) {
        mode = QTextOption::WrapAtWordBoundaryOrAnywhere;
    } else {
        const QTextBlock last = text.findBlock(position + charsAdded);
        for (QTextBlock block = text.findBlock(position); block.isValid(); block = block.next()) {
            if (block.length() > LongParagraph) {
                mode = QTextOption::WrapAnywhere;
                break;
            }
            if (block == last)
                break;
        }
    }
    if (mode != wordWrapMode())
        setWordWrapMode(mode);
}

QMimeData* MemoBox::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    QString text = textCursor().selection().toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    data->setText(text);
    return data;
}

void MemoBox::keyPressEvent(QKeyEvent* event)
{
    // Shift+Enter would put a line separator inside a paragraph: a break on
    // screen and on the clipboard that no line count sees. It starts a new
    // line like Enter instead.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() & Qt::ShiftModifier) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
            event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
