#include "support/Hungarian.h"

#include "support/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace glyph {
namespace {

constexpr std::string_view OpeningQuotes[] = {"„", "\"", "'", "»", "«", "(", "["};

bool IsVowel(char32_t letter)
{
    constexpr std::u32string_view vowels = U"aáeéiíoóöőuúüűAÁEÉIÍOÓÖŐUÚÜŰ";
    return vowels.find(letter) != std::u32string_view::npos;
}

// Letters and digraphs whose names start with a vowel: ef, el, em, en, er,
// es, iksz, ipszilon, elipszilon, eny, esz.
bool NameStartsWithVowel(std::string_view letter)
{
    std::string lower(letter);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    constexpr std::array<std::string_view, 11> named = {"f", "l", "m", "n", "r", "s", "x", "y", "ly", "ny", "sz"};
    return std::find(named.begin(), named.end(), lower) != named.end();
}

// A number read aloud starts with a vowel when it is read "egy" (1),
// "ezer" (1 000 to 1 999), "egymillió" and so on, or "öt…" (5, 50, 500 …).
bool NumberStartsWithVowel(std::string_view digits)
{
    if (digits.front() == '5')
        return true;
    if (digits.front() != '1')
        return false;
    // 1, 1 000 … 1 999, 1 000 000 … 1 999 999: a leading one in the first
    // place of a group of three is read "egy" or "ezer".
    return digits.size() % 3 == 1;
}

} // namespace

std::string_view Article(std::string_view word)
{
    for (bool quoted = true; quoted && !word.empty();) {
        quoted = false;
        for (const std::string_view quote : OpeningQuotes) {
            if (word.starts_with(quote)) {
                word.remove_prefix(quote.size());
                quoted = true;
            }
        }
    }
    if (word.empty())
        return "a";
    // The word up to a closing quote, a space or a full stop.
    std::size_t end = word.find_first_of(" .,:;\"')]");
    for (const std::string_view closing : {"”", "»", "«"})
        end = std::min(end, word.find(closing));
    const std::string_view whole = word.substr(0, end);
    if (std::isdigit(static_cast<unsigned char>(word.front())) != 0) {
        const std::size_t digitsEnd = word.find_first_not_of("0123456789");
        return NumberStartsWithVowel(word.substr(0, digitsEnd)) ? "az" : "a";
    }
    std::size_t at = 0;
    const char32_t first = NextCodePoint(word, at);
    // A letter before a capital, as in xOffset, is read by its name, and
    // so is each letter of a word without a vowel (lvgl, gfx).
    const bool vowelless = std::none_of(whole.begin(), whole.end(), [](char ch) {
        return std::string_view("aeiouAEIOU").find(ch) != std::string_view::npos
            || static_cast<unsigned char>(ch) >= 0x80;
    });
    const bool spelt = whole.size() > 1
        && ((std::isupper(static_cast<unsigned char>(whole[1])) != 0
                && std::islower(static_cast<unsigned char>(whole[0])) != 0)
            || vowelless);
    if (IsVowel(first) || NameStartsWithVowel(spelt ? whole.substr(0, 1) : whole))
        return "az";
    return "a";
}

std::string_view SentenceArticle(std::string_view word)
{
    return Article(word) == "az" ? "Az" : "A";
}

} // namespace glyph
