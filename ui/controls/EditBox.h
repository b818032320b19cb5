#pragma once

#include <QLineEdit>

// A one-line edit box that never holds a line break: a pasted or dropped
// text keeps what stands before its first break, since a break in a name or
// a comment sign would split the line it is written into. For the same
// reason it drops what the output box would take for a break.
class EditBox : public QLineEdit {
    Q_OBJECT

public:
    explicit EditBox(const QString& text, QWidget* parent = nullptr);
};
