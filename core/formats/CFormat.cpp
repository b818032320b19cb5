#include "formats/FormatWriting.h"

#include <algorithm>
#include <cstdio>

namespace glyph {
namespace {

std::string Hex(char32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(code));
    return text;
}

// What a firmware reads the table with: its first and last code, and, for
// a table of one size, that size and the items of each character.
void PutSizes(std::string& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    if (characters.empty())
        return;
    const std::string macro = MacroName(options.name);
    char32_t first = characters.front().code;
    char32_t last = first;
    for (const ExportCharacter& character : characters) {
        first = std::min(first, character.code);
        last = std::max(last, character.code);
    }
    text += "#define " + macro + "_FIRST " + Hex(first) + "\n#define " + macro + "_LAST " + Hex(last) + "\n";
    const GridWindow window = characters.front().window;
    const bool oneSize = std::all_of(characters.begin(), characters.end(),
        [window](const ExportCharacter& character) { return character.window == window; });
    if (!oneSize)
        return;
    text += "#define " + macro + "_WIDTH " + std::to_string(window.Columns()) + "\n#define " + macro + "_HEIGHT "
        + std::to_string(window.Rows()) + "\n#define " + macro + "_ITEMS "
        + std::to_string(ItemsPerCharacter(window, options.layout)) + "\n";
    if (options.byCode)
        text += "// A k kódú karakter elemei " + options.name + "[(k - " + macro + "_FIRST) * " + macro
            + "_ITEMS]-tól.\n";
    text += "\n";
}

// One flat C array of every character's items.
class C final : public ExportFormat {
public:
    std::string_view Id() const override { return "c"; }
    std::string_view Label() const override { return "C tömb"; }
    bool TakesByCode() const override { return true; }
    // C reads hexadecimal, and a wide row as one word.
    ExportLayout DefaultLayout() const override { return {.wideRows = ExportLayout::WideRows::Word, .radix = 16}; }

    void Write(
        std::string& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
    {
        const ExportLayout& layout = options.layout;
        bool wide = false;
        for (const ExportCharacter& character : characters) {
            for (const ExportItem item : LayoutItems(character.cells, character.window, layout))
                wide = wide || item.bits > ByteBits;
        }
        PutCHead(text, options);
        text += "// " + options.name + ": " + std::to_string(characters.size()) + " karakter, " + LayoutSaid(layout)
            + "\n";
        PutSizes(text, characters, options);
        text += CArray(options, wide ? "uint16_t" : "uint8_t", options.name + "[]") + "\n";
        // Binary is drawn, as C cannot write it.
        const bool pictures = options.pictures || layout.radix == 2;
        for (const ExportCharacter& character : characters) {
            PutComments(text, character, "//");
            const std::vector<ExportItem> items = LayoutItems(character.cells, character.window, layout);
            if (items.empty())
                continue;
            if (!pictures) {
                text += "    " + CItems(items, 0, items.size(), layout.radix) + ",\n";
                continue;
            }
            if (layout.order == ExportLayout::Order::Rows) {
                // A row's items, and the row beside them.
                const std::size_t perRow = items.size() / static_cast<std::size_t>(character.window.Rows());
                for (int r = 1; r <= character.window.Rows(); ++r)
                    text += "    " + CItems(items, static_cast<std::size_t>(r - 1) * perRow, perRow, layout.radix)
                        + ", // " + PictureRow(character.cells, character.window, r) + "\n";
                continue;
            }
            for (int r = 1; r <= character.window.Rows(); ++r)
                text += "    // " + PictureRow(character.cells, character.window, r) + "\n";
            text += "    " + CItems(items, 0, items.size(), layout.radix) + ",\n";
        }
        text += "};\n";
        if (options.widths) {
            text += "\n// Minden karakter szélessége, pontokban.\n";
            text += CArray(options, "uint8_t", options.name + "_widths[]");
            for (std::size_t k = 0; k < characters.size(); ++k)
                text += (k > 0 ? ", " : "") + std::to_string(characters[k].window.Columns());
            text += "};\n";
        }
        text += "\n#endif\n";
    }

    DotGrid::CellSet ReadBack(const ExportCharacter& character, const ExportOptions& options) const override
    {
        return LayoutCells(
            LayoutItems(character.cells, character.window, options.layout), character.window, options.layout);
    }
};

} // namespace

const ExportFormat& CFormat()
{
    static const C format;
    return format;
}

} // namespace glyph
