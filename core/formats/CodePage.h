#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace glyph {

// The 8-bit character sets a firmware prints in, each character at its code
// there: a display driver's font holds Á and Ő where the page puts them.
enum class CodePage { Unicode, Latin1, Latin2, Cp437, Cp852, Cp1250 };

struct CodePageName {
    CodePage page;
    // The command line's name for it.
    std::string_view id;
    // What the dialog shows.
    std::string_view label;
};

// Every page, Unicode (no page: the code is the character's own) first.
const std::vector<CodePageName>& CodePages();
std::optional<CodePage> CodePageOf(std::string_view id);
std::string_view CodePageId(CodePage page);

// The system's iconv converts the page: without it every character would
// be told to have no place there.
bool CodePageAvailable(CodePage page);

// The character's code in page, as the system's iconv converts it; nothing
// where the page lacks it. In Unicode every character is its own code.
std::optional<char32_t> CodeInPage(char32_t character, CodePage page);

// The character at code in page: what a font of that page holds there.
std::optional<char32_t> CharacterInPage(char32_t code, CodePage page);

} // namespace glyph
