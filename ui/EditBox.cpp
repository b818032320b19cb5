/*
 * Gives a line edit a first-line validator, owned by the box.
 */
#include "EditBox.h"

#include "LineBreaks.h"

EditBox::EditBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    setValidator(new LineBreaks::FirstLineValidator(this));
}
