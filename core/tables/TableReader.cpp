/*
 * Turns the text of a font table into glyph cells and ranks the layouts it may have been written
 * in. TableNumbers scans the text once into numbers with their lines, ReadTable cuts that list
 * into groups of ItemsPerCharacter and hands each group to LayoutCells, and GuessTableLayouts runs
 * ReadTable over candidate sizes and layouts and scores the result. CharactersOfText asks the
 * export's own reader first and turns to the numbers only when that finds no character. Nothing is
 * kept between calls: the position, line and line-start flag of the scan live inside TableNumbers.
 */
#include "tables/TableReader.h"

#include "block/CharacterCode.h"
#include "support/Hungarian.h"
#include "support/Utf8.h"
#include "text/MemoryOutputLines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>

namespace glyph {
namespace {

// ValueOf stops at this value. ReadTable's masks go no higher than 0xFFFF, so a number cut off
// here is still reported there as too wide.
constexpr std::uint32_t Largest = std::numeric_limits<std::uint32_t>::max();

// The value of a digit of any radix up to 16; 99 for what is none.
int DigitValue(char ch)
{
    // The cast keeps bytes from 0x80 up from reaching isdigit as negative values, for which it is
    // undefined.
    if (std::isdigit(static_cast<unsigned char>(ch)) != 0)
        return ch - '0';
    if (std::isxdigit(static_cast<unsigned char>(ch)) != 0)
        return std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10;
    // 99 lies above each radix in use, so the comparison in AllDigits fails for it without a check
    // of its own.
    return 99;
}

// digits in radix as a number; one too large for 32 bits reads as the
// largest, which no item holds.
std::uint32_t ValueOf(std::string_view digits, int radix)
{
    // The digits must have passed AllDigits for the same radix, or the 99 of a foreign character
    // would be added in. With 64 bits the step before the check reaches at most 0xFFFFFFFF × 16 +
    // 15, which cannot wrap.
    std::uint64_t value = 0;
    for (const char ch : digits) {
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(DigitValue(ch));
        if (value > Largest)
            return Largest;
    }
    return static_cast<std::uint32_t>(value);
}

// Empty input is refused, so a bare $ or H'' yields no number rather than 0.
bool AllDigits(std::string_view digits, int radix)
{
    return !digits.empty()
        && std::all_of(digits.begin(), digits.end(), [radix](char ch) { return DigitValue(ch) < radix; });
}

bool IsNameStart(char ch)
{
    // Bytes from 0x80 up count as letters, which keeps a UTF-8 name in one piece: digits that
    // follow an accented letter stay part of the name.
    return std::isalpha(static_cast<unsigned char>(ch)) != 0 || ch == '_' || static_cast<unsigned char>(ch) >= 0x80;
}

bool IsNamePart(char ch)
{
    return IsNameStart(ch) || std::isdigit(static_cast<unsigned char>(ch)) != 0;
}

// A number written as a C or assembler constant, or nothing.
std::optional<std::uint32_t> Constant(std::string_view token)
{
    // Called for tokens that begin with a digit, so 0FFh arrives here while FFh has already been
    // passed over as a name. A prefix whose digits do not fit falls through to the next form:
    // 0b01h is not binary, but its h makes it hexadecimal 0xB01.
    if (token.size() > 2 && (token.starts_with("0x") || token.starts_with("0X")) && AllDigits(token.substr(2), 16))
        return ValueOf(token.substr(2), 16);
    if (token.size() > 2 && (token.starts_with("0b") || token.starts_with("0B")) && AllDigits(token.substr(2), 2))
        return ValueOf(token.substr(2), 2);
    if (token.size() > 1 && (token.ends_with('h') || token.ends_with('H'))
        && AllDigits(token.substr(0, token.size() - 1), 16))
        return ValueOf(token.substr(0, token.size() - 1), 16);
    if (AllDigits(token, 10))
        return ValueOf(token, 10);
    return std::nullopt;
}

// Assembler directives whose operands are no data of a table.
bool IsDirective(std::string_view name)
{
    // The entries stand in lower case and without a leading dot, the form the name is brought to
    // below, so ORG, org and .org all match one entry.
    static constexpr std::array<std::string_view, 22> directives{"org", "equ", "set", "constant", "variable", "list",
        "processor", "__config", "config", "cblock", "res", "banksel", "pagesel", "radix", "errorlevel", "include",
        "if", "ifdef", "ifndef", "while", "fill", "__maxram"};
    std::string lower;
    for (const char ch : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.starts_with('.'))
        lower.erase(0, 1);
    return std::find(directives.begin(), directives.end(), lower) != directives.end();
}

} // namespace

// Each turn of the loop looks at one character, and the first branch that fits moves at past what
// it recognised. The order of the branches matters, since a letter may begin a name or a quoted
// constant, and a dot a directive or a decimal number.
std::vector<TableNumber> TableNumbers(std::string_view text)
{
    std::vector<TableNumber> numbers;
    int line = 0;
    std::size_t at = 0;
    bool lineStart = true;
    const auto skipTo = [&](std::string_view end) {
        // Past the next end, counting the lines passed; to the end of the
        // text when there is none.
        const std::size_t found = text.find(end, at);
        const std::size_t stop = found == std::string_view::npos ? text.size() : found + end.size();
        // What is skipped may span lines, so its line ends are counted here; a number after a
        // three-line comment still gets its true line.
        line += static_cast<int>(std::count(
            text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
        at = stop;
        if (end == "\n")
            lineStart = true;
    };
    const auto skipLine = [&] {
        // Stops on the line end, not past it, so that the main loop counts the line and sets
        // lineStart again.
        const std::size_t found = text.find('\n', at);
        at = found == std::string_view::npos ? text.size() : found;
    };
    while (at < text.size()) {
        const char ch = text[at];
        if (ch == '\n') {
            ++line;
            ++at;
            lineStart = true;
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++at;
            continue;
        }
        // Blanks leave lineStart alone, so an indented # still opens a preprocessor line. A #
        // later in the line is passed as a single character, and in "movlw #5" the 5 is read.
        const bool first = lineStart;
        lineStart = false;
        const std::string_view rest = text.substr(at);
        if ((first && ch == '#') || rest.starts_with("//") || ch == ';') {
            skipLine();
        } else if (rest.starts_with("/*")) {
            at += 2;
            skipTo("*/");
        } else if (ch == '"') {
            ++at;
            skipTo("\"");
        } else if (ch == '[') {
            ++at;
            skipTo("]");
        } else if (rest.size() > 2 && rest[1] == '\''
            && std::string_view("BbHhDdOo").find(ch) != std::string_view::npos) {
            // B'0101', H'7E', D'126', O'176': the MPASM forms.
            const int radix = (ch == 'B' || ch == 'b') ? 2
                : (ch == 'H' || ch == 'h')             ? 16
                : (ch == 'D' || ch == 'd')             ? 10
                                                       : 8;
            const std::size_t close = rest.find('\'', 2);
            const std::string_view digits = rest.substr(2, close == std::string_view::npos ? 0 : close - 2);
            // Digits that do not suit the radix, as in B'0121', add no number, yet the constant is
            // still passed up to its closing quote.
            if (close != std::string_view::npos && AllDigits(digits, radix))
                numbers.push_back({ValueOf(digits, radix), line});
            at += close == std::string_view::npos ? 2 : close + 1;
        } else if (ch == '\'') {
            ++at;
            skipTo("'");
        } else if (IsNameStart(ch) || (ch == '.' && rest.size() > 1 && IsNameStart(rest[1]))) {
            std::size_t end = 1;
            while (end < rest.size() && IsNamePart(rest[end]))
                ++end;
            const std::string_view name = rest.substr(0, end);
            // The name is passed before the directive check, so skipLine and the look at the next
            // word both start behind it.
            at += end;
            // "table EQU 5", "ORG 0x100": the operands of a directive.
            if (IsDirective(name))
                skipLine();
            else {
                // The second word decides for lines such as "table EQU 5", where the directive
                // follows a label; in "retlw 0x3E" it is no directive and the number is read. At
                // the end of a line the word comes out empty, which matches nothing, and min turns
                // a missing end into the end of the text.
                const std::size_t next = text.find_first_not_of(" \t", at);
                if (next != std::string_view::npos
                    && IsDirective(text.substr(
                        next, std::min<std::size_t>(text.find_first_of(" \t\r\n", next), text.size()) - next)))
                    skipLine();
            }
        } else if (std::isdigit(static_cast<unsigned char>(ch)) != 0
            || (ch == '$' && rest.size() > 1 && DigitValue(rest[1]) < 16)
            || (ch == '.' && rest.size() > 1 && std::isdigit(static_cast<unsigned char>(rest[1])) != 0)) {
            // The token takes in letters as well as digits, so 5x7 is judged as one piece and
            // refused, instead of giving a 5 and a 7.
            std::size_t end = 1;
            while (end < rest.size() && IsNamePart(rest[end]))
                ++end;
            // $7E is hexadecimal and .126 decimal, as assemblers write them;
            // "5x7", "8u" and the like are no constants of a table.
            const std::string_view token = rest.substr(0, end);
            const auto value = ch == '$'
                ? (AllDigits(token.substr(1), 16) ? std::optional(ValueOf(token.substr(1), 16)) : std::nullopt)
                : ch == '.'
                ? (AllDigits(token.substr(1), 10) ? std::optional(ValueOf(token.substr(1), 10)) : std::nullopt)
                : Constant(token);
            if (value)
                numbers.push_back({*value, line});
            // Passed whether or not it gave a value, so no part of a refused token is scanned
            // again as a name or a number.
            at += end;
        } else {
            ++at;
        }
    }
    return numbers;
}

TableRead ReadTable(const std::vector<TableNumber>& numbers, GridWindow window, const ExportLayout& layout)
{
    TableRead read;
    const int per = ItemsPerCharacter(window, layout);
    // Guards the division below; with no items to a character, all the numbers count as left over.
    if (per <= 0) {
        read.leftOver = static_cast<int>(numbers.size());
        return read;
    }
    // Words exist only for rows of more than 8 columns. Narrower rows and column pages take 8-bit
    // items whatever wideRows says.
    const bool words = layout.order == ExportLayout::Order::Rows && window.Columns() > 8
        && layout.wideRows == ExportLayout::WideRows::Word;
    const std::uint32_t itemMask = words ? 0xFFFF : 0xFF;
    // Rounded down to whole characters: 20 numbers at 7 per character give 14 here, so two
    // characters and 6 left over.
    const std::size_t whole = numbers.size() / static_cast<std::size_t>(per) * static_cast<std::size_t>(per);
    for (std::size_t first = 0; first < whole; first += static_cast<std::size_t>(per)) {
        std::vector<ExportItem> items;
        for (std::size_t k = first; k < first + static_cast<std::size_t>(per); ++k) {
            const TableNumber& number = numbers[k];
            // A number too wide is reported, not refused, so the characters after it keep their
            // place in the table. Lines count from 0 inside and from 1 in the message.
            if (number.value > itemMask) {
                const std::string line = std::to_string(number.line + 1) + ".";
                read.problems.push_back(std::string(SentenceArticle(line)) + " " + line + " sor "
                    + std::to_string(number.value) + " száma szélesebb " + (words ? "16" : "8") + " bitnél.");
            }
            // The mask comes before the narrowing, so an 8-bit item written as 0x1FF is read as
            // 0xFF.
            items.push_back({static_cast<std::uint16_t>(number.value & itemMask), words ? 16 : 8});
        }
        read.characters.push_back(LayoutCells(items, window, layout));
    }
    read.leftOver = static_cast<int>(numbers.size() - whole);
    return read;
}

namespace {

// Rows and columns count from 1, and a place outside the grid is dark. Plausibility can thus ask
// for the neighbours of an edge dot without checking bounds itself.
bool Lit(const DotGrid::CellSet& cells, int r, int c)
{
    return r >= 1 && c >= 1 && r <= GridSide && c <= GridSide
        && cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)];
}

// Dots of a glyph join into strokes: the share of lit dots with a lit dot
// beside, above or below, less twice the share that stand alone. A table
// read mirrored joins its dots as well, so a little weight goes to where
// Latin letters carry their ink: the stems of B, E, F, L, P, R on the left.
double Plausibility(const std::vector<DotGrid::CellSet>& characters, GridWindow window)
{
    // The counts run over all characters together, so a glyph with much ink weighs more than a
    // sparse one.
    int lit = 0;
    int joined = 0;
    int alone = 0;
    int left = 0;
    int right = 0;
    for (const DotGrid::CellSet& cells : characters) {
        for (int r = 1; r <= window.Rows(); ++r) {
            for (int c = 1; c <= window.Columns(); ++c) {
                if (!Lit(cells, r, c))
                    continue;
                ++lit;
                const bool side
                    = Lit(cells, r - 1, c) || Lit(cells, r + 1, c) || Lit(cells, r, c - 1) || Lit(cells, r, c + 1);
                // A corner neighbour only saves a dot from counting as alone: a dot on a diagonal
                // stroke is neither joined nor alone.
                const bool corner = Lit(cells, r - 1, c - 1) || Lit(cells, r - 1, c + 1) || Lit(cells, r + 1, c - 1)
                    || Lit(cells, r + 1, c + 1);
                joined += side ? 1 : 0;
                alone += side || corner ? 0 : 1;
                // Doubling avoids a fractional middle. At 5 columns the comparison is with 6, so
                // columns 1 and 2 are left, 4 and 5 right, and 3 is neither.
                left += 2 * c < window.Columns() + 1 ? 1 : 0;
                right += 2 * c > window.Columns() + 1 ? 1 : 0;
            }
        }
    }
    // Without a lit dot the shares would divide by zero; a blank reading gets a fixed low score
    // instead.
    if (lit == 0)
        return -1.0;
    const double leaning = left + right == 0 ? 0.0 : static_cast<double>(left - right) / (left + right);
    // Ranges from -2.2 to 1.2. A lone vertical bar of 7 dots in the first column has 7 joined and
    // none alone, which gives 1 + 0.2 = 1.2; in the last column it gives 0.8.
    return (joined - 2.0 * alone) / lit + 0.2 * leaning;
}

// Bits a table's numbers hold beyond the window: a wrong size or layout.
bool BitsBeyond(const std::vector<TableNumber>& numbers, GridWindow window, const ExportLayout& layout)
{
    if (layout.order == ExportLayout::Order::ColumnPages) {
        // The last page holds the rows left over: 12 rows make two pages, the second with 4 rows.
        const int lastPageRows = window.Rows() % 8 == 0 ? 8 : window.Rows() % 8;
        const int pages = (window.Rows() + 7) / 8;
        const std::size_t per = static_cast<std::size_t>(pages) * static_cast<std::size_t>(window.Columns());
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            // A character's pages follow each other, each one number per column. At 5 columns and
            // 12 rows a character takes 10 numbers, and its numbers 5 to 9, counted from 0, are
            // the last page.
            const bool lastPage = static_cast<int>(k % per) / window.Columns() == pages - 1;
            const std::uint32_t used = lastPage ? (1U << lastPageRows) - 1 : 0xFF;
            // The used bits sit at the bottom when bit 0 is the first dot, otherwise at the top: 4
            // rows give 0x0F or 0xF0.
            const std::uint32_t mask = layout.lsbFirst ? used : (used << (8 - (lastPage ? lastPageRows : 8))) & 0xFF;
            if ((numbers[k].value & ~mask) != 0)
                return true;
        }
        return false;
    }
    const int width = window.Columns();
    for (const TableNumber& number : numbers) {
        // A narrow row or a word may use as many bits as the window has columns: at 5 columns 0x1F
        // fits and 0x20 does not, as a word at 12 columns 0x0FFF fits and 0x1000 does not. Wide
        // rows split into bytes are held against 8 bits only.
        const int bits = width > 8 && layout.wideRows == ExportLayout::WideRows::Word ? width : std::min(width, 8);
        if (width <= 8 && number.value >> bits != 0)
            return true;
        if (width > 8 && number.value >> (layout.wideRows == ExportLayout::WideRows::Word ? bits : 8) != 0)
            return true;
    }
    return false;
}

} // namespace

TextCharacters CharactersOfText(std::string_view text, GridWindow window, const ExportLayout& layout,
    const OutputSettings& settings, char32_t firstCode)
{
    TextCharacters found;
    ExportOptions options;
    options.settings = settings;
    options.window = window;
    options.firstCode = firstCode;
    found.characters = ExportCharacters(MemoryOutputLines(std::string(text)), options);
    // On this path numbers, perCharacter and read keep their defaults, as no table was read.
    if (!found.characters.empty())
        return found;
    const std::vector<TableNumber> numbers = TableNumbers(text);
    found.numbers = static_cast<int>(numbers.size());
    found.perCharacter = ItemsPerCharacter(window, layout);
    found.read = ReadTable(numbers, window, layout);
    const BlockCodec codec(settings);
    for (std::size_t k = 0; k < found.read.characters.size(); ++k) {
        ExportCharacter character;
        character.code = firstCode + static_cast<char32_t>(k);
        character.window = window;
        // The cells are copied, so found.read keeps its own set beside the one in the character
        // and the one in its block.
        character.cells = found.read.characters[k];
        FontCharacter& block = character.block;
        block.cells = character.cells;
        block.hasHeader = true;
        block.name = NameOfCode(character.code);
        block.width = window.Columns();
        block.height = window.Rows();
        found.characters.push_back(std::move(character));
    }
    return found;
}

void NameCharacters(std::vector<ExportCharacter>& characters, std::string_view names)
{
    std::vector<char32_t> codes;
    // Tried before the letters, or 0x41 would name four characters 0, x, 4 and 1. With three
    // characters it gives 0x41, 0x42 and 0x43.
    if (const auto first = CodeOfName(names)) {
        for (std::size_t k = 0; k < characters.size(); ++k)
            codes.push_back(*first + static_cast<char32_t>(k));
    } else {
        std::size_t at = 0;
        while (at < names.size() && codes.size() < characters.size()) {
            const char32_t code = NextCodePoint(names, at);
            // A malformed sequence takes no character: the next good letter moves up into its
            // place.
            if (code != BadCodePoint)
                codes.push_back(code);
        }
    }
    // There are at most as many codes as characters, so the index stays in range; characters
    // beyond the codes keep the code and name they had. Code and block name change together.
    for (std::size_t k = 0; k < codes.size(); ++k) {
        characters[k].code = codes[k];
        characters[k].block.name = NameOfCode(codes[k]);
    }
}

std::vector<TableGuess> GuessTableLayouts(const std::vector<TableNumber>& numbers, const GridWindow* window, int count)
{
    std::vector<TableGuess> guesses;
    std::vector<GridWindow> windows;
    if (window != nullptr) {
        windows.push_back(*window);
    } else {
        // The narrower and then the lower size is tried first, and through the stable sort below
        // it also wins among equal scores.
        for (int width = GridWindow::MinimumSide; width <= GridSide; ++width) {
            for (int height = GridWindow::MinimumSide; height <= GridSide; ++height)
                windows.emplace_back(width, height);
        }
    }
    using Order = ExportLayout::Order;
    using Wide = ExportLayout::WideRows;
    for (const GridWindow size : windows) {
        for (const Order order : {Order::Rows, Order::ColumnPages}) {
            for (const bool lsb : {false, true}) {
                std::vector<Wide> wides{Wide::HighByteFirst};
                // The three wide forms differ only for rows of more than 8 columns; elsewhere they
                // would enter the same reading three times.
                if (order == Order::Rows && size.Columns() > 8)
                    wides = {Wide::HighByteFirst, Wide::LowByteFirst, Wide::Word};
                for (const Wide wide : wides) {
                    const ExportLayout layout{.order = order, .lsbFirst = lsb, .wideRows = wide, .radix = 16};
                    const TableRead read = ReadTable(numbers, size, layout);
                    // Fewer numbers than one character needs leave nothing to score, so the layout
                    // is dropped.
                    if (read.characters.empty())
                        continue;
                    // Plausibility gives at most 1.2, so a remainder, at a cost of 2, puts even a
                    // well joined reading below zero. A number too wide for its item also has bits
                    // beyond the window and so costs 2 in all.
                    double score = Plausibility(read.characters, size);
                    score -= read.leftOver > 0 ? 2.0 : 0.0;
                    score -= BitsBeyond(numbers, size, layout) ? 1.0 : 0.0;
                    score -= read.problems.empty() ? 0.0 : 1.0;
                    guesses.push_back({layout, size, score});
                }
            }
        }
    }
    // Equal scores keep the order tried: rows before columns, the first
    // dot in the top bit before bit 0, as the editor writes them.
    std::stable_sort(
        guesses.begin(), guesses.end(), [](const TableGuess& a, const TableGuess& b) { return a.score > b.score; });
    if (static_cast<int>(guesses.size()) > count)
        guesses.resize(static_cast<std::size_t>(count));
    return guesses;
}

} // namespace glyph
