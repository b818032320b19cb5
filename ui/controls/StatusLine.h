#pragma once

#include <QLabel>

// What a dialog says of the work it has done. Its text is what a screen
// reader reads as its name, told anew at every change; "Állapot" is what
// it is. A longer text makes its window taller rather than squeezing the
// controls above it.
class StatusLine : public QLabel {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    void Tell(const QString& text);
    // Keeps room for lines of text, from the top: texts no longer than that
    // come and go without the controls around moving or the window
    // growing.
    void KeepRoomFor(int lines);
};
