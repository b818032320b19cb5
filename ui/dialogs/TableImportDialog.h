#pragma once

#include "block/OutputSettings.h"
#include "grid/GridWindow.h"
#include "tables/LayoutGuess.h"
#include "tables/TableCharacters.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class StatusLine;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// A font table already written for a compiler or an assembler, brought in
// as blocks: the text pasted or read from a file (which is never written),
// the characters' size, the layout (the likeliest three proposed, each as
// pictures, the best chosen but applied only when the user appends), the
// first code, and every character as it would be read.
class TableImportDialog : public QDialog {
    Q_OBJECT

public:
    TableImportDialog(glyph::GridWindow window, const glyph::OutputSettings& settings, QWidget* parent = nullptr);

    QPlainTextEdit* Text;
    QPushButton* Load;
    // Of a text of several tables, the one read; the largest at first.
    QComboBox* Table;
    QSpinBox* Width;
    QSpinBox* Height;
    QListWidget* Guesses;
    QComboBox* Order;
    QComboBox* BitOrder;
    QComboBox* WideRows;
    QLineEdit* FirstCode;
    QWidget* Preview;
    StatusLine* Status;
    QPushButton* ToOutput;

    // The characters already in the output, which the table's are told
    // against before they are appended: another size, names taken.
    void SetOutputFont(std::function<std::vector<glyph::FontCharacter>()> outputFont);

    // What the text reads as with the choices made now, read at once if
    // it has changed since.
    const glyph::TextCharacters& Read();
    // What was read last, which the preview draws.
    const glyph::TextCharacters& LastRead() const { return m_read; }
    // A text has changed and waits for the typing to pause to be read.
    bool Reading() const { return m_textChanged.isActive(); }
    glyph::ExportLayout Layout() const;
    glyph::GridWindow Window() const;

signals:
    // The lines of one block a character, to append to the output.
    void BlocksImported(const std::vector<std::string>& lines);

private:
    // Proposes layouts: at any size the numbers allow (for a text just
    // given), or at the size set.
    void Guess(bool anySize);
    void Apply(const glyph::TableGuess& guess);
    void Refresh();
    // The tables of the text, and the layouts they likely have.
    void ReadText();
    QStringList Clashes() const;
    void ShowTableChoices(bool shown);
    // The numbers of the table chosen.
    std::vector<glyph::TableNumber> ChosenNumbers() const;
    void Append();
    void LoadFile();

    glyph::OutputSettings m_settings;
    std::vector<glyph::TableGuess> m_guesses;
    glyph::TextCharacters m_read;
    glyph::TableScan m_scan;
    QTimer m_textChanged;
    std::function<std::vector<glyph::FontCharacter>()> m_outputFont;
    std::vector<glyph::FontCharacter> m_fontInOutput;
};
