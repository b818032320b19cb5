#pragma once

#include <cstddef>
#include <string_view>

namespace glyph {

// The position of the last ch in text, or npos: memrchr where the C library
// has it, FindLastByteLoop where it has not.
std::size_t FindLastByte(std::string_view text, char ch);
std::size_t FindLastByteLoop(std::string_view text, char ch);

// Where the first occurrence of needle in text at or after from begins, or
// npos: what std::string_view::find answers. Looked for by the needle's
// last byte, where find looks for its first: a record marker begins with
// the comment sign, which begins every header and comment too, and ends
// with a colon, which stands once in a block (corebench's
// IndexFiftyThousand).
std::size_t FindFirst(std::string_view text, std::string_view needle, std::size_t from = 0);

// Where the last occurrence of a non-empty needle in text begins, or npos.
// Scanned backwards for the needle's first character with FindLastByte, the
// mirror of what std::string_view::find does forwards with memchr, where
// rfind would compare at every position (corebench's
// LoadPreviousRecordFromTheEnd and LineStoreFindBefore).
std::size_t FindLast(std::string_view text, std::string_view needle);

} // namespace glyph
