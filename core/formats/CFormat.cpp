#include "formats/FormatWriting.h"

namespace glyph {
namespace {

// One flat C array of every character's items.
class C final : public ExportFormat {
public:
    std::string_view Id() const override { return "c"; }
    std::string_view Label() const override { return "C tömb"; }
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
        text += "#include <stdint.h>\n\n";
        text += "// " + options.name + ": " + std::to_string(characters.size()) + " karakter, " + LayoutSaid(layout)
            + "\n";
        text += std::string("static const ") + (wide ? "uint16_t " : "uint8_t ") + options.name + "[] = {\n";
        for (const ExportCharacter& character : characters) {
            PutComments(text, character, "//");
            const std::vector<ExportItem> items = LayoutItems(character.cells, character.window, layout);
            if (items.empty())
                continue;
            text += "    ";
            for (std::size_t k = 0; k < items.size(); ++k)
                text += (k > 0 ? ", " : "") + ItemText(items[k], layout.radix, ItemSyntax::C);
            text += ",\n";
        }
        text += "};\n";
        if (!options.widths)
            return;
        text += "\n// Minden karakter szélessége, pontokban.\n";
        text += "static const uint8_t " + options.name + "_widths[] = {";
        for (std::size_t k = 0; k < characters.size(); ++k)
            text += (k > 0 ? ", " : "") + std::to_string(characters[k].window.Columns());
        text += "};\n";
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
