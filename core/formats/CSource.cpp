#include "formats/CSource.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace glyph {
namespace {

// ASCII's, as IsDigit: the same in every locale, and without a call into
// the C library for every byte (convertbench's "--from table").
bool IsSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

bool IsNameStart(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

bool IsNamePart(char ch)
{
    return IsNameStart(ch) || IsDigit(ch);
}

// A C number from at on: 0x7E, 0b0101, 0176, 126, with any u and l after.
std::int64_t NumberAt(std::string_view source, std::size_t& at)
{
    int radix = 10;
    if (source[at] == '0' && at + 1 < source.size() && (source[at + 1] == 'x' || source[at + 1] == 'X')) {
        radix = 16;
        at += 2;
    } else if (source[at] == '0' && at + 1 < source.size() && (source[at + 1] == 'b' || source[at + 1] == 'B')) {
        radix = 2;
        at += 2;
    } else if (source[at] == '0') {
        radix = 8;
    }
    std::int64_t value = 0;
    while (at < source.size() && DigitValue(source[at]) < radix) {
        if (value < (std::int64_t{1} << 40))
            value = value * radix + DigitValue(source[at]);
        ++at;
    }
    while (at < source.size() && IsNamePart(source[at]))
        ++at;
    return value;
}

} // namespace

unsigned LiteralCharacter(std::string_view source, std::size_t& at)
{
    if (source[at] != '\\')
        return static_cast<unsigned char>(source[at++]);
    ++at;
    if (at >= source.size())
        return '\\';
    const char ch = source[at];
    if (ch >= '0' && ch <= '7') {
        unsigned value = 0;
        for (int k = 0; k < 3 && at < source.size() && source[at] >= '0' && source[at] <= '7'; ++k)
            value = value * 8 + static_cast<unsigned>(source[at++] - '0');
        return value & 0xFF;
    }
    ++at;
    if (ch == 'x') {
        unsigned value = 0;
        while (at < source.size() && DigitValue(source[at]) < 16)
            value = value * 16 + static_cast<unsigned>(DigitValue(source[at++]));
        return value & 0xFF;
    }
    switch (ch) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'v':
        return '\v';
    default:
        return static_cast<unsigned char>(ch);
    }
}

int DigitValue(char ch)
{
    // Asked of every digit of a table, twice: the C library's tests, a
    // call each, were a tenth of a table's reading (convertbench's
    // "--from table").
    if (IsDigit(ch))
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return 99;
}

bool IsAttribute(std::string_view name)
{
    return name.starts_with("__") || std::all_of(name.begin(), name.end(), [](char ch) {
        return std::isupper(static_cast<unsigned char>(ch)) != 0 || std::isdigit(static_cast<unsigned char>(ch)) != 0
            || ch == '_';
    });
}

namespace {

// While a group is passed over, only what may end a line, start a comment,
// a literal or a preprocessor line, or be a brace is looked at; every other
// byte is passed, where reading names and numbers was most of the passing
// (convertbench's "--from table").
constexpr std::array<bool, 256> MayMatter = [] {
    std::array<bool, 256> matters{};
    for (const char ch : std::string_view("\n#/\"'{}"))
        matters[static_cast<unsigned char>(ch)] = true;
    return matters;
}();

// The tokens of source, each handed to take, which answers how many of
// the groups open at it are to be passed over: their tokens are then read
// but not made, up to the brace that closes the outermost of them, which
// is handed on again. Read alike either way, so that what is passed over
// ends exactly where the tokens would have.
template <typename Take> void ReadCTokens(std::string_view source, Take&& take)
{
    // Whether a minus here may be a number's sign: where no value stands
    // before it, at the start and after a mark other than a closing one.
    bool signMayStart = true;
    int passing = 0;
    const auto put = [&](CToken&& token) {
        signMayStart = token.kind == CToken::Kind::Mark && token.text != ")" && token.text != "]";
        passing = take(std::move(token));
    };
    int line = 0;
    bool lineStart = true;
    std::size_t at = 0;
    while (at < source.size()) {
        const char ch = source[at];
        if (passing > 0 && !MayMatter[static_cast<unsigned char>(ch)]) {
            const std::size_t from = at;
            while (at < source.size() && !MayMatter[static_cast<unsigned char>(source[at])])
                ++at;
            // Only blanks keep a line at its start, where "#" opens a
            // preprocessor line.
            lineStart = lineStart
                && std::all_of(source.begin() + static_cast<std::ptrdiff_t>(from),
                    source.begin() + static_cast<std::ptrdiff_t>(at), IsSpace);
            continue;
        }
        if (ch == '\n') {
            ++line;
            ++at;
            lineStart = true;
            continue;
        }
        if (IsSpace(ch)) {
            ++at;
            continue;
        }
        const bool first = lineStart;
        lineStart = false;
        const std::string_view rest = source.substr(at);
        if (rest.starts_with("//")) {
            at = std::min(source.find('\n', at), source.size());
        } else if (first && ch == '#') {
            // A preprocessor line goes on past a backslash at its end.
            while (at < source.size() && source[at] != '\n') {
                if (source[at] == '\\' && at + 1 < source.size() && source[at + 1] == '\n') {
                    ++line;
                    ++at;
                }
                ++at;
            }
        } else if (rest.starts_with("/*")) {
            const std::size_t end = source.find("*/", at + 2);
            const std::size_t stop = end == std::string_view::npos ? source.size() : end + 2;
            for (; at < stop; ++at)
                line += source[at] == '\n' ? 1 : 0;
        } else if (ch == '"') {
            CToken token{CToken::Kind::String, 0, {}, line};
            ++at;
            while (at < source.size() && source[at] != '"' && source[at] != '\n') {
                const auto character = static_cast<char>(LiteralCharacter(source, at));
                if (passing == 0)
                    token.text += character;
            }
            at += at < source.size() && source[at] == '"' ? 1 : 0;
            if (passing == 0)
                put(std::move(token));
        } else if (ch == '\'') {
            ++at;
            const unsigned value = at < source.size() ? LiteralCharacter(source, at) : 0;
            while (at < source.size() && source[at] != '\'' && source[at] != '\n')
                ++at;
            at += at < source.size() && source[at] == '\'' ? 1 : 0;
            if (passing == 0)
                put({CToken::Kind::Number, value, std::string(rest.substr(0, 3)), line});
        } else if (IsDigit(ch)) {
            const std::size_t start = at;
            const std::int64_t value = NumberAt(source, at);
            if (passing == 0)
                put({CToken::Kind::Number, value, std::string(source.substr(start, at - start)), line});
        } else if (IsNameStart(ch)) {
            const std::size_t start = at;
            while (at < source.size() && IsNamePart(source[at]))
                ++at;
            if (passing == 0)
                put({CToken::Kind::Name, 0, std::string(source.substr(start, at - start)), line});
        } else if (passing > 0) {
            // Only the braces count while a group is passed over; the one
            // that closes it is handed on.
            passing += ch == '{' ? 1 : ch == '}' ? -1 : 0;
            if (passing == 0)
                put({CToken::Kind::Mark, 0, "}", line});
            ++at;
        } else {
            // A minus before a number, where no value stands before it, is
            // the number's sign.
            const bool unary = signMayStart;
            std::size_t next = at + 1;
            while (next < source.size() && (source[next] == ' ' || source[next] == '\t'))
                ++next;
            if (ch == '-' && unary && next < source.size() && IsDigit(source[next])) {
                at = next;
                const std::size_t start = at;
                const std::int64_t value = NumberAt(source, at);
                put({CToken::Kind::Number, -value, "-" + std::string(source.substr(start, at - start)), line});
                continue;
            }
            put({CToken::Kind::Mark, 0, std::string(1, ch), line});
            ++at;
        }
    }
}

} // namespace

void EachCToken(std::string_view source, const std::function<void(CToken&&)>& each)
{
    ReadCTokens(source, [&each](CToken&& token) {
        each(std::move(token));
        return 0;
    });
}

std::vector<CToken> CTokens(std::string_view source)
{
    std::vector<CToken> tokens;
    EachCToken(source, [&tokens](CToken&& token) { tokens.push_back(std::move(token)); });
    return tokens;
}

std::vector<CToken> CTokensPruned(std::string_view source, const GroupKept& kept)
{
    std::vector<CToken> tokens;
    int depth = 0;
    // The outermost group being read: where its tokens start, how many it
    // has, and whether kept has told.
    std::size_t groupStart = 0;
    std::size_t inGroup = 0;
    std::optional<bool> keep;
    ReadCTokens(source, [&](CToken&& token) {
        const bool opens = token.kind == CToken::Kind::Mark && token.text == "{";
        const bool closes = token.kind == CToken::Kind::Mark && token.text == "}";
        if (depth == 0) {
            tokens.push_back(std::move(token));
            if (opens) {
                depth = 1;
                groupStart = tokens.size();
                inGroup = 0;
                keep.reset();
            }
            return 0;
        }
        depth += opens ? 1 : closes ? -1 : 0;
        // The group's closing brace stays, so that its end is where it was.
        if (depth == 0 || keep.value_or(true))
            tokens.push_back(std::move(token));
        if (depth > 0 && !keep) {
            keep = kept(tokens.back(), inGroup++);
            if (keep == false) {
                // The rest of a group turned down is passed over unmade,
                // where making its tokens was most of looking for a font
                // in a table of megabytes (convertbench's "--from table");
                // its closing brace comes next.
                tokens.resize(groupStart);
                const int passed = depth;
                depth = 1;
                return passed;
            }
        }
        return 0;
    });
    return tokens;
}

namespace {

bool IsMark(const CToken& token, std::string_view mark)
{
    return token.kind == CToken::Kind::Mark && token.text == mark;
}

// The place after the group that opens at open ("{", "[" or "("), the
// nesting followed; the end where it does not close.
std::size_t PastGroup(const std::vector<CToken>& tokens, std::size_t open)
{
    const std::string_view opening = tokens[open].text;
    const std::string_view closing = opening == "{" ? "}" : opening == "[" ? "]" : ")";
    int depth = 0;
    for (std::size_t k = open; k < tokens.size(); ++k) {
        if (IsMark(tokens[k], opening))
            ++depth;
        else if (IsMark(tokens[k], closing) && --depth == 0)
            return k + 1;
    }
    return tokens.size();
}

// What a declaration from first to its "=" calls what it declares: the
// name before its first "[", or else its last name but for attributes.
std::string DeclaredName(const std::vector<CToken>& tokens, std::size_t first, std::size_t equals)
{
    std::string name;
    std::string any;
    for (std::size_t k = first; k < equals; ++k) {
        const CToken& token = tokens[k];
        if (IsMark(token, "["))
            return name.empty() ? any : name;
        if (IsMark(token, "(")) {
            k = PastGroup(tokens, k) - 1;
            continue;
        }
        if (token.kind != CToken::Kind::Name)
            continue;
        any = token.text;
        if (!IsAttribute(token.text))
            name = token.text;
    }
    return name.empty() ? any : name;
}

} // namespace

std::vector<CInitializer> Initializers(const std::vector<CToken>& tokens, const InitializerWanted& wanted)
{
    std::vector<CInitializer> found;
    std::size_t statement = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (IsMark(tokens[k], ";") || IsMark(tokens[k], "}")) {
            statement = k + 1;
        } else if (IsMark(tokens[k], "{")) {
            const std::size_t end = PastGroup(tokens, k);
            if (k > statement && IsMark(tokens[k - 1], "=")) {
                const auto bodyBegin = tokens.begin() + static_cast<std::ptrdiff_t>(k + 1);
                const auto bodyEnd = tokens.begin() + static_cast<std::ptrdiff_t>(end > k + 1 ? end - 1 : k + 1);
                std::string name = DeclaredName(tokens, statement, k - 1);
                if (!wanted || wanted(name, std::span<const CToken>(bodyBegin, bodyEnd)))
                    found.push_back({std::move(name), std::vector<CToken>(bodyBegin, bodyEnd), tokens[statement].line});
            }
            // A function's body, or a table's: what follows starts anew.
            k = end - 1;
            statement = end;
        }
    }
    return found;
}

std::optional<CInitializer> FindInitializer(const std::vector<CToken>& tokens, std::string_view suffix)
{
    std::vector<CInitializer> named = Initializers(
        tokens, [suffix](std::string_view name, std::span<const CToken>) { return name.ends_with(suffix); });
    if (named.empty())
        return std::nullopt;
    return std::move(named.front());
}

bool MayHoldNames(std::string_view text, std::initializer_list<std::string_view> words)
{
    if (text.find("\\\n") != std::string_view::npos || text.find("\\\r\n") != std::string_view::npos)
        return true;
    return std::all_of(words.begin(), words.end(),
        [text](std::string_view word) { return text.find(word) != std::string_view::npos; });
}

std::vector<std::int64_t> NumbersOf(const std::vector<CToken>& body)
{
    std::vector<std::int64_t> numbers;
    for (const CToken& token : body) {
        if (token.kind == CToken::Kind::Number)
            numbers.push_back(token.value);
    }
    return numbers;
}

std::vector<std::vector<CToken>> GroupsOf(const std::vector<CToken>& body)
{
    std::vector<std::vector<CToken>> groups;
    for (std::size_t k = 0; k < body.size(); ++k) {
        if (!IsMark(body[k], "{"))
            continue;
        const std::size_t end = PastGroup(body, k);
        groups.emplace_back(body.begin() + static_cast<std::ptrdiff_t>(k + 1),
            body.begin() + static_cast<std::ptrdiff_t>(end > k + 1 ? end - 1 : k + 1));
        k = end - 1;
    }
    return groups;
}

std::optional<CToken> FieldOf(const std::vector<CToken>& tokens, std::string_view field)
{
    for (std::size_t k = 0; k + 3 < tokens.size(); ++k) {
        if (IsMark(tokens[k], ".") && tokens[k + 1].kind == CToken::Kind::Name && tokens[k + 1].text == field
            && IsMark(tokens[k + 2], "="))
            return tokens[k + 3];
    }
    return std::nullopt;
}

} // namespace glyph
