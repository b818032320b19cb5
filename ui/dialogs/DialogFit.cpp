#include "dialogs/DialogFit.h"

#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QWidget>

namespace {

// The room on each side of a button's text.
constexpr int ButtonPadding = 8;

} // namespace

DialogFit::DialogFit(QWidget& window)
    : QObject(&window)
    , m_window(window)
{
}

void DialogFit::Apply(QWidget& window, int width)
{
    auto* fit = new DialogFit(window);
    fit->PadButtons();
    window.installEventFilter(fit);
    QLayout* layout = window.layout();
    layout->activate();
    const int wide = std::max(width, layout->minimumSize().width());
    window.resize(wide, std::max(window.height(), layout->totalHeightForWidth(wide)));
    fit->KeepHeight();
}

void DialogFit::PadButtons()
{
    for (QPushButton* button : m_window.findChildren<QPushButton*>()) {
        const int text = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&'));
        button->setMinimumWidth(std::max(button->sizeHint().width(), text + 2 * ButtonPadding));
    }
}

void DialogFit::KeepHeight()
{
    QLayout* layout = m_window.layout();
    if (layout == nullptr || !layout->hasHeightForWidth())
        return;
    const int needed = layout->totalHeightForWidth(m_window.width());
    if (m_window.minimumHeight() != needed)
        m_window.setMinimumHeight(needed);
}

bool DialogFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window)
        return false;
    // A text that changes its lines asks for a new layout; a new width
    // gives the wrapped texts other lines.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        KeepHeight();
    // The window's font, set after it was made, is the one its buttons
    // draw in.
    if (event->type() == QEvent::FontChange)
        PadButtons();
    return QObject::eventFilter(watched, event);
}
