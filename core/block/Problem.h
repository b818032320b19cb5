#pragma once

#include "grid/GridWindow.h"

#include <cstddef>
#include <string_view>
#include <variant>

namespace glyph {

// What keeps a character, or a font, from coming out right, as data: a
// kind and what it is about. The overview marks its characters with them
// and the export checks give them; each is worded once, in ProblemText.
// A character is named by its place among those checked.
namespace problem {

// The record's code is not 36 letters "A" … "P".
struct MalformedRecord {
    std::size_t character = 0;
};
// The data lines say other than the record: a hand edit, most likely.
struct DataLinesDisagree {
    std::size_t character = 0;
};
// Rows of bits, where the data line or the target takes limit.
struct RowsTooWide {
    std::size_t character = 0;
    int bits = 0;
    int limit = 0;
};
// Lit dots outside the block's size, which no data line shows.
struct HiddenDots {
    std::size_t character = 0;
};
// Another character bears the same name.
struct NameRepeated {
    std::size_t character = 0;
};
// character has the code first had already.
struct CodeRepeated {
    std::size_t character = 0;
    std::size_t first = 0;
    char32_t code = 0;
    // The code is a code page's, not a Unicode one.
    bool paged = false;
};
// In a run of one-letter names, character does not follow before.
struct CodeGap {
    std::size_t before = 0;
    std::size_t character = 0;
};
// Larger than the target's character of limit.
struct TooLarge {
    std::size_t character = 0;
    GridWindow size;
    GridWindow limit;
    std::string_view target;
};
// A code above the highest the target keeps.
struct CodeTooHigh {
    std::size_t character = 0;
    char32_t code = 0;
    char32_t limit = 0;
    std::string_view target;
};
// A code below the lowest the target keeps.
struct CodeTooLow {
    std::size_t character = 0;
    char32_t code = 0;
    char32_t limit = 0;
    std::string_view target;
};
// More characters than the target holds at once.
struct TooManyCharacters {
    std::size_t count = 0;
    std::size_t limit = 0;
    std::string_view target;
};

// Codes from first to last the font lacks, each filled with a blank
// character in a table by code.
struct BlankCodes {
    char32_t first = 0;
    char32_t last = 0;
    // The codes are a code page's, not Unicode ones.
    bool paged = false;
};

// The code page has no place for the character, which is left out.
struct NotInCodePage {
    std::size_t character = 0;
    char32_t code = 0;
    std::string_view page;
};

// Of another size than most of the font has: a table of one size, read by
// a character's place, would slip from there on.
struct SizeDiffers {
    std::size_t character = 0;
    GridWindow size;
    GridWindow common;
};

// More bytes than the target's offsets reach.
struct DataTooLarge {
    std::size_t bytes = 0;
    std::size_t limit = 0;
    std::string_view target;
};

// A name longer than a line of the target's file holds: the character is
// named by its code there.
struct NameTooLong {
    std::size_t character = 0;
    std::size_t bytes = 0;
    std::size_t limit = 0;
    std::string_view target;
};

// A glyph of a library's font larger than the editor's grid.
struct GlyphTooLarge {
    char32_t code = 0;
    int width = 0;
    int height = 0;
};

// A value of a library's font that comes out otherwise when written again.
struct SourceDiffers {
    // The glyph's code; none for a value of the font.
    char32_t code = 0;
    bool ofFont = false;
    std::string_view field;
    int index = -1;
    long long source = 0;
    long long written = 0;
};

} // namespace problem

using Problem = std::variant<problem::MalformedRecord, problem::DataLinesDisagree, problem::RowsTooWide,
    problem::HiddenDots, problem::NameRepeated, problem::CodeRepeated, problem::CodeGap, problem::TooLarge,
    problem::CodeTooHigh, problem::CodeTooLow, problem::TooManyCharacters, problem::BlankCodes, problem::NotInCodePage,
    problem::DataTooLarge, problem::NameTooLong, problem::SizeDiffers, problem::GlyphTooLarge, problem::SourceDiffers>;

// Told, and no fault: what was asked for (codes filled blank in a table by
// code). A check passes with notices alone.
inline bool IsNotice(const Problem& problem)
{
    return std::holds_alternative<problem::BlankCodes>(problem);
}

} // namespace glyph
