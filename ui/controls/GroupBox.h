#pragma once

#include <QGroupBox>

// A group box drawn the classic way: its frame line runs through the middle
// of the title, which breaks it, so that controls placed 16 pixels down
// stand inside the frame. It reports a double-click on its own surface; a
// double-click on a child that takes it never arrives here.
class GroupBox : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

    // Where the frame's top line runs, from the box's top edge.
    int FrameTop() const;

signals:
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
