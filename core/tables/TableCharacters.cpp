#include "tables/TableCharacters.h"

#include "block/CharacterCode.h"
#include "support/Hungarian.h"
#include "support/Utf8.h"
#include "text/MemoryOutputLines.h"

#include <algorithm>

namespace glyph {

TableRead ReadTable(const std::vector<TableNumber>& numbers, GridWindow window, const ExportLayout& layout)
{
    TableRead read;
    const int per = ItemsPerCharacter(window, layout);
    if (per <= 0) {
        read.leftOver = static_cast<int>(numbers.size());
        return read;
    }
    const bool words = layout.order == ExportLayout::Order::Rows && window.Columns() > 8
        && layout.wideRows == ExportLayout::WideRows::Word;
    const std::uint32_t itemMask = words ? 0xFFFF : 0xFF;
    // A wide row read as two bytes, where a number past a byte tells of a
    // table of words.
    const bool wideBytes = layout.order == ExportLayout::Order::Rows && window.Columns() > 8 && !words;
    const std::size_t whole = numbers.size() / static_cast<std::size_t>(per) * static_cast<std::size_t>(per);
    for (std::size_t first = 0; first < whole; first += static_cast<std::size_t>(per)) {
        std::vector<ExportItem> items;
        for (std::size_t k = first; k < first + static_cast<std::size_t>(per); ++k) {
            const TableNumber& number = numbers[k];
            if (number.value > itemMask) {
                const std::string line = std::to_string(number.line + 1) + ".";
                read.problems.push_back(std::string(SentenceArticle(line)) + " " + line + " sor "
                    + std::to_string(number.value) + " száma szélesebb " + (words ? "16" : "8") + " bitnél."
                    + (wideBytes ? " 16 bites szavak táblázata? (--wide word)" : ""));
            }
            items.push_back({static_cast<std::uint16_t>(number.value & itemMask), words ? 16 : 8});
        }
        read.characters.push_back(LayoutCells(items, window, layout));
    }
    read.leftOver = static_cast<int>(numbers.size() - whole);
    return read;
}

ExportLayout::WideRows WideRowsOf(const std::vector<TableNumber>& numbers, ExportLayout::WideRows bytes)
{
    const bool word = std::any_of(numbers.begin(), numbers.end(),
        [](const TableNumber& number) { return number.value > 0xFF && number.value <= 0xFFFF; });
    return word ? ExportLayout::WideRows::Word : bytes;
}

TextCharacters CharactersOfText(std::string_view text, GridWindow window, const ExportLayout& layout,
    const OutputSettings& settings, char32_t firstCode)
{
    TextCharacters found;
    ExportOptions options;
    options.settings = settings;
    options.window = window;
    options.firstCode = firstCode;
    found.characters = ExportCharacters(MemoryOutputLines(std::string(text)), options);
    if (!found.characters.empty())
        return found;
    const std::vector<TableNumber> numbers = TableNumbers(text);
    found.numbers = static_cast<int>(numbers.size());
    found.perCharacter = ItemsPerCharacter(window, layout);
    found.read = ReadTable(numbers, window, layout);
    for (std::size_t k = 0; k < found.read.characters.size(); ++k) {
        ExportCharacter character
            = ReadCharacter(firstCode + static_cast<char32_t>(k), window, found.read.characters[k]);
        found.characters.push_back(std::move(character));
    }
    return found;
}

void NameCharacters(std::vector<ExportCharacter>& characters, std::string_view names)
{
    std::vector<char32_t> codes;
    if (const auto first = CodeOfName(names)) {
        for (std::size_t k = 0; k < characters.size(); ++k)
            codes.push_back(*first + static_cast<char32_t>(k));
    } else {
        std::size_t at = 0;
        while (at < names.size() && codes.size() < characters.size()) {
            const char32_t code = NextCodePoint(names, at);
            if (code != BadCodePoint)
                codes.push_back(code);
        }
    }
    for (std::size_t k = 0; k < codes.size(); ++k) {
        characters[k].code = codes[k];
        characters[k].character = codes[k];
        characters[k].block.name = NameOfCode(codes[k]);
    }
}

} // namespace glyph
