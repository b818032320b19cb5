/*
 * Scans C or assembler source once, from left to right, and collects the numeric constants that
 * may be table data, each with its line counted from 0. Comments, quoted text, bracketed sizes and
 * the operands of directives are passed over, and names are consumed whole so that digits inside
 * them are not taken for data. The order of the tests in TableNumbers matters, since one character
 * may open several kinds of token. Candidates are checked with AllDigits before ValueOf converts
 * them.
 */
#include "tables/TableNumbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>
#include <string>

namespace glyph {
namespace {

// The value at which ValueOf saturates.
constexpr std::uint32_t Largest = std::numeric_limits<std::uint32_t>::max();

// The value of a digit of any radix up to 16; 99 for what is none.
int DigitValue(char ch)
{
    if (std::isdigit(static_cast<unsigned char>(ch)) != 0)
        return ch - '0';
    // Both cases of a letter give the same value: 'f' and 'F' are 15.
    if (std::isxdigit(static_cast<unsigned char>(ch)) != 0)
        return std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10;
    return 99;
}

// digits in radix as a number; one too large for 32 bits reads as the
// largest, which no item holds.
std::uint32_t ValueOf(std::string_view digits, int radix)
{
    // 64 bits leave room for one step past the limit: value is at most Largest before each
    // multiplication, so times 16 plus a digit cannot overflow. The digits must have passed
    // AllDigits, or the 99 of a foreign character would be added in.
    std::uint64_t value = 0;
    for (const char ch : digits) {
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(DigitValue(ch));
        if (value > Largest)
            return Largest;
    }
    return static_cast<std::uint32_t>(value);
}

bool AllDigits(std::string_view digits, int radix)
{
    // An empty string is refused, so a bare prefix or an empty pair of quotes is not read as 0.
    // The 99 from DigitValue fails for any radix in use.
    return !digits.empty()
        && std::all_of(digits.begin(), digits.end(), [radix](char ch) { return DigitValue(ch) < radix; });
}

bool IsNameStart(char ch)
{
    // Bytes from 0x80 up count as letters, which keeps a name with accented UTF-8 letters in one
    // piece.
    return std::isalpha(static_cast<unsigned char>(ch)) != 0 || ch == '_' || static_cast<unsigned char>(ch) >= 0x80;
}

bool IsNamePart(char ch)
{
    return IsNameStart(ch) || std::isdigit(static_cast<unsigned char>(ch)) != 0;
}

// A number written as a C or assembler constant, or nothing.
std::optional<std::uint32_t> Constant(std::string_view token)
{
    // A prefix is tried before the h suffix, and a failed prefix falls through: "0b1" is binary 1,
    // but "0b1h" has an h that is no binary digit and so reads as hexadecimal B1, 177. A leading
    // zero alone does not mean octal: "010" is 10.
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
    static constexpr std::array<std::string_view, 22> directives{"org", "equ", "set", "constant", "variable", "list",
        "processor", "__config", "config", "cblock", "res", "banksel", "pagesel", "radix", "errorlevel", "include",
        "if", "ifdef", "ifndef", "while", "fill", "__maxram"};
    std::string lower;
    for (const char ch : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Lets ".org" match the same entry as "org".
    if (lower.starts_with('.'))
        lower.erase(0, 1);
    return std::find(directives.begin(), directives.end(), lower) != directives.end();
}

} // namespace

std::vector<TableNumber> TableNumbers(std::string_view text)
{
    std::vector<TableNumber> numbers;
    int line = 0;
    std::size_t at = 0;
    bool lineStart = true;
    // The caller moves at past the opening mark first; otherwise a quote would find itself as its
    // own end.
    const auto skipTo = [&](std::string_view end) {
        // Past the next end, counting the lines passed; to the end of the
        // text when there is none.
        const std::size_t found = text.find(end, at);
        const std::size_t stop = found == std::string_view::npos ? text.size() : found + end.size();
        line += static_cast<int>(std::count(
            text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
        at = stop;
        if (end == "\n")
            lineStart = true;
    };
    const auto skipLine = [&] {
        // Stops on the newline instead of past it, so that the main loop counts the line and sets
        // lineStart.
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
        // Only a '#' that comes first on its line, blanks aside, drops the line as a preprocessor
        // directive. Elsewhere it is stepped over, and a number after it is still read.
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
            // In "font[95][8]" the sizes are not data, so both brackets are skipped with their
            // contents.
            ++at;
            skipTo("]");
        } else if (rest.size() > 2 && rest[1] == '\''
            && std::string_view("BbHhDdOo").find(ch) != std::string_view::npos) {
            // B'0101', H'7E', D'126', O'176': the MPASM forms.
            const int radix = (ch == 'B' || ch == 'b') ? 2
                : (ch == 'H' || ch == 'h')             ? 16
                : (ch == 'D' || ch == 'd')             ? 10
                                                       : 8;
            // This branch comes before the test for names, because B, H, D and O are name starts
            // too. B'0101' has its closing quote at index 6, giving the digits 0101, the value 5
            // and a step of 7. Without a closing quote only the letter and the quote are passed,
            // and scanning goes on behind them.
            const std::size_t close = rest.find('\'', 2);
            const std::string_view digits = rest.substr(2, close == std::string_view::npos ? 0 : close - 2);
            if (close != std::string_view::npos && AllDigits(digits, radix))
                numbers.push_back({ValueOf(digits, radix), line});
            at += close == std::string_view::npos ? 2 : close + 1;
        } else if (ch == '\'') {
            ++at;
            skipTo("'");
        } else if (IsNameStart(ch) || (ch == '.' && rest.size() > 1 && IsNameStart(rest[1]))) {
            // Starting at 1 accepts the first character, which may be the dot of a directive. A
            // name such as font8x8 is taken in one piece, so its eights are not numbers. A
            // hexadecimal constant must therefore begin with a digit: 0FFh is read as 255, FFh is
            // passed as a name.
            std::size_t end = 1;
            while (end < rest.size() && IsNamePart(rest[end]))
                ++end;
            const std::string_view name = rest.substr(0, end);
            at += end;
            // "table EQU 5", "ORG 0x100": the operands of a directive.
            if (IsDirective(name))
                skipLine();
            else {
                // Looks one word ahead for a label before a directive: after "table", the word
                // "EQU" makes the rest of the line operands. When the name ends its line, the word
                // found is empty and matches nothing. The min handles a word that runs to the end
                // of the text, where find_first_of gives npos.
                const std::size_t next = text.find_first_not_of(" \t", at);
                if (next != std::string_view::npos
                    && IsDirective(text.substr(
                        next, std::min<std::size_t>(text.find_first_of(" \t\r\n", next), text.size()) - next)))
                    skipLine();
            }
        } else if (std::isdigit(static_cast<unsigned char>(ch)) != 0
            || (ch == '$' && rest.size() > 1 && DigitValue(rest[1]) < 16)
            || (ch == '.' && rest.size() > 1 && std::isdigit(static_cast<unsigned char>(rest[1])) != 0)) {
            // Letters are taken along with digits, so 0x7E and 0FFh arrive whole, and the '$' or
            // '.' in front stays in the token to choose the radix below.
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
            // Moves past the token even when it gave no value, so "5x7" is dropped whole and not
            // read as 5 followed by a name.
            at += end;
        } else {
            // Commas, braces, operators and other punctuation only separate tokens.
            ++at;
        }
    }
    return numbers;
}

} // namespace glyph
