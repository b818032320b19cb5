#include "formats/FormatWriting.h"
#include "grid/GridTransforms.h"

#include <algorithm>

namespace glyph {
namespace {

constexpr GridWindow CgramWindow{5, 8};
constexpr std::size_t CgramSet = 8;

// HD44780 CGRAM characters, 5 × 8, eight a set.
class Cgram final : public ExportFormat {
public:
    std::string_view Id() const override { return "cgram"; }
    std::string_view Label() const override { return "HD44780 CGRAM (5 × 8)"; }
    bool TakesCodePage() const override { return true; }
    bool TakesByCode() const override { return true; }
    ExportLayout DefaultLayout() const override { return {.radix = 16}; }
    std::optional<GridWindow> FixedWindow() const override { return CgramWindow; }
    FormatLimits Limits() const override
    {
        return {.target = "HD44780", .window = CgramWindow, .characters = CgramSet};
    }

    void Write(
        TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
    {
        const ExportLayout rows = Rows(options.layout.radix);
        PutCHead(text, options);
        text += "// " + options.name + ": HD44780 CGRAM, 5 × 8 pont karakterenként; a k. karakter: createChar(k % 8, "
            + options.name + "[k]).\n";
        if (characters.size() > CgramSet)
            text += "// Figyelem: a kijelző egyszerre csak 8 saját karaktert tárol; itt "
                + std::to_string(characters.size()) + " van, 8-as készletekben.\n";
        text += CArray(options, "uint8_t", options.name + "[][8]") + "\n";
        // Binary is drawn, as C cannot write it.
        const bool pictures = options.pictures || rows.radix == 2;
        // One list of items and one line for all characters
        // (convertbench's --format cgram).
        std::vector<ExportItem> items;
        std::string line;
        for (std::size_t k = 0; k < characters.size(); ++k) {
            if (k % CgramSet == 0)
                text += "    // " + std::to_string(k / CgramSet + 1) + ". készlet\n";
            const ExportCharacter& character = characters[k];
            PutComments(text, character, "//");
            const DotGrid::CellSet cells = Input(character);
            if (pictures) {
                for (int r = 1; r <= CgramWindow.Rows(); ++r)
                    text += "    // " + PictureRow(cells, CgramWindow, r) + "\n";
            }
            PutLayoutItems(items, cells, CgramWindow, rows);
            line = "    {";
            PutCItems(line, items, rows.radix);
            line += "},\n";
            text += line;
        }
        text += "};\n\n#endif\n";
    }

    DotGrid::CellSet ReadBack(const ExportCharacter& character, const ExportOptions& options) const override
    {
        const ExportLayout rows = Rows(options.layout.radix);
        return LayoutCells(LayoutItems(Input(character), CgramWindow, rows), CgramWindow, rows);
    }

private:
    // The display reads its rows one byte each, the leftmost dot highest.
    static ExportLayout Rows(int radix)
    {
        return {.order = ExportLayout::Order::Rows,
            .lsbFirst = false,
            .wideRows = ExportLayout::WideRows::HighByteFirst,
            .radix = radix};
    }

    static DotGrid::CellSet Input(const ExportCharacter& character)
    {
        const GridWindow window(std::min(character.window.Columns(), CgramWindow.Columns()),
            std::min(character.window.Rows(), CgramWindow.Rows()));
        return ClearOutside(character.cells, window);
    }
};

} // namespace

const ExportFormat& CgramFormat()
{
    static const Cgram format;
    return format;
}

} // namespace glyph
