#pragma once

#include "Font.h"
#include "FontList.h"
#include "block/BlockCodec.h"
#include "block/OutputSettings.h"
#include "grid/DotGrid.h"
#include "grid/GridWindow.h"
#include "support/LettingGo.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class StatusLine;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Brings characters in from a font: an installed one or a font file, at a
// pixel size, moved within the window by an offset. One character goes
// into the grid's window; a range of them goes to the output as blocks,
// each named after its character and written as "KÉSZ" writes it. A live
// preview shows a few characters as they would land.
class ImportDialog : public QDialog {
    Q_OBJECT

public:
    ImportDialog(glyph::GridWindow window, const glyph::OutputSettings& settings, const glyph::DotGrid::CellSet& cells,
        QWidget* parent = nullptr);
    ~ImportDialog() override;

    QComboBox* Installed;
    QLineEdit* FilePath;
    QPushButton* Browse;
    QComboBox* Size;
    QSpinBox* Right;
    QSpinBox* Down;
    QWidget* Preview;
    QLineEdit* Character;
    QPushButton* ToGrid;
    QLineEdit* Range;
    QPushButton* ToOutput;
    StatusLine* Status;
    // Every character the last range import missed or cut, in a window of
    // its own: the status names only the first few.
    QPushButton* FullList;
    // The third source: a table of numbers, pasted or read from a file.
    QPushButton* FromTable;

    // The characters the preview shows.
    static constexpr const char32_t* PreviewCharacters = U"AaÁg0";

    const fontread::Font* CurrentFont() const { return m_font.get(); }
    // The characters already in the output, read when a table is about to
    // be appended to them.
    using OutputFont = std::function<std::vector<glyph::FontCharacter>()>;
    void SetOutputFont(OutputFont outputFont) { m_outputFont = std::move(outputFont); }
    // A character where the preview would show it, with the cells outside
    // the window as around has them; nothing where the font has none.
    std::optional<fontread::Placed> Placement(char32_t code, const glyph::DotGrid::CellSet& around = {}) const;

signals:
    // The grid's cells with the character in the window.
    void CharacterImported(const glyph::DotGrid::CellSet& cells);
    // The lines of one block a character, to append to the output.
    void BlocksImported(const std::vector<std::string>& lines);

private:
    void OpenInstalled(int row);
    void OpenFile(const QString& path);
    void UseFont(std::unique_ptr<fontread::Font> font, const std::string& error);
    void ChooseSize();
    void ImportCharacter();
    void ImportRange();
    // What the status names only the first few of.
    struct Unlisted {
        std::vector<char32_t> missing;
        std::vector<char32_t> cut;
    };
    // The status, with the full list of what it names the first few of.
    void Tell(const QString& text, Unlisted unlisted = {});
    void ShowFullList();

    glyph::GridWindow m_window;
    glyph::OutputSettings m_settings;
    glyph::DotGrid::CellSet m_cells;
    std::vector<fontread::InstalledFont> m_installed;
    Unlisted m_unlisted;
    std::unique_ptr<fontread::Font> m_font;
    OutputFont m_outputFont;
    // The lines of the last range imported, once they are in the box.
    glyph::LettingGo m_lettingGo;
};
