/*
 * A line edit for whole numbers with two arrow buttons. The text is the only store of the value:
 * Value() parses it on every call, and steps write it back through ReplaceText, so typing, arrows
 * and assistive technology all end in the same textChanged signal. Typing is filtered by character
 * only, so the text may for a while be no number or lie outside the bounds; stepping clamps at
 * once, while a typed number is clamped when the focus moves on.
 */
#include "controls/SpinField.h"

#include "window/LineBreaks.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr int ArrowWidth = 13;

// The whole number the text spells: an optional sign and ASCII digits, with
// a value past 32 bits held at the nearest bound.
std::optional<int> WholeNumber(const QString& text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    // An empty text or a lone sign is no number.
    if (at == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    // One past the largest int is the magnitude of the smallest one, so both bounds stay
    // reachable. Capping at every digit also keeps the 64-bit product from overflowing, however
    // long the text: "-2147483648" comes out exact, "99999999999" becomes 2147483647.
    constexpr std::int64_t beyond = std::int64_t{std::numeric_limits<int>::max()} + 1;
    for (; at < text.size(); ++at) {
        const char16_t ch = text[at].unicode();
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        magnitude = std::min(magnitude * 10 + (ch - u'0'), beyond);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

class SpinFieldAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinFieldAccessible(SpinField* field)
        : QAccessibleWidget(field, QAccessible::SpinBox)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The value interface is a second base class, found only through this cast; without it a
        // screen reader could not ask for the value or the bounds.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? Field()->text() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        return state;
    }

    QVariant currentValue() const override { return Field()->Value(); }
    void setCurrentValue(const QVariant& value) override { Field()->setText(QString::number(value.toInt())); }
    QVariant maximumValue() const override { return Field()->Maximum(); }
    QVariant minimumValue() const override { return Field()->Minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    SpinField* Field() const { return static_cast<SpinField*>(widget()); }
};

QAccessibleInterface* SpinFieldAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(SpinField::staticMetaObject.className()) && object->isWidgetType())
        return new SpinFieldAccessible(static_cast<SpinField*>(object));
    return nullptr;
}

} // namespace

// The first value goes in through the base class, before textChanged is connected below, so it is
// not told as a change.
SpinField::SpinField(Limits limits, int value, QWidget* parent)
    : QLineEdit(QString::number(value), parent)
    , m_minimum(limits.minimum)
    , m_maximum(limits.maximum)
    , m_up(MakeArrow(Qt::UpArrow, 1, QStringLiteral("Növelés")))
    , m_down(MakeArrow(Qt::DownArrow, -1, QStringLiteral("Csökkentés")))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(SpinFieldAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Keeps the text from running under the arrows, which are children lying on top of the field.
    setTextMargins(0, 0, ArrowWidth, 0);
    setValidator(new LineBreaks::FirstLineValidator(this));
    connect(this, &QLineEdit::textChanged, this, &SpinField::Change);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent valueChange(this, Value());
            QAccessible::updateAccessibility(&valueChange);
        }
    });
    // A coarse timer may come up to 5 % early; the delay is a promise.
    m_repeat.setTimerType(Qt::PreciseTimer);
    connect(&m_repeat, &QTimer::timeout, this, [this] {
        // The first timeout ends the initial delay; from then on the timer runs at the repeat
        // interval, until the next press starts it with the delay again.
        m_repeat.setInterval(RepeatIntervalMs);
        StepBy(m_repeatSteps);
    });
}

QToolButton* SpinField::MakeArrow(Qt::ArrowType arrow, int steps, const QString& name)
{
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    // A press must not take the focus: the field would otherwise get a focusOutEvent in the middle
    // of an edit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setAccessibleName(name);
    // The step comes with the press, as a key's does; holding repeats it,
    // and letting go adds nothing.
    connect(button, &QToolButton::pressed, this, [this, steps] {
        // The first step is taken directly, and its direction is kept for the timer, which both
        // arrows share.
        StepBy(steps);
        m_repeatSteps = steps;
        m_repeat.start(RepeatDelayMs);
    });
    connect(button, &QToolButton::released, &m_repeat, &QTimer::stop);
    return button;
}

void SpinField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The lower arrow takes the odd pixel: in a field 21 high the upper one covers rows 1 to 9 and
    // the lower one 10 to 19, leaving a row free at either edge for the frame.
    const int upHeight = height() / 2;
    m_up->setGeometry(width() - ArrowWidth - 1, 1, ArrowWidth, upHeight - 1);
    m_down->setGeometry(width() - ArrowWidth - 1, upHeight, ArrowWidth, height() - upHeight - 1);
}

int SpinField::Value() const
{
    // A text that is no number counts as the minimum, so callers get an int in any case; a number
    // outside the bounds is returned as typed.
    return WholeNumber(text()).value_or(m_minimum);
}

void SpinField::StepBy(int steps)
{
    // Added in 64 bits, since the typed value may already be at the edge of int. Clamping comes
    // after the step: with bounds 0 to 255, a typed 500 goes to 255 on a step either way, and an
    // empty field steps up to 1.
    const std::int64_t stepped = std::int64_t{Value()} + steps;
    ReplaceText(QString::number(std::clamp<std::int64_t>(stepped, m_minimum, m_maximum)));
}

void SpinField::ReplaceText(const QString& text)
{
    // Setting even an equal text would clear the selection and the undo history and move the caret
    // to the end.
    if (text != this->text())
        setText(text);
}

bool SpinField::CanBeTyped(const QString& text) const
{
    // This checks characters, not the number: "1-2" passes, and Value() then reads it as the
    // minimum. An empty text passes too, which inputMethodEvent relies on for events that commit
    // nothing.
    const QString decimalPoint = QLocale::system().decimalPoint();
    return std::all_of(text.begin(), text.end(),
        [&](QChar ch) { return (ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'-' || decimalPoint.contains(ch); });
}

void SpinField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // Not handed on to the line edit, so the key does nothing but step.
        StepBy(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    // Typing is limited to what a number is written with; shortcuts such as
    // paste carry no printable text and pass.
    const QString typed = event->text();
    // Backspace and the like carry a control character, which is not printable, and so reach the
    // line edit.
    if (!typed.isEmpty() && typed.front().isPrint() && !CanBeTyped(typed))
        return;
    QLineEdit::keyPressEvent(event);
}

void SpinField::inputMethodEvent(QInputMethodEvent* event)
{
    // A compose key or an input method commits text without a key press.
    if (CanBeTyped(event->commitString())) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Only the commit is dropped, and dropped whole; the text being composed is passed on so that
    // the input method's display stays in step.
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&withoutCommit);
}

void SpinField::focusOutEvent(QFocusEvent* event)
{
    // Only a focus that moves on leaves the field; another window or a
    // menu coming up does not.
    const bool leaves = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    // Only a number outside the bounds is replaced: "+8" and "08" stay as
    // they were typed, and no change is told.
    if (const auto number = WholeNumber(text()); leaves && number && (*number < m_minimum || *number > m_maximum))
        ReplaceText(QString::number(std::clamp(*number, m_minimum, m_maximum)));
    // Comes after the correction because the line edit may emit editingFinished from here, and its
    // listeners should find the clamped number.
    QLineEdit::focusOutEvent(event);
}
