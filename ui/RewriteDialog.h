#pragma once

#include "OutputSettings.h"

#include <QDialog>

class EditBox;

// Asks for the texts every block of the output is to be written with: a
// comment sign and the texts before and after each row's bits, filled in
// with the present ones.
class RewriteDialog : public QDialog {
    Q_OBJECT

public:
    RewriteDialog(const glyph::OutputSettings& current, QWidget* parent = nullptr);

    // The texts asked for; the character name is the present one.
    glyph::OutputSettings Settings() const;

    EditBox* CommentSign;
    EditBox* DataLineStart;
    EditBox* DataLineEnd;

private:
    glyph::OutputSettings m_current;
};
