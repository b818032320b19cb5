#include "formats/CodePage.h"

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

std::optional<char32_t> CodeInPage(char32_t character, CodePage page)
{
    if (page == CodePage::Unicode)
        return character;
    static std::mutex made;
    static std::map<CodePage, PageTable> tables;
    const std::lock_guard lock(made);
    auto found = tables.find(page);
    if (found == tables.end())
        found = tables.emplace(page, Decoded(NameOf(page).iconvName)).first;
    const auto at = found->second.find(character);
    return at == found->second.end() ? std::nullopt : std::optional<char32_t>(at->second);
}

} // namespace glyph
