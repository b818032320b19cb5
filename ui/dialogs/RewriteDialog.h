#pragma once

#include "block/OutputSettings.h"
#include "block/RewritePlan.h"
#include "grid/GridWindow.h"

#include <QDialog>

class EditBox;
class QCheckBox;
class QSpinBox;

// Asks for the texts every block of the output is to be written with: a
// comment sign and the texts before and after each row's bits, filled in
// with the present ones; and, when the whole font is to be moved or take
// another size, by how much and which.
class RewriteDialog : public QDialog {
    Q_OBJECT

public:
    RewriteDialog(const glyph::OutputSettings& current, glyph::GridWindow window, QWidget* parent = nullptr);

    // The texts asked for; the character name is the present one.
    glyph::OutputSettings Settings() const;
    glyph::Reshape Reshape() const;

    EditBox* CommentSign;
    EditBox* DataLineStart;
    EditBox* DataLineEnd;
    QCheckBox* NewSize;
    QSpinBox* NewWidth;
    QSpinBox* NewHeight;
    QSpinBox* Right;
    QSpinBox* Down;

private:
    glyph::OutputSettings m_current;
};
