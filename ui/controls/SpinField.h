#pragma once

#include <QLineEdit>
#include <QTimer>

class QToolButton;

// A whole-number field with arrow buttons. Its value is the number written in
// it, whatever it is while the user types; a text that is no whole number
// reads as the minimum. Stepping stays within minimum … maximum, and leaving
// the field pulls a number outside them back to the nearer bound. An arrow
// steps when pressed, and again while held; a text put into the field is cut
// at its first line break. To assistive technology it is a spin button
// with its value and bounds, and its arrows are named.
class SpinField : public QLineEdit {
    Q_OBJECT

public:
    struct Limits {
        int minimum;
        int maximum;
    };

    SpinField(Limits limits, int value, QWidget* parent = nullptr);

    int Value() const;
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    void StepBy(int steps);

    // The first delay and the interval of the step repeated while an arrow
    // button is held down.
    static constexpr int RepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 100;

signals:
    // Every change of the text, typed, pasted or stepped.
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* MakeArrow(Qt::ArrowType arrow, int steps, const QString& name);
    bool CanBeTyped(const QString& text) const;
    void ReplaceText(const QString& text);

    int m_minimum;
    int m_maximum;
    // Steps again while an arrow is held: first after the delay, then at
    // every interval. Made before the arrows, which connect to it.
    QTimer m_repeat;
    int m_repeatSteps = 0;
    QToolButton* m_up;
    QToolButton* m_down;
};
