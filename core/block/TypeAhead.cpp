/*
 * Finds the character a typed name leads to, by ranking how well each name matches and taking the
 * best. The whole typed text is searched for first, from the start of the list; only when that
 * finds nothing and the text is one letter repeated is the single letter searched for, from after
 * the current character. Letters are folded by code point, so one of several UTF-8 bytes counts as
 * one.
 */
#include "block/TypeAhead.h"

#include "support/Utf8.h"

#include <algorithm>
#include <vector>

namespace glyph {
namespace {

char32_t SmallLetter(char32_t code)
{
    // Both runs have their small letters 0x20 further on: Á, U+00C1, gives U+00E1. U+00D7 is the
    // multiplication sign, which has no small form.
    if ((code >= U'A' && code <= U'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7))
        return code + 0x20;
    // Latin Extended-A pairs its letters capital first, in two runs whose
    // capitals stand at even and at odd codes.
    const bool evenCapital
        = (code >= 0x100 && code <= 0x12F) || (code >= 0x132 && code <= 0x137) || (code >= 0x14A && code <= 0x177);
    const bool oddCapital = (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
    // Ő, U+0150, is even and gives U+0151; Ž, U+017D, is odd and gives U+017E.
    if ((evenCapital && code % 2 == 0) || (oddCapital && code % 2 == 1))
        return code + 1;
    // Ÿ has its small form back in Latin-1.
    return code == 0x178 ? 0xFF : code;
}

std::vector<char32_t> CodePoints(std::string_view text)
{
    std::vector<char32_t> points;
    // NextCodePoint moves at on, so the loop has no step of its own.
    for (std::size_t at = 0; at < text.size();)
        points.push_back(NextCodePoint(text, at));
    return points;
}

} // namespace

std::string SmallCase(std::string_view text)
{
    std::string small;
    for (const char32_t code : CodePoints(text)) {
        if (code == BadCodePoint)
            continue;
        AppendUtf8(small, SmallLetter(code));
    }
    return small;
}

int TypeAheadChoice(
    int count, const std::function<std::optional<std::string_view>(int)>& nameOf, std::string_view typed, int current)
{
    if (typed.empty() || count <= 0)
        return -1;
    const std::string smallTyped = SmallCase(typed);
    // The four kinds of match, best first; the first character of the best
    // kind there is wins.
    const auto kindOf = [&](std::string_view wanted, const std::string& smallWanted, int k) {
        const auto name = nameOf(k);
        // Kind 4 is no match: best starts from 4 and takes only what is lower.
        if (!name)
            return 4;
        if (*name == wanted)
            return 0;
        if (name->starts_with(wanted))
            return 1;
        const std::string small = SmallCase(*name);
        if (small == smallWanted)
            return 2;
        return small.starts_with(smallWanted) ? 3 : 4;
    };
    const auto best = [&](std::string_view wanted, const std::string& smallWanted, int after) {
        int chosen = -1;
        int chosenKind = 4;
        for (int step = 1; step <= count; ++step) {
            // Visits each place once and after itself last: after 2 of 5 come 3, 4, 0, 1, 2.
            const int k = (after + step) % count;
            const int kind = kindOf(wanted, smallWanted, k);
            if (kind < chosenKind) {
                chosen = k;
                chosenKind = kind;
            }
        }
        return chosen;
    };
    // Starting after the last place begins at place 0, whatever current is.
    const int found = best(typed, smallTyped, count - 1);
    const std::vector<char32_t> letters = CodePoints(typed);
    const bool oneLetterAgain = letters.size() > 1
        && std::all_of(letters.begin(), letters.end(), [&letters](char32_t letter) { return letter == letters[0]; });
    // The whole text goes first, so that a character really named "OO" can be reached.
    if (!oneLetterAgain || found >= 0)
        return found;
    // The same letter again: the next of its characters after current.
    std::string letter;
    AppendUtf8(letter, letters[0]);
    return best(letter, SmallCase(letter), current < 0 ? count - 1 : current);
}

} // namespace glyph
