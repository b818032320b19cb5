#include "tables/TableCharacters.h"

#include "block/CharacterCode.h"
#include "block/OutputSettings.h"
#include "support/Hungarian.h"
#include "support/InParallel.h"
#include "support/Prefault.h"
#include "support/Utf8.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

namespace glyph {

namespace {

// Characters a thread reads or makes at least.
constexpr std::size_t LeastRange = 4096;

} // namespace

TableRead ReadTable(std::span<const TableNumber> numbers, GridWindow window, const ExportLayout& layout)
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
    // Room for every character at once, and one list of items for each
    // range of characters, read on a thread of its own, its problems told
    // after those of the ranges before it (convertbench's "--from table").
    const std::size_t count = whole / static_cast<std::size_t>(per);
    read.characters.resize(count);
    read.problems = GatheredInRanges<std::string>(
        count, LeastRange, [&](std::size_t begin, std::size_t end, std::vector<std::string>& problems) {
            std::vector<ExportItem> items;
            for (std::size_t at = begin; at < end; ++at) {
                items.clear();
                const std::size_t first = at * static_cast<std::size_t>(per);
                for (std::size_t k = first; k < first + static_cast<std::size_t>(per); ++k) {
                    const TableNumber& number = numbers[k];
                    if (number.value > itemMask) {
                        const std::string line = std::to_string(number.line + 1) + ".";
                        problems.push_back(std::string(SentenceArticle(line)) + " " + line + " sor "
                            + std::to_string(number.value) + " száma szélesebb " + (words ? "16" : "8") + " bitnél."
                            + (wideBytes ? " 16 bites szavak táblázata? (--wide word)" : ""));
                    }
                    items.push_back({static_cast<std::uint16_t>(number.value & itemMask), words ? 16 : 8});
                }
                read.characters[at] = LayoutCells(items, window, layout);
            }
        });
    read.leftOver = static_cast<int>(numbers.size() - whole);
    return read;
}

ExportLayout::WideRows WideRowsOf(std::span<const TableNumber> numbers, ExportLayout::WideRows bytes)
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
            + (first.after.empty() || scan.c ? first.written + " számát"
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

// A few numbers before a display library's characters that say their
// width, height, first code and count, found where the numbers after them
// make exactly that many characters (one more may end the table): how
// many to pass at the start, in which order of items the count holds, and
// what they say.
struct Header {
    GridWindow window;
    char32_t first = 0;
    std::size_t count = 0;
    ExportLayout::Order order = ExportLayout::Order::Rows;
};

constexpr std::size_t HeaderNumbers = 4;

std::optional<Header> HeaderOf(std::span<const TableNumber> numbers, const ExportLayout& layout)
{
    if (numbers.size() <= HeaderNumbers)
        return std::nullopt;
    const auto side = [](std::uint32_t value) {
        return value >= static_cast<std::uint32_t>(GridWindow::MinimumSide)
            && value <= static_cast<std::uint32_t>(GridSide);
    };
    if (!side(numbers[0].value) || !side(numbers[1].value) || numbers[3].value == 0 || numbers[2].value > LastCode)
        return std::nullopt;
    const GridWindow window(static_cast<int>(numbers[0].value), static_cast<int>(numbers[1].value));
    const std::size_t count = numbers[3].value;
    const std::size_t rest = numbers.size() - HeaderNumbers;
    for (const ExportLayout::Order order :
        {layout.order,
            layout.order == ExportLayout::Order::Rows ? ExportLayout::Order::ColumnPages : ExportLayout::Order::Rows}) {
        ExportLayout tried = layout;
        tried.order = order;
        const auto per = static_cast<std::size_t>(ItemsPerCharacter(window, tried));
        if (per > 0 && (rest == count * per || rest == count * per + 1))
            return Header{window, numbers[2].value, count, order};
    }
    return std::nullopt;
}

// The characters of a table in which each starts with its own width, then
// that many columns of 8 rows (as LED-matrix libraries keep proportional
// fonts): found where the widths walk the table to its very end, at least
// three characters of more than one width, none wider than the grid. It is
// only looked for where the size given does not make whole characters.
std::optional<std::vector<std::pair<int, std::size_t>>> WidthPrefixed(std::span<const TableNumber> numbers)
{
    std::vector<std::pair<int, std::size_t>> characters;
    bool varied = false;
    for (std::size_t at = 0; at < numbers.size();) {
        const std::uint32_t width = numbers[at].value;
        if (width > static_cast<std::uint32_t>(GridSide) || at + 1 + width > numbers.size())
            return std::nullopt;
        varied = varied || (!characters.empty() && characters.front().first != static_cast<int>(width));
        characters.emplace_back(static_cast<int>(width), at + 1);
        at += 1 + width;
    }
    if (characters.size() < 3 || !varied)
        return std::nullopt;
    return characters;
}

} // namespace

std::vector<ExportCharacter> BlocksOfText(
    std::string_view text, GridWindow window, const OutputSettings& settings, char32_t firstCode)
{
    ExportOptions options;
    options.settings = settings;
    options.window = window;
    options.firstCode = firstCode;
    // A block has a record line: a text without one, as a table most often
    // is, has none, and its lines need not be counted through
    // (convertbench's "--from table").
    if (text.find(RecordMarker(settings)) == std::string_view::npos)
        return {};
    // Read in one pass, where the text stands: a table of megabytes was
    // copied and its lines indexed for it.
    return ExportCharacters([text](const TextPieces& take) { take.piece(text); }, options);
}

TextCharacters CharactersOfText(std::string_view text, GridWindow window, const ExportLayout& layout,
    const OutputSettings& settings, char32_t firstCode, std::string_view tableName, std::optional<TableScan> scanned)
{
    std::vector<ExportCharacter> blocks = BlocksOfText(text, window, settings, firstCode);
    if (!blocks.empty()) {
        TextCharacters found;
        found.characters = std::move(blocks);
        return found;
    }
    return CharactersOfTable(scanned ? std::move(*scanned) : ScanTable(text), window, layout, firstCode, tableName);
}

TextCharacters CharactersOfTable(
    TableScan scan, GridWindow window, const ExportLayout& layout, char32_t firstCode, std::string_view tableName)
{
    // Of a width-prefixed table: the rows of a column byte.
    constexpr int ByteRows = 8;
    TextCharacters found;
    found.scan = std::move(scan);
    const FoundTable* table = ChosenTable(found.scan, tableName);
    found.perCharacter = ItemsPerCharacter(window, layout);
    if (table == nullptr)
        return found;
    found.table = static_cast<std::size_t>(table - found.scan.tables.data());
    for (const WideNumber& refused : found.scan.refused) {
        if (refused.table != *found.table && refused.table != WideNumber::NoTable)
            continue;
        const WrittenNumber& number = refused.number;
        const bool negative = number.written.starts_with('-');
        found.refused.push_back(Capitalised(LineSaid(number.line) + " " + number.written + " száma "
            + (negative ? "negatív" : "nagyobb 32 bitnél") + ": egy táblázat sora sem ilyen."));
    }
    found.notes = NotesOf(found.scan, *table);
    // The table's numbers where the scan holds them, copied only where a
    // header is taken off: a large table's stood in memory twice
    // (convertbench's "--from table").
    std::span<const TableNumber> numbers = table->numbers;
    std::vector<TableNumber> afterHeader;
    ExportLayout read = layout;
    // A header is looked for only where the size set does not read the
    // table whole: a table of letters may well start like one.
    const auto per = static_cast<std::size_t>(std::max(found.perCharacter, 0));
    const bool whole = per > 0 && numbers.size() % per == 0;
    if (const auto header = whole ? std::nullopt : HeaderOf(numbers, layout)) {
        // The header says the size and the first code, and is no character.
        window = header->window;
        firstCode = header->first;
        read.order = header->order;
        found.perCharacter = ItemsPerCharacter(window, read);
        found.sized = true;
        afterHeader.assign(numbers.begin() + HeaderNumbers, numbers.end());
        afterHeader.resize(header->count * static_cast<std::size_t>(found.perCharacter));
        numbers = afterHeader;
        found.notes.push_back(std::to_string(HeaderNumbers)
            + " szám fejléc áll a táblázat elején: " + std::to_string(window.Columns()) + " × "
            + std::to_string(window.Rows()) + " pont, első kód " + CodeText(header->first) + ", "
            + std::to_string(header->count) + " karakter; ezek szerint olvastam, és nem karakterként.");
    } else if (const auto widths = whole ? std::nullopt : WidthPrefixed(numbers)) {
        // Each character's width before its columns, the top dot in bit 0
        // as LED-matrix libraries keep them, unless the columns are said to
        // start at the top bit.
        const bool topBit = layout.order == ExportLayout::Order::ColumnPages && !layout.lsbFirst;
        found.numbers = static_cast<int>(numbers.size());
        found.perCharacter = -1;
        found.sized = true;
        // A font of every 8-bit code starts at code 0.
        constexpr std::size_t EveryByte = 256;
        if (widths->size() == EveryByte)
            firstCode = 0;
        for (std::size_t k = 0; k < widths->size(); ++k) {
            const auto [width, start] = (*widths)[k];
            DotGrid::CellSet cells;
            for (int c = 0; c < width; ++c) {
                for (int r = 0; r < ByteRows; ++r) {
                    if ((numbers[start + static_cast<std::size_t>(c)].value >> (topBit ? ByteRows - 1 - r : r) & 1)
                        != 0)
                        cells.set(static_cast<std::size_t>(DotGrid::CellIndex(r + 1, c + 1) - 1));
                }
            }
            found.characters.push_back(ReadCharacter(firstCode + static_cast<char32_t>(k),
                GridWindow(std::max(width, GridWindow::MinimumSide), ByteRows), cells));
        }
        found.notes.push_back("Minden karakter a saját szélességével kezdődik, utána annyi oszlop, "
            + std::string(topBit ? "a felső pont a legmagasabb helyi értékű bit" : "a felső pont a 0. bit") + ": "
            + std::to_string(widths->size()) + " karakter.");
        return found;
    }
    found.numbers = static_cast<int>(numbers.size());
    found.read = ReadTable(numbers, window, read);
    // A number wider than its item stops the reading, told as written.
    if (!found.read.problems.empty()) {
        const bool words = read.order == ExportLayout::Order::Rows && window.Columns() > 8
            && read.wideRows == ExportLayout::WideRows::Word;
        const bool wideBytes = read.order == ExportLayout::Order::Rows && window.Columns() > 8 && !words;
        for (const WideNumber& wide : found.scan.wide) {
            if (wide.table != *found.table || wide.value <= (words ? 0xFFFFU : 0xFFU))
                continue;
            found.refused.push_back(Capitalised(LineSaid(wide.number.line) + " " + wide.number.written
                + " száma szélesebb " + (words ? "16" : "8") + " bitnél: ilyen sora egy táblázatnak sincs."
                + (wideBytes ? " 16 bites szavak táblázata? (--wide word)" : "")));
        }
    }
    // The numbers are read, and let go before the characters are made: a
    // large table's numbers stood beside its characters, a quarter of the
    // peak (convertbench's "--from table").
    numbers = {};
    std::vector<TableNumber>().swap(afterHeader);
    for (FoundTable& each : found.scan.tables)
        each.numbers = {};
    // Made room for at once: grown by doubling, a large table's characters
    // stood in memory twice (convertbench's "--from table"); its memory
    // given on the threads, and each range made on a thread of its own.
    found.characters.reserve(found.read.characters.size());
    Prefault(found.characters.data(), found.read.characters.size() * sizeof(ExportCharacter));
    found.characters.resize(found.read.characters.size());
    InParallelRanges(found.characters.size(), LeastRange, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            found.characters[k] = ReadCharacter(firstCode + static_cast<char32_t>(k), window, found.read.characters[k]);
    });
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
        // Stopping at characters.size() keeps codes no longer than characters, which the indexing
        // below depends on. Ill-formed bytes use up no character, and characters past the end of
        // names keep the code and name they had.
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

AppendClash ClashWithFont(std::span<const FontCharacter> font, std::span<const ExportCharacter> appended)
{
    AppendClash clash;
    std::map<std::pair<int, int>, int> sizes;
    std::unordered_set<std::string_view> names;
    for (const FontCharacter& character : font) {
        // A record without data lines has no size of its own to hold to.
        if (character.height > 0)
            ++sizes[{character.width, character.height}];
        if (character.hasHeader && !character.name.empty())
            names.insert(character.name);
    }
    const auto most = std::max_element(
        sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::set<std::string_view> told;
    for (const ExportCharacter& character : appended) {
        if (most != sizes.end() && !clash.fontSize
            && character.window != GridWindow(most->first.first, most->first.second))
            clash.fontSize = GridWindow(most->first.first, most->first.second);
        const std::string& name = character.block.name;
        if (names.contains(name) && told.insert(name).second)
            clash.taken.push_back(name);
    }
    return clash;
}

} // namespace glyph
