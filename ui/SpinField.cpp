/*
 * A line edit for a whole number, which the arrow keys and two small buttons step within limits.
 * The text is the only store of the number: Value parses it on demand, and stepping or leaving the
 * field writes it back through ReplaceText. During editing the text may be empty or out of range;
 * stepping clamps its result, and leaving clamps a readable number. Typed and composed input pass
 * the same CanBeTyped filter.
 */
#include "SpinField.h"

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
    if (at == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    // One past the largest int, so that -2147483648 can be spelled too. Capping at each digit
    // keeps the product far from 64-bit overflow: 99999999999 is held at 2147483648 and comes out
    // as 2147483647.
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

} // namespace

SpinField::SpinField(Limits limits, int value, QWidget* parent)
    : QLineEdit(QString::number(value), parent)
    , m_minimum(limits.minimum)
    , m_maximum(limits.maximum)
    , m_up(MakeArrow(Qt::UpArrow, 1))
    , m_down(MakeArrow(Qt::DownArrow, -1))
{
    setTextMargins(0, 0, ArrowWidth, 0);
    // Connected after the base class has taken the initial value, so that value does not reach
    // Change.
    connect(this, &QLineEdit::textChanged, this, &SpinField::Change);
}

QToolButton* SpinField::MakeArrow(Qt::ArrowType arrow, int steps)
{
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    // Pressing an arrow leaves the focus in the field, so focusOutEvent does not run between
    // steps.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(RepeatDelayMs);
    button->setAutoRepeatInterval(RepeatIntervalMs);
    connect(button, &QToolButton::clicked, this, [this, steps] { StepBy(steps); });
    return button;
}

void SpinField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const int upHeight = height() / 2;
    m_up->setGeometry(width() - ArrowWidth - 1, 1, ArrowWidth, upHeight - 1);
    m_down->setGeometry(width() - ArrowWidth - 1, upHeight, ArrowWidth, height() - upHeight - 1);
}

int SpinField::Value() const
{
    // Text that spells no number, such as an empty one or a lone sign, counts as the minimum; a
    // number comes back unclamped.
    return WholeNumber(text()).value_or(m_minimum);
}

void SpinField::StepBy(int steps)
{
    // Summed in 64 bits, since the text may hold the largest int and one step more would overflow.
    const std::int64_t stepped = std::int64_t{Value()} + steps;
    ReplaceText(QString::number(std::clamp<std::int64_t>(stepped, m_minimum, m_maximum)));
}

void SpinField::ReplaceText(const QString& text)
{
    // Even with equal text, setText would clear the undo history and move the cursor to the end.
    if (text != this->text())
        setText(text);
}

bool SpinField::CanBeTyped(const QString& text) const
{
    const QString decimalPoint = QLocale::system().decimalPoint();
    return std::all_of(text.begin(), text.end(),
        [&](QChar ch) { return (ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'-' || decimalPoint.contains(ch); });
}

void SpinField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        StepBy(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    // Typing is limited to what a number is written with; shortcuts such as
    // paste carry no printable text and pass.
    const QString typed = event->text();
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
    // The refused text is left out, but the composition on screen still gets its update.
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&withoutCommit);
}

void SpinField::focusOutEvent(QFocusEvent* event)
{
    // Only a focus that moves on leaves the field; another window or a
    // menu coming up does not.
    const bool leaves = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    // With limits 1 to 12, 40 becomes 12 and +07 becomes 7; text that spells no number stays as it
    // is.
    if (const auto number = WholeNumber(text()); leaves && number)
        ReplaceText(QString::number(std::clamp(*number, m_minimum, m_maximum)));
    QLineEdit::focusOutEvent(event);
}
