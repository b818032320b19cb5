/*
 * Turns characters into a C array of eight-byte rows for an HD44780 display's own characters, and
 * tells what such an export keeps of each. Writing and reading back both pass a character through
 * the same clipping and the same fixed layout, so the cells read back match the bytes written as
 * long as the two paths change together. The one shared instance holds no state of its own.
 */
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
        // Only the radix is taken from the caller's layout; bit and row order are the display's,
        // so other layout choices have no effect here.
        const ExportLayout rows = Rows(options.layout.radix);
        PutCHead(text, options);
        text += "// " + options.name + ": HD44780 CGRAM, 5 × 8 pont karakterenként; a k. karakter: createChar(k % 8, "
            + options.name + "[k]).\n";
        // More than eight characters are still written, with a warning: 20 give sets of 8, 8 and
        // 4, headed at k = 0, 8 and 16.
        if (characters.size() > CgramSet)
            text += "// Figyelem: a kijelző egyszerre csak 8 saját karaktert tárol; itt "
                + std::to_string(characters.size()) + " van, 8-as készletekben.\n";
        text += CArray(options, "uint8_t", options.name + "[][8]") + "\n";
        // Binary is drawn, as C cannot write it.
        const bool pictures = options.pictures || rows.radix == 2;
        // Each range keeps one list of items for all its characters
        // (convertbench's --format cgram).
        PutEach(text, characters.size(), [&] {
            // The heading depends on k alone, not on what was written before, so ranges can be
            // made apart: k = 8 gives 8 / 8 + 1, the second set.
            return [&, items = std::vector<ExportItem>()](std::string& part, std::size_t k) mutable {
                if (k % CgramSet == 0)
                    part += "    // " + std::to_string(k / CgramSet + 1) + ". készlet\n";
                const ExportCharacter& character = characters[k];
                PutComments(part, character, "//");
                const DotGrid::CellSet cells = Input(character);
                if (pictures) {
                    // Rows count from 1, and the picture is drawn from the clipped cells, so it
                    // shows what the bytes below it hold.
                    for (int r = 1; r <= CgramWindow.Rows(); ++r)
                        part += "    // " + PictureRow(cells, CgramWindow, r) + "\n";
                }
                PutLayoutItems(items, cells, CgramWindow, rows);
                part += "    {";
                PutCItems(part, items, rows.radix);
                part += "},\n";
            };
        });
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
        // The smaller size wins on each axis: an 8 × 16 character is cut to 5 × 8, while a 4 × 7
        // one keeps its window and leaves the fifth column and eighth row blank.
        const GridWindow window(std::min(character.window.Columns(), CgramWindow.Columns()),
            std::min(character.window.Rows(), CgramWindow.Rows()));
        return ClearOutside(character.cells, window);
    }
};

} // namespace

const ExportFormat& CgramFormat()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // callers that hold it.
    static const Cgram format;
    return format;
}

} // namespace glyph
