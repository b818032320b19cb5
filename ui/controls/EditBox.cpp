/*
 * Installs, on construction, the validator that does the box's filtering.
 */
#include "controls/EditBox.h"

#include "window/LineBreaks.h"

EditBox::EditBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    setValidator(new LineBreaks::FirstLineValidator(this));
}
