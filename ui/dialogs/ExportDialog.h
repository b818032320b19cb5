#pragma once

#include "dialogs/OutputFollower.h"
#include "formats/FontExport.h"
#include "text/OutputLines.h"

#include <QDialog>
#include <QTimer>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// "Másolás mint…": the output's font in the form its target needs, with a
// live preview of the text, each character drawn beside what the exported
// numbers give back, the checks, and a copy to the clipboard. Nothing is
// written into the output, which may change while the window is open: it
// follows, a moment after the typing stops.
class ExportDialog : public QDialog {
    Q_OBJECT

public:
    ExportDialog(const glyph::OutputLines& output, const glyph::OutputSettings& settings, QWidget* parent = nullptr);

    QComboBox* Format;
    QLineEdit* Name;
    QComboBox* Order;
    QComboBox* BitOrder;
    QComboBox* Radix;
    QComboBox* WideRows;
    QLineEdit* FirstCode;
    QComboBox* CodePage;
    QSpinBox* Baseline;
    QCheckBox* Widths;
    QCheckBox* ByCode;
    QCheckBox* Proportional;
    QLabel* Problems;
    QPlainTextEdit* Preview;
    QWidget* Pictures;
    QPushButton* Copy;
    // "Kijelző előnézet…", F3: the font on a display, from its numbers.
    QPushButton* ShowPreview;

    // What the fields ask for now.
    glyph::ExportOptions Options() const;
    const std::vector<glyph::ExportCharacter>& Characters() const { return m_characters; }
    // The texts the output's blocks are now found with.
    void SetSettings(const glyph::OutputSettings& settings);

signals:
    void PreviewAsked();

private:
    void Refresh();

    const glyph::OutputLines& m_output;
    glyph::OutputSettings m_settings;
    std::vector<glyph::ExportCharacter> m_characters;
    OutputFollower m_follower;
};
