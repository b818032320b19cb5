#include "formats/FormatWriting.h"

namespace glyph {
namespace {

// A PIC table fragment: one indented RETLW an item.
class Pic final : public ExportFormat {
public:
    std::string_view Id() const override { return "pic"; }
    std::string_view Label() const override { return "PIC assembler (RETLW)"; }
    bool TakesCodePage() const override { return true; }
    bool TakesByCode() const override { return true; }
    // Binary reads well beside the drawing; RETLW takes a byte.
    ExportLayout DefaultLayout() const override { return {}; }

    void Write(
        TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
    {
        const ExportLayout layout = Bytes(options.layout);
        text += "; " + options.name + ": " + std::to_string(characters.size()) + " karakter, " + LayoutSaid(layout)
            + "; egy RETLW egy bájt\n";
        // Each range keeps one list of items for all its characters
        // (convertbench's --format pic).
        PutEach(text, characters.size(), [&] {
            return [&, items = std::vector<ExportItem>()](std::string& part, std::size_t k) mutable {
                const ExportCharacter& character = characters[k];
                PutComments(part, character, ";");
                PutLayoutItems(items, character.cells, character.window, layout);
                for (const ExportItem item : items) {
                    part += "\tRETLW ";
                    PutItemText(part, item, layout.radix, ItemSyntax::Pic);
                    part += '\n';
                }
            };
        });
    }

    DotGrid::CellSet ReadBack(const ExportCharacter& character, const ExportOptions& options) const override
    {
        const ExportLayout layout = Bytes(options.layout);
        return LayoutCells(LayoutItems(character.cells, character.window, layout), character.window, layout);
    }

private:
    // RETLW takes 8 bits: a wider row is always two.
    static ExportLayout Bytes(ExportLayout layout)
    {
        // Only Word is replaced; any other wideRows choice passes through. The layout is a copy,
        // so the caller's options still say Word afterwards.
        if (layout.wideRows == ExportLayout::WideRows::Word)
            layout.wideRows = ExportLayout::WideRows::HighByteFirst;
        return layout;
    }
};

} // namespace

const ExportFormat& PicFormat()
{
    static const Pic format;
    return format;
}

} // namespace glyph
