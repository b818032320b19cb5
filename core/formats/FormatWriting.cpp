#include "formats/FormatWriting.h"

#include <algorithm>
#include <map>

namespace glyph {

bool LitAt(const DotGrid::CellSet& cells, int r, int c)
{
    return cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)];
}

void LightAt(DotGrid::CellSet& cells, int r, int c)
{
    cells.set(static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1));
}

void PutComments(std::string& text, const ExportCharacter& character, std::string_view sign)
{
    OutputSettings settings;
    settings.commentSign = sign;
    const BlockCodec codec(settings);
    text += codec.HeaderLine(character.block.name) + "\n";
    text += codec.RecordLine(character.block.cells) + "\n";
}

std::string ItemText(ExportItem item, int radix, ItemSyntax syntax)
{
    const std::string digits = ItemDigits(item, radix);
    if (radix == 2)
        return syntax == ItemSyntax::Pic ? "B'" + digits + "'" : "0b" + digits;
    if (radix == 16)
        return "0x" + digits;
    return syntax == ItemSyntax::Pic ? "D'" + digits + "'" : digits;
}

std::string LayoutSaid(const ExportLayout& layout)
{
    const bool columns = layout.order == ExportLayout::Order::ColumnPages;
    std::string said = columns ? "oszloponként, 8 soros lapokban" : "soronként";
    said += layout.lsbFirst ? (columns ? ", a felső pont a 0. bit" : ", a bal szélső pont a 0. bit")
                            : (columns ? ", a felső pont a legfelső bit" : ", a bal szélső pont a legfelső bit");
    return said;
}

int Baseline(const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    if (options.baseline > 0)
        return options.baseline;
    int tallest = 1;
    for (const ExportCharacter& character : characters)
        tallest = std::max(tallest, character.window.Rows());
    return tallest;
}

std::vector<const ExportCharacter*> ByCode(const std::vector<ExportCharacter>& characters, char32_t last)
{
    std::map<char32_t, const ExportCharacter*> byCode;
    for (const ExportCharacter& character : characters) {
        if (character.code <= last)
            byCode.emplace(character.code, &character);
    }
    std::vector<const ExportCharacter*> sorted;
    sorted.reserve(byCode.size());
    for (const auto& [code, character] : byCode)
        sorted.push_back(character);
    return sorted;
}

} // namespace glyph
