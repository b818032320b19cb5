#pragma once

#include <QColor>
#include <QWidget>

// A round LED lamp: a 13-pixel body in the colour of its state, with a grey
// rim and a white highlight, centred in a 17 × 17 square whose margin is
// transparent; around it, when asked, a focus ring that shows on light and
// dark backgrounds alike. It only paints: the mouse passes through it to its
// owner, who decides what a click on it means. To assistive technology it is
// a check box named by its caption and its state, "világít" or "sötét",
// whose default action is a click.
class LedLamp : public QWidget {
    Q_OBJECT

public:
    static constexpr int Side = 17;
    static constexpr int BodyDiameter = 13;

    explicit LedLamp(QWidget* parent = nullptr);

    bool Status() const { return m_status; }
    void SetStatus(bool status);
    QColor ColorOn() const { return m_colorOn; }
    void SetColorOn(const QColor& color);
    QColor ColorOff() const { return m_colorOff; }
    void SetColorOff(const QColor& color);
    bool FocusRing() const { return m_focusRing; }
    void SetFocusRing(bool shown);
    // Where the lamp stands, as assistive technology names it. Not the
    // widget's accessible name, whose every change is announced: a grid of
    // lamps named that way had an interface built for each at start-up,
    // before anybody asked for one.
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }

    // What a click does, for those who reach the lamp without a mouse.
    void Activate() { emit Click(); }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_status = false;
    bool m_focusRing = false;
    QColor m_colorOn = Qt::green;
    QColor m_colorOff = Qt::black;
    QString m_caption;
};
