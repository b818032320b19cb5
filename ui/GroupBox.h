#pragma once

#include <QGroupBox>

// A group box that reports a double-click on its own surface; a double-click
// on a child that takes it never arrives here.
class GroupBox : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
