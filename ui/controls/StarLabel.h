#pragma once

#include <QLabel>

// A label that shows a star, "*", drawn in strokes rather than set in type:
// the window's own font has no bold star of that size, and finding and
// loading a second family for this one character took a third of what the
// window's first frame costs beyond a bare window's (startbench). The star
// takes its size and weight from the label's font, which keeps the text "*"
// for assistive technology.
class StarLabel : public QLabel {
    Q_OBJECT

public:
    explicit StarLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
