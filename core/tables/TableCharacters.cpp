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

namespace {

std::string LineSaid(int line)
{
    const std::string number = std::to_string(line + 1) + ".";
    return std::string(Article(number)) + " " + number + " sor";
}

std::string Capitalised(std::string sentence)
{
    if (!sentence.empty() && sentence.front() >= 'a' && sentence.front() <= 'z')
        sentence.front() = static_cast<char>(sentence.front() - 'a' + 'A');
    return sentence;
}

// What the scan passed over and left out, each a sentence.
std::vector<std::string> NotesOf(const TableScan& scan, const FoundTable& table)
{
    std::vector<std::string> notes;
    if (scan.tables.size() > 1) {
        std::string tables;
        for (const FoundTable& each : scan.tables) {
            tables += (tables.empty() ? "" : ", ") + (each.name.empty() ? std::string("(névtelen)") : each.name) + " ("
                + std::to_string(each.line + 1) + ". sor, " + std::to_string(each.numbers.size()) + " szám)";
        }
        notes.push_back(std::to_string(scan.tables.size()) + " táblázat van a szövegben: " + tables + "; "
            + (table.name.empty() ? std::string("a névtelen") : std::string(Article(table.name)) + " " + table.name)
            + " számai jönnek.");
    }
    if (scan.firstPassedOver) {
        const WrittenNumber& first = *scan.firstPassedOver;
        std::string said = LineSaid(first.line) + " "
            + (first.after.empty() ? first.written + " számát"
                                   : first.after + " utasításának " + first.written + " értékét")
            + " kihagytam, mert nem táblázat adata";
        if (scan.passedOver > 1)
            said += "; így még " + std::to_string(scan.passedOver - 1) + " számot";
        notes.push_back(Capitalised(said) + ".");
    }
    for (const int line : scan.branchesLeftOut)
        notes.push_back(
            Capitalised(LineSaid(line) + " ágát kihagytam: a fájl saját #define-jai szerint nem ez érvényes."));
    return notes;
}

} // namespace

TextCharacters CharactersOfText(std::string_view text, GridWindow window, const ExportLayout& layout,
    const OutputSettings& settings, char32_t firstCode, std::string_view tableName)
{
    TextCharacters found;
    ExportOptions options;
    options.settings = settings;
    options.window = window;
    options.firstCode = firstCode;
    found.characters = ExportCharacters(MemoryOutputLines(std::string(text)), options);
    if (!found.characters.empty())
        return found;
    found.scan = ScanTable(text);
    const FoundTable* table = ChosenTable(found.scan, tableName);
    found.perCharacter = ItemsPerCharacter(window, layout);
    if (table == nullptr)
        return found;
    found.table = static_cast<std::size_t>(table - found.scan.tables.data());
    for (const WrittenNumber& number : found.scan.refused) {
        const bool negative = number.written.starts_with('-');
        found.refused.push_back(Capitalised(LineSaid(number.line) + " " + number.written + " száma "
            + (negative ? "negatív" : "nagyobb 32 bitnél") + ": egy táblázat sora sem ilyen."));
    }
    found.notes = NotesOf(found.scan, *table);
    const std::vector<TableNumber>& numbers = table->numbers;
    found.numbers = static_cast<int>(numbers.size());
    found.read = ReadTable(numbers, window, layout);
    for (std::size_t k = 0; k < found.read.characters.size(); ++k) {
        found.characters.push_back(
            ReadCharacter(firstCode + static_cast<char32_t>(k), window, found.read.characters[k]));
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
