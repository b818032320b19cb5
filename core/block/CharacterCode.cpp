#include "block/CharacterCode.h"

#include "support/HexDigits.h"
#include "support/Utf8.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace glyph {

std::optional<char32_t> CodeOfName(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    std::size_t at = 0;
    const char32_t single = NextCodePoint(name, at);
    if (at == name.size())
        return single == BadCodePoint ? std::nullopt : std::optional<char32_t>(single);
    const bool prefixed
        = name.starts_with("0x") || name.starts_with("0X") || name.starts_with("U+") || name.starts_with("u+");
    const std::string_view digits = prefixed ? name.substr(2) : std::string_view();
    if (digits.empty() || digits.size() > 6)
        return std::nullopt;
    // Without a string made for it, and checked as it is read: the
    // overview reads the code of every name of a font whenever names
    // change, and an export every character's (convertbench's rows).
    std::uint32_t value = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value <= LastCode ? std::optional<char32_t>(value) : std::nullopt;
}

std::string NameOfCode(char32_t code)
{
    // What would break a header line (a line break, NUL, a control that
    // assemblers stop at) or is no character at all (a lone surrogate).
    const bool unfit = code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029
        || (code >= 0xD800 && code <= 0xDFFF) || code > LastCode;
    if (unfit)
        return CodeText(code);
    std::string name;
    AppendUtf8(name, code);
    return name;
}

std::string CodeText(char32_t code)
{
    // Asked of every character a warning or a BDF glyph names
    // (convertbench's rows).
    constexpr int LeastDigits = 4;
    return "U+" + HexDigits(static_cast<unsigned>(code), LeastDigits);
}

} // namespace glyph
