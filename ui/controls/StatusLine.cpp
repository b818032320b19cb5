#include "controls/StatusLine.h"

#include <QAccessible>
#include <QLayout>

StatusLine::StatusLine(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
    setAccessibleDescription(QStringLiteral("Állapot"));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void StatusLine::Tell(const QString& text)
{
    setText(text);
    // A label without a name of its own is named by its text, and a change
    // of it is a change of name; an empty text still tells the line is
    // clear.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    // A wrapped text's height depends on the width, which a window's least
    // size leaves out: a longer text would take its room from the controls
    // above it, so the window grows instead.
    QWidget* window = this->window();
    QLayout* layout = window->layout();
    if (layout == nullptr || !layout->hasHeightForWidth())
        return;
    layout->activate();
    const int needed = layout->totalHeightForWidth(window->width());
    if (window->height() < needed)
        window->resize(window->width(), needed);
}

void StatusLine::KeepRoomFor(int lines)
{
    setMinimumHeight(lines * fontMetrics().lineSpacing() + contentsMargins().top() + contentsMargins().bottom());
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}
