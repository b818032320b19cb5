#include "formats/CodePage.h"

#include <algorithm>

#include <array>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <map>
#include <mutex>

namespace glyph {
namespace {

struct PageName {
    CodePage page;
    std::string_view id;
    std::string_view label;
    // The name glibc's iconv knows it by.
    const char* iconvName;
};

constexpr std::array<PageName, 6> Pages{{
    {CodePage::Unicode, "unicode", "Unicode (kódlap nélkül)", nullptr},
    {CodePage::Latin1, "latin1", "ISO 8859-1 (nyugat-európai)", "ISO-8859-1"},
    {CodePage::Latin2, "latin2", "ISO 8859-2 (közép-európai)", "ISO-8859-2"},
    {CodePage::Cp437, "cp437", "CP437 (IBM PC, HD44780-szerű ROM-ok)", "CP437"},
    {CodePage::Cp852, "cp852", "CP852 (DOS, közép-európai)", "CP852"},
    {CodePage::Cp1250, "cp1250", "Windows-1250 (közép-európai)", "WINDOWS-1250"},
}};

// Where each character of a page stands: every one of its 256 codes
// decoded once, as the page is first asked for.
using PageTable = std::map<char32_t, char32_t>;

PageTable Decoded(const char* iconvName)
{
    PageTable table;
    const iconv_t converter = iconv_open("UTF-32LE", iconvName);
    // iconv_open's failure is the pointer of all bits set.
    if (reinterpret_cast<std::intptr_t>(converter) == -1)
        return table;
    for (unsigned code = 0; code < 256; ++code) {
        char in = static_cast<char>(code);
        std::array<char, 8> out{};
        char* from = &in;
        char* to = out.data();
        std::size_t inLeft = 1;
        std::size_t outLeft = out.size();
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        // A code the page leaves undefined does not convert.
        if (iconv(converter, &from, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 4)
            continue;
        std::uint32_t character = 0;
        std::memcpy(&character, out.data(), sizeof character);
        table.emplace(static_cast<char32_t>(character), static_cast<char32_t>(code));
    }
    iconv_close(converter);
    return table;
}

// CP437's control codes are drawn as pictures on the screens and ROMs that
// use it (☺ at 0x01, ⌂ at 0x7F), which iconv reads as the controls.
void PutCp437Pictures(PageTable& table)
{
    constexpr std::array<char32_t, 31> pictures{0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB,
        0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
        0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    for (std::size_t k = 0; k < pictures.size(); ++k)
        table.emplace(pictures[k], static_cast<char32_t>(k + 1));
    table.emplace(0x2302, 0x7F);
}

const PageName& NameOf(CodePage page)
{
    for (const PageName& name : Pages) {
        if (name.page == page)
            return name;
    }
    return Pages.front();
}

} // namespace

const std::vector<CodePageName>& CodePages()
{
    static const std::vector<CodePageName> pages = [] {
        std::vector<CodePageName> made;
        made.reserve(Pages.size());
        for (const PageName& name : Pages)
            made.push_back({name.page, name.id, name.label});
        return made;
    }();
    return pages;
}

std::optional<CodePage> CodePageOf(std::string_view id)
{
    for (const PageName& name : Pages) {
        if (name.id == id)
            return name.page;
    }
    return std::nullopt;
}

std::string_view CodePageId(CodePage page)
{
    return NameOf(page).id;
}

bool CodePageAvailable(CodePage page)
{
    // Every page holds the letter A: an empty table is a page iconv lacks.
    return CodeInPage(U'A', page).has_value();
}

namespace {

// Each page's table, decoded once.
const PageTable& TableOf(CodePage page)
{
    static std::mutex made;
    static std::map<CodePage, PageTable> tables;
    const std::lock_guard lock(made);
    auto found = tables.find(page);
    if (found == tables.end()) {
        PageTable table = Decoded(NameOf(page).iconvName);
        if (page == CodePage::Cp437 && !table.empty())
            PutCp437Pictures(table);
        found = tables.emplace(page, std::move(table)).first;
    }
    return found->second;
}

} // namespace

std::optional<char32_t> CodeInPage(char32_t character, CodePage page)
{
    if (page == CodePage::Unicode)
        return character;
    const PageTable& table = TableOf(page);
    const auto at = table.find(character);
    return at == table.end() ? std::nullopt : std::optional<char32_t>(at->second);
}

std::optional<char32_t> CharacterInPage(char32_t code, CodePage page)
{
    if (page == CodePage::Unicode)
        return code;
    const PageTable& table = TableOf(page);
    const auto at
        = std::find_if(table.begin(), table.end(), [code](const auto& entry) { return entry.second == code; });
    return at == table.end() ? std::nullopt : std::optional<char32_t>(at->first);
}

} // namespace glyph
