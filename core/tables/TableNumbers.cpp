#include "tables/TableNumbers.h"

#include "formats/CSource.h"
#include "support/InParallel.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>

namespace glyph {
namespace {

// The value at which ValueOf saturates.
constexpr std::uint32_t Largest = std::numeric_limits<std::uint32_t>::max();

// digits in radix as a number; nothing for one too large for 32 bits,
// which no item holds.
std::optional<std::uint32_t> ValueOf(std::string_view digits, int radix)
{
    std::uint64_t value = 0;
    for (const char ch : digits) {
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(DigitValue(ch));
        if (value > Largest)
            return std::nullopt;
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

// ASCII's letters, as IsDigit, asked of every byte of a table: the C
// library's, a call each, were a tenth of a table's scan (convertbench's
// "--from table"), and would take other letters for names in a locale of
// 8-bit characters.
bool IsLetter(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool IsNameStart(char ch)
{
    return IsLetter(ch) || ch == '_' || static_cast<unsigned char>(ch) >= 0x80;
}

bool IsNamePart(char ch)
{
    return IsNameStart(ch) || IsDigit(ch);
}

std::string Lower(std::string_view name)
{
    std::string lower;
    for (const char ch : name)
        lower += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
    if (lower.starts_with('.'))
        lower.erase(0, 1);
    return lower;
}

// Assembler directives whose operands are no data of a table.
bool IsDirective(std::string_view name)
{
    static constexpr std::array<std::string_view, 22> directives{"org", "equ", "set", "constant", "variable", "list",
        "processor", "__config", "config", "cblock", "res", "banksel", "pagesel", "radix", "errorlevel", "include",
        "if", "ifdef", "ifndef", "while", "fill", "__maxram"};
    const std::string lower = Lower(name);
    return std::find(directives.begin(), directives.end(), lower) != directives.end();
}

// The directives and instructions whose operands are a table's data.
bool IsDataDirective(std::string_view name)
{
    static constexpr std::array<std::string_view, 7> data{"retlw", "dt", "db", "byte", "dw", "word", "data"};
    const std::string lower = Lower(name);
    return std::find(data.begin(), data.end(), lower) != data.end();
}

// A number written as a C or assembler constant: its value, or nothing
// where it is too large; no answer at all where token is no constant.
std::optional<std::optional<std::uint32_t>> Constant(std::string_view token)
{
    if (token.size() > 2 && (token.starts_with("0x") || token.starts_with("0X")) && AllDigits(token.substr(2), 16))
        return ValueOf(token.substr(2), 16);
    if (token.size() > 2 && (token.starts_with("0b") || token.starts_with("0B")) && AllDigits(token.substr(2), 2))
        return ValueOf(token.substr(2), 2);
    if (token.size() > 1 && (token.ends_with('h') || token.ends_with('H'))
        && AllDigits(token.substr(0, token.size() - 1), 16))
        return ValueOf(token.substr(0, token.size() - 1), 16);
    if (AllDigits(token, 10))
        return ValueOf(token, 10);
    if (token.size() > 1 && token.front() == '$' && AllDigits(token.substr(1), 16))
        return ValueOf(token.substr(1), 16);
    if (token.size() > 1 && token.front() == '.' && AllDigits(token.substr(1), 10))
        return ValueOf(token.substr(1), 10);
    return std::nullopt;
}

// A literal's characters from at on, its escapes as C reads them, up to
// its closing quote (or the line's end); the first character's code.
unsigned SkipLiteral(std::string_view text, std::size_t& at, char quote)
{
    unsigned first = 0;
    bool any = false;
    while (at < text.size() && text[at] != quote && text[at] != '\n') {
        const unsigned value = LiteralCharacter(text, at);
        first = any ? first : value;
        any = true;
    }
    at += at < text.size() && text[at] == quote ? 1 : 0;
    return first;
}

// The value of one term of a preprocessor condition as the text's own
// #defines give it: a number, a name (0 where it is not defined),
// defined(NAME), each perhaps after "!".
bool Term(std::string_view expression, const std::map<std::string, std::int64_t, std::less<>>& defines)
{
    std::size_t at = expression.find_first_not_of(" \t(");
    bool negated = false;
    while (at != std::string_view::npos && expression[at] == '!') {
        negated = !negated;
        at = expression.find_first_not_of(" \t(", at + 1);
    }
    if (at == std::string_view::npos)
        return negated;
    std::string_view rest = expression.substr(at);
    bool value = false;
    if (rest.starts_with("defined")) {
        rest.remove_prefix(7);
        const std::size_t from = rest.find_first_not_of(" \t(");
        const std::size_t to = rest.find_first_of(" \t)", from);
        value = from != std::string_view::npos && defines.contains(rest.substr(from, to - from));
    } else if (IsDigit(rest.front())) {
        value = rest.front() != '0' || rest.find_first_of("123456789") < rest.find_first_of(" \t)");
    } else {
        std::size_t end = 0;
        while (end < rest.size() && IsNamePart(rest[end]))
            ++end;
        const auto found = defines.find(rest.substr(0, end));
        value = found != defines.end() && found->second != 0;
    }
    return value != negated;
}

// A condition of terms joined by || and &&, && first, as the preprocessor
// reads them (without parentheses around a part).
bool Condition(std::string_view expression, const std::map<std::string, std::int64_t, std::less<>>& defines)
{
    for (std::size_t from = 0;;) {
        const std::size_t to = expression.find("||", from);
        const std::string_view either = expression.substr(from, to == std::string_view::npos ? to : to - from);
        bool all = true;
        for (std::size_t part = 0;;) {
            const std::size_t end = either.find("&&", part);
            all = all && Term(either.substr(part, end == std::string_view::npos ? end : end - part), defines);
            if (end == std::string_view::npos)
                break;
            part = end + 2;
        }
        if (all)
            return true;
        if (to == std::string_view::npos)
            return false;
        from = to + 2;
    }
}

// A branch of #if: whether it is read, whether one of its chain has been,
// and whether the branch around it is read.
struct Branch {
    bool reading = true;
    bool taken = false;
    bool outer = true;

    friend bool operator==(const Branch&, const Branch&) = default;
};

// Where a scan stands in the text, and all that what it finds from there
// on depends on besides the text.
struct ScanPlace {
    std::size_t at = 0;
    int line = 0;
    bool lineStart = true;
    // The line's instruction, and whether it is a data directive.
    std::string instruction;
    bool dataLine = false;
    bool firstWord = true;
    // An assembler label, and the table its data lines go to.
    std::string label;
    std::optional<std::size_t> labelTable;
    // A C initializer's depth of braces, and the names of the statement
    // it stands in, to call its table by.
    int braces = 0;
    std::optional<std::size_t> initializerTable;
    std::string lastName;
    std::string plainName;
    std::string bracketName;
    char lastMark = 0;
    // The #defines, and the branches of #if, innermost last.
    std::map<std::string, std::int64_t, std::less<>> defines;
    std::vector<Branch> branches;

    friend bool operator==(const ScanPlace&, const ScanPlace&) = default;
};

// What a scan has found.
struct ScanFound {
    TableScan scan;
    NumberList others;
    // The first number outside every table; others counts them all.
    std::optional<WrittenNumber> firstOther;
    std::vector<WideNumber> othersWide;
    std::vector<WideNumber> refusedInTables;
    std::vector<WideNumber> refusedElsewhere;
};

// Reads text on from place up to until (a token begun before it is read
// whole), putting what it finds in found.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void ScanTo(std::string_view text, std::size_t until, ScanPlace& place, ScanFound& found)
{
    TableScan& scan = found.scan;
    NumberList& others = found.others;
    std::optional<WrittenNumber>& firstOther = found.firstOther;
    std::vector<WideNumber>& othersWide = found.othersWide;
    std::vector<WideNumber>& refusedInTables = found.refusedInTables;
    std::vector<WideNumber>& refusedElsewhere = found.refusedElsewhere;
    std::size_t& at = place.at;
    int& line = place.line;
    bool& lineStart = place.lineStart;
    std::string& instruction = place.instruction;
    bool& dataLine = place.dataLine;
    bool& firstWord = place.firstWord;
    std::string& label = place.label;
    std::optional<std::size_t>& labelTable = place.labelTable;
    int& braces = place.braces;
    std::optional<std::size_t>& initializerTable = place.initializerTable;
    std::string& lastName = place.lastName;
    std::string& plainName = place.plainName;
    std::string& bracketName = place.bracketName;
    char& lastMark = place.lastMark;
    std::map<std::string, std::int64_t, std::less<>>& defines = place.defines;
    std::vector<Branch>& branches = place.branches;
    const auto reading = [&branches] { return branches.empty() || branches.back().reading; };

    const auto skipLine = [&] {
        const std::size_t found = text.find('\n', at);
        at = found == std::string_view::npos ? text.size() : found;
    };
    const auto inData = [&] { return braces > 0 || dataLine; };
    const auto tableFor = [&]() -> NumberList& {
        if (braces > 0)
            return scan.tables[*initializerTable].numbers;
        if (!labelTable || *labelTable + 1 != scan.tables.size() || scan.tables[*labelTable].name != label) {
            scan.tables.push_back({label, line, {}});
            labelTable = scan.tables.size() - 1;
        }
        return scan.tables[*labelTable].numbers;
    };
    // A number no item holds, told by the table it stands in.
    const auto refuse = [&](std::string_view written) {
        WrittenNumber said{line, std::string(written), instruction};
        if (!inData()) {
            refusedElsewhere.push_back({0, std::move(said), 0});
            return;
        }
        tableFor();
        refusedInTables.push_back({braces > 0 ? *initializerTable : *labelTable, std::move(said), 0});
    };
    // A number read: in a table's data, or elsewhere, where it is passed
    // over once the text is found to have tables.
    const auto put = [&](std::optional<std::uint32_t> value, std::string_view written) {
        // As written, only where it is told: most numbers never are.
        const auto said = [&] { return WrittenNumber{line, std::string(written), instruction}; };
        if (!value) {
            refuse(written);
            return;
        }
        if (inData()) {
            NumberList& table = tableFor();
            table.push_back({*value, line});
            if (*value > 0xFF)
                scan.wide.push_back({braces > 0 ? *initializerTable : *labelTable, said(), *value});
            return;
        }
        if (*value > 0xFF)
            othersWide.push_back({0, said(), *value});
        if (!firstOther)
            firstOther = said();
        others.push_back({*value, line});
    };

    while (at < until) {
        const char ch = text[at];
        if (ch == '\n') {
            ++line;
            ++at;
            lineStart = true;
            instruction.clear();
            dataLine = false;
            firstWord = true;
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++at;
            continue;
        }
        const bool first = lineStart;
        const bool column0 = first && (at == 0 || text[at - 1] == '\n');
        lineStart = false;
        const std::string_view rest = text.substr(at);
        if (first && ch == '#') {
            // A preprocessor line, continued past a backslash at its end.
            std::string directive;
            while (at < text.size() && text[at] != '\n') {
                // A backslash before LF or CR LF.
                const std::size_t past = at + 1 < text.size() && text[at + 1] == '\r' ? at + 2 : at + 1;
                if (text[at] == '\\' && past < text.size() && text[past] == '\n') {
                    ++line;
                    at = past + 1;
                    continue;
                }
                directive += text[at++];
            }
            std::istringstream words(directive.substr(1));
            std::string word;
            words >> word;
            std::string operand;
            std::getline(words, operand);
            if (word == "if" || word == "ifdef" || word == "ifndef") {
                const bool holds = word == "if" ? Condition(operand, defines)
                    : word == "ifdef"           ? Condition("defined " + operand, defines)
                                                : !Condition("defined " + operand, defines);
                branches.push_back({reading() && holds, holds, reading()});
                if (branches.back().outer && !holds && braces > 0)
                    scan.branchesLeftOut.push_back(line);
            } else if ((word == "elif" || word == "else") && !branches.empty()) {
                Branch& branch = branches.back();
                const bool holds = !branch.taken && (word == "else" || Condition(operand, defines));
                branch.reading = branch.outer && holds;
                branch.taken = branch.taken || holds;
                if (branch.outer && !holds && braces > 0)
                    scan.branchesLeftOut.push_back(line);
            } else if (word == "endif" && !branches.empty()) {
                branches.pop_back();
            } else if (word == "define" && reading()) {
                std::istringstream parts(operand);
                std::string name;
                std::string value;
                parts >> name >> value;
                const auto number = Constant(value);
                defines[name] = value.empty() ? 1 : number && *number ? static_cast<std::int64_t>(**number) : 1;
            } else if (word == "undef" && reading()) {
                std::istringstream parts(operand);
                std::string name;
                parts >> name;
                defines.erase(name);
            }
            continue;
        }
        if (!reading()) {
            skipLine();
            continue;
        }
        if (rest.starts_with("//") || ch == ';') {
            // A comment, or C's statement end: after an initializer's brace
            // another declaration may follow on the line.
            const bool statementEnd = ch == ';' && braces == 0 && lastMark == '}';
            if (ch == ';' && braces == 0) {
                lastName.clear();
                plainName.clear();
                bracketName.clear();
            }
            if (statementEnd)
                ++at;
            else
                skipLine();
            lastMark = ';';
            continue;
        }
        if (rest.starts_with("/*")) {
            const std::size_t found = text.find("*/", at + 2);
            const std::size_t stop = found == std::string_view::npos ? text.size() : found + 2;
            line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                text.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
            at = stop;
            continue;
        }
        if (ch == '"') {
            ++at;
            SkipLiteral(text, at, '"');
            lastMark = '"';
            continue;
        }
        if (ch == '[') {
            if (bracketName.empty())
                bracketName = lastName;
            const std::size_t found = text.find(']', at);
            at = found == std::string_view::npos ? text.size() : found + 1;
            continue;
        }
        if (ch == '{') {
            if (braces > 0) {
                ++braces;
            } else if (lastMark == '=') {
                scan.tables.push_back({bracketName.empty() ? plainName : bracketName, line, {}});
                initializerTable = scan.tables.size() - 1;
                scan.c = true;
                braces = 1;
            } else {
                lastName.clear();
                plainName.clear();
                bracketName.clear();
            }
            lastMark = '{';
            ++at;
            continue;
        }
        if (ch == '}') {
            if (braces > 0 && --braces == 0) {
                initializerTable.reset();
                lastName.clear();
                plainName.clear();
                bracketName.clear();
            }
            lastMark = '}';
            ++at;
            continue;
        }
        if (rest.size() > 2 && rest[1] == '\'' && std::string_view("BbHhDdOo").find(ch) != std::string_view::npos) {
            // B'0101', H'7E', D'126', O'176': the MPASM forms.
            const int radix = (ch == 'B' || ch == 'b') ? 2
                : (ch == 'H' || ch == 'h')             ? 16
                : (ch == 'D' || ch == 'd')             ? 10
                                                       : 8;
            const std::size_t close = rest.find('\'', 2);
            const std::string_view digits = rest.substr(2, close == std::string_view::npos ? 0 : close - 2);
            if (close != std::string_view::npos && AllDigits(digits, radix))
                put(ValueOf(digits, radix), rest.substr(0, close + 1));
            at += close == std::string_view::npos ? 2 : close + 1;
            firstWord = false;
            lastMark = '0';
            continue;
        }
        if (ch == '\'') {
            ++at;
            const std::size_t from = at - 1;
            const unsigned value = SkipLiteral(text, at, '\'');
            // A character literal is a number where a table's data is: 'F'.
            if (inData())
                put(value, text.substr(from, at - from));
            firstWord = false;
            lastMark = '0';
            continue;
        }
        if (IsNameStart(ch) || (ch == '.' && rest.size() > 1 && IsNameStart(rest[1]))) {
            std::size_t end = 1;
            while (end < rest.size() && IsNamePart(rest[end]))
                ++end;
            const std::string_view name = rest.substr(0, end);
            at += end;
            // Arduino's binary.h names its binary constants B0 … B11111111.
            if (braces > 0 && name.size() > 1 && name.size() <= 9 && name.front() == 'B'
                && AllDigits(name.substr(1), 2)) {
                put(ValueOf(name.substr(1), 2), name);
                lastMark = '0';
                continue;
            }
            lastName = std::string(name);
            if (!IsAttribute(name))
                plainName = lastName;
            lastMark = 'a';
            if (braces > 0 || !firstWord)
                continue;
            // An assembler line's first word: a label (with its colon, or
            // standing in column 1 before another word), or the instruction.
            const std::size_t next = text.find_first_not_of(" \t", at);
            const bool colon = next != std::string_view::npos && text[next] == ':';
            const bool more = next != std::string_view::npos && next > at && text[next] != '\n' && text[next] != '\r'
                && text[next] != ';' && IsNameStart(text[next]);
            if (colon || (column0 && more && !IsDataDirective(name) && !IsDirective(name))) {
                label = std::string(name);
                labelTable.reset();
                at = colon ? next + 1 : at;
                continue;
            }
            firstWord = false;
            instruction = std::string(name);
            dataLine = IsDataDirective(name);
            // "ORG 0x100", "table EQU 5": a directive's operands.
            const bool directiveNext = next != std::string_view::npos
                && IsDirective(
                    text.substr(next, std::min<std::size_t>(text.find_first_of(" \t\r\n", next), text.size()) - next));
            if (IsDirective(name) || directiveNext)
                skipLine();
            continue;
        }
        const bool negative = ch == '-' && rest.size() > 1 && (IsDigit(rest[1]) || rest[1] == '$');
        if (negative || IsDigit(ch) || (ch == '$' && rest.size() > 1 && DigitValue(rest[1]) < 16)
            || (ch == '.' && rest.size() > 1 && IsDigit(rest[1]))) {
            std::size_t end = 1;
            while (end < rest.size() && (IsNamePart(rest[end]) || (end == 1 && negative && rest[end] == '$')))
                ++end;
            // "5x7", "8u" and the like are no constants of a table; in C,
            // where a constant may end in u and l, and a leading 0 is octal.
            const std::string_view token = rest.substr(0, end);
            std::string_view digits = negative ? token.substr(1) : token;
            // Trimmed by hand: find_last_not_of compared each byte with
            // each suffix letter in calls of its own, a fifth of a table's
            // scan (convertbench's "--from table").
            const auto suffix = [](char last) { return last == 'u' || last == 'U' || last == 'l' || last == 'L'; };
            while (braces > 0 && !digits.empty() && suffix(digits.back()))
                digits.remove_suffix(1);
            const bool octal = braces > 0 && digits.size() > 1 && digits.front() == '0' && AllDigits(digits, 8);
            const auto value = octal ? std::optional(ValueOf(digits.substr(1), 8)) : Constant(digits);
            if (value) {
                if (negative)
                    refuse(token);
                else
                    put(*value, token);
            }
            at += end;
            firstWord = false;
            lastMark = '0';
            continue;
        }
        if (ch == '=' || ch == ',' || ch == '(' || ch == ')')
            lastMark = ch;
        firstWord = false;
        ++at;
    }
}

// The scan's tables as the text's: where it has none, every number it holds.
TableScan Finished(ScanFound&& found)
{
    TableScan& scan = found.scan;
    NumberList& others = found.others;
    std::vector<WideNumber>& refusedInTables = found.refusedInTables;
    if (scan.tables.empty() || std::all_of(scan.tables.begin(), scan.tables.end(), [](const FoundTable& table) {
            return table.numbers.empty();
        })) {
        // No data of a table: every number is, as in a bare list.
        scan.tables = {{"", others.empty() ? 0 : others.front().line, std::move(others)}};
        scan.refused = std::move(found.refusedElsewhere);
        scan.wide = std::move(found.othersWide);
        scan.branchesLeftOut.clear();
        return std::move(scan);
    }
    // The empty tables go; the wide numbers keep pointing at theirs.
    std::vector<std::size_t> place(scan.tables.size());
    std::size_t kept = 0;
    for (std::size_t k = 0; k < scan.tables.size(); ++k)
        place[k] = scan.tables[k].numbers.empty() ? kept : kept++;
    for (WideNumber& number : scan.wide)
        number.table = place[number.table];
    for (WideNumber& number : refusedInTables)
        number.table = scan.tables[number.table].numbers.empty() ? WideNumber::NoTable : place[number.table];
    std::erase_if(scan.tables, [](const FoundTable& table) { return table.numbers.empty(); });
    scan.refused = std::move(refusedInTables);
    scan.passedOver = others.size();
    scan.firstPassedOver = std::move(found.firstOther);
    return std::move(scan);
}

// What a scan reads next depends on: its place, where the table it goes
// on with is the last found, and that table's name. While an initializer
// is open, the last mark and the names are not read before its closing
// brace sets them again, nor is the name of its table, which is the last:
// places that differ in them alone read on alike.
struct ScanJoin {
    ScanPlace place;
    std::optional<std::string> lastTable;

    friend bool operator==(const ScanJoin&, const ScanJoin&) = default;
};

ScanJoin JoinOf(const ScanPlace& place, const std::vector<FoundTable>& tables)
{
    ScanJoin join{place, tables.empty() ? std::nullopt : std::optional(tables.back().name)};
    const auto last = [&tables](std::optional<std::size_t> table) {
        return table && *table + 1 == tables.size() ? std::optional<std::size_t>(0) : std::nullopt;
    };
    join.place.labelTable = last(place.labelTable);
    join.place.initializerTable = last(place.initializerTable);
    if (place.braces > 0) {
        join.lastTable = std::string();
        join.place.lastMark = 0;
        join.place.lastName.clear();
        join.place.plainName.clear();
        join.place.bracketName.clear();
    }
    return join;
}

// A scan that goes on from join at another place and line, up to until:
// the table it goes on with stands first in its own, in for the one found
// before.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void StartFrom(const ScanJoin& join, std::size_t at, std::size_t until, int line, ScanPlace& place, ScanFound& found)
{
    place = join.place;
    place.at = at;
    place.line = line;
    if (!join.lastTable)
        return;
    found.scan.tables.push_back({*join.lastTable, line, {}});
    // Room for as many numbers as the piece can hold, a digit and a comma
    // each, made at once: grown by doubling, each thread's lists left
    // memory behind them as large as the numbers (convertbench's "--from
    // table"). Room never written to is never given memory.
    constexpr std::size_t ShortestNumber = 2;
    found.scan.tables.back().numbers.Reserve((until - at) / ShortestNumber);
}

// What a scan begun by StartFrom found, put after what was found before
// it, and its place where it ended.
void PutAfter(ScanPlace&& place, ScanFound&& piece, ScanPlace& placeBefore, ScanFound& before)
{
    std::vector<FoundTable>& tables = before.scan.tables;
    std::vector<FoundTable>& own = piece.scan.tables;
    const bool goesOn = !tables.empty() && !own.empty();
    const std::size_t base = tables.size() - (goesOn ? 1 : 0);
    for (std::size_t k = 0; k < own.size(); ++k) {
        if (k == 0 && goesOn)
            tables.back().numbers.Append(own.front().numbers);
        else
            tables.push_back(std::move(own[k]));
    }
    const auto moved = [base](std::vector<WideNumber>& into, std::vector<WideNumber>& numbers) {
        for (WideNumber& number : numbers) {
            number.table += base;
            into.push_back(std::move(number));
        }
    };
    moved(before.scan.wide, piece.scan.wide);
    moved(before.refusedInTables, piece.refusedInTables);
    before.scan.branchesLeftOut.insert(
        before.scan.branchesLeftOut.end(), piece.scan.branchesLeftOut.begin(), piece.scan.branchesLeftOut.end());
    before.scan.c = before.scan.c || piece.scan.c;
    before.others.Append(piece.others);
    if (!before.firstOther)
        before.firstOther = std::move(piece.firstOther);
    before.othersWide.insert(before.othersWide.end(), std::make_move_iterator(piece.othersWide.begin()),
        std::make_move_iterator(piece.othersWide.end()));
    before.refusedElsewhere.insert(before.refusedElsewhere.end(),
        std::make_move_iterator(piece.refusedElsewhere.begin()), std::make_move_iterator(piece.refusedElsewhere.end()));
    if (place.labelTable)
        *place.labelTable += base;
    if (place.initializerTable)
        *place.initializerTable += base;
    placeBefore = std::move(place);
}

} // namespace

TableScan ScanTable(std::string_view text)
{
    // Pieces a thread's start pays for (convertbench's "--from table").
    constexpr std::size_t LeastPiece = std::size_t{256} << 10;
    return ScanTable(text, std::min(ParallelParts(), text.size() / LeastPiece));
}

TableScan ScanTable(std::string_view text, std::size_t pieces)
{
    ScanPlace place;
    ScanFound found;
    // A piece goes on as if from where a short lead ended: where the scan
    // before it ends at its start in the same state, what it found holds;
    // where not, the piece is read again from there. Most of a table's
    // text lies in one initializer, where the state at each line's start
    // is the same.
    constexpr std::size_t LeadBytes = std::size_t{64} << 10;
    const auto lineStartAfter = [text](std::size_t at) {
        const std::size_t end = text.find('\n', at);
        return end == std::string_view::npos ? text.size() : end + 1;
    };
    const std::size_t lead = pieces < 2 ? text.size() : lineStartAfter(LeadBytes);
    ScanTo(text, lead, place, found);
    if (lead == text.size())
        return Finished(std::move(found));
    std::vector<std::size_t> starts{lead};
    for (std::size_t k = 1; k < pieces; ++k)
        starts.push_back(std::max(starts.back(), lineStartAfter(lead + (text.size() - lead) * k / pieces)));
    starts.push_back(text.size());
    // The lines before each piece, counted on the threads.
    std::vector<int> lines(pieces + 1, place.line);
    InParallel(pieces, [&](std::size_t k) {
        lines[k + 1] = static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(starts[k]),
            text.begin() + static_cast<std::ptrdiff_t>(starts[k + 1]), '\n'));
    });
    std::partial_sum(lines.begin(), lines.end(), lines.begin());
    const ScanJoin guess = JoinOf(place, found.scan.tables);
    struct Piece {
        ScanPlace place;
        ScanFound found;
        ScanJoin from;
    };
    std::vector<Piece> read(pieces);
    InParallel(pieces, [&](std::size_t k) {
        Piece& piece = read[k];
        StartFrom(guess, starts[k], starts[k + 1], lines[k], piece.place, piece.found);
        piece.from = JoinOf(piece.place, piece.found.scan.tables);
        ScanTo(text, starts[k + 1], piece.place, piece.found);
    });
    // The table the pieces go on with is given room for all their numbers
    // at once.
    if (!found.scan.tables.empty()) {
        std::size_t more = found.scan.tables.back().numbers.size();
        for (const Piece& piece : read)
            more += piece.found.scan.tables.empty() ? 0 : piece.found.scan.tables.front().numbers.size();
        found.scan.tables.back().numbers.Reserve(more);
    }
    for (std::size_t k = 0; k < pieces; ++k) {
        if (JoinOf(place, found.scan.tables) == read[k].from)
            PutAfter(std::move(read[k].place), std::move(read[k].found), place, found);
        else
            ScanTo(text, starts[k + 1], place, found);
        read[k] = {};
    }
    return Finished(std::move(found));
}

const FoundTable* ChosenTable(const TableScan& scan, std::string_view name)
{
    const FoundTable* chosen = nullptr;
    for (const FoundTable& table : scan.tables) {
        if (!name.empty() ? table.name == name : chosen == nullptr || table.numbers.size() > chosen->numbers.size())
            chosen = &table;
        if (!name.empty() && chosen != nullptr)
            break;
    }
    return chosen;
}

std::vector<TableNumber> TableNumbers(std::string_view text)
{
    const TableScan scan = ScanTable(text);
    const FoundTable* chosen = ChosenTable(scan);
    return chosen != nullptr ? std::vector<TableNumber>(chosen->numbers.begin(), chosen->numbers.end())
                             : std::vector<TableNumber>{};
}

} // namespace glyph
