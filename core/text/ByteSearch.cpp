// memrchr is a GNU extension, which glibc declares only with _GNU_SOURCE.
#if defined(__linux__) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE
#endif

#include "text/ByteSearch.h"

#include <cstring>

namespace glyph {

std::size_t FindLastByte(std::string_view text, char ch)
{
#if defined(__GLIBC__)
    const void* hit = memrchr(text.data(), ch, text.size());
    return hit == nullptr ? std::string_view::npos
                          : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
#else
    return FindLastByteLoop(text, ch);
#endif
}

std::size_t FindLastByteLoop(std::string_view text, char ch)
{
    // at stands one past the byte looked at, so the unsigned index ends at 0 without wrapping.
    for (std::size_t at = text.size(); at > 0; --at) {
        if (text[at - 1] == ch)
            return at - 1;
    }
    return std::string_view::npos;
}

std::size_t FindFirst(std::string_view text, std::string_view needle, std::size_t from)
{
    // Needles of one byte or none have nothing to compare before their last byte, and an empty one
    // would make last wrap around.
    if (needle.size() < 2 || from > text.size())
        return text.find(needle, from);
    const std::size_t last = needle.size() - 1;
    const char* const data = text.data();
    // end is where the needle's last byte would stand; starting at from + last keeps a match from
    // beginning before from.
    for (std::size_t end = from + last; end < text.size(); ++end) {
        const void* hit = std::memchr(data + end, needle.back(), text.size() - end);
        if (hit == nullptr)
            return std::string_view::npos;
        // Jumps to the hit, and the loop's ++end then steps past it. For "ab:" in "xab:" the hit
        // is 3, and the match begins at 1.
        end = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        // A marker is a few bytes: compared in place, without a call.
        std::size_t same = 0;
        while (same < last && data[end - last + same] == needle[same])
            ++same;
        if (same == last)
            return end - last;
    }
    return std::string_view::npos;
}

std::size_t FindLast(std::string_view text, std::string_view needle)
{
    if (needle.empty() || text.size() < needle.size())
        return std::string_view::npos;
    // Counts the places the needle can begin: 10 bytes and a needle of 3 leave 8.
    std::size_t starts = text.size() - needle.size() + 1;
    while (starts > 0) {
        const std::size_t at = FindLastByte(text.substr(0, starts), needle.front());
        if (at == std::string_view::npos)
            return std::string_view::npos;
        if (text.compare(at, needle.size(), needle) == 0)
            return at;
        // Shortens the range to end just before the failed hit.
        starts = at;
    }
    return std::string_view::npos;
}

} // namespace glyph
