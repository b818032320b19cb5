#pragma once

#include <QObject>

class QWidget;

// Keeps a window's texts whole in it. A layout counts a wrapped label as
// one line when it sizes a window: the window then comes out as wide as
// that line, or, made narrower, squeezes the rows below the label until
// their letters are cut. And the style leaves a button's text a pixel or
// two from its border in the window's small font.
class DialogFit : public QObject {
public:
    // window starts width wide, as high as its texts need there, and never
    // gets lower than they need at the width it has.
    static void Apply(QWidget& window, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DialogFit(QWidget& window);
    void PadButtons();
    void KeepHeight();

    QWidget& m_window;
};
