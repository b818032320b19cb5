#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The lines of text read one character at a time: CR LF, a lone CR and a
// lone LF each end a line, and nothing after the last break is no line.
inline std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string current;
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(current);
            current.clear();
            open = false;
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current += ch;
            open = true;
        }
    }
    if (open)
        lines.push_back(current);
    return lines;
}

inline bool Contains(std::string_view line, std::string_view needle)
{
    return line.find(needle) != std::string_view::npos;
}

// The nearest line below before holding needle, or -1. Worked in 64 bits so
// that the ends of int need no care.
inline int FindBefore(const std::vector<std::string>& lines, std::string_view needle, int before)
{
    const std::int64_t last = std::min<std::int64_t>(before, static_cast<std::int64_t>(lines.size())) - 1;
    for (std::int64_t index = last; index >= 0; --index) {
        if (Contains(lines[static_cast<std::size_t>(index)], needle))
            return static_cast<int>(index);
    }
    return -1;
}

inline int FindAfter(const std::vector<std::string>& lines, std::string_view needle, int after)
{
    const std::int64_t first = std::max<std::int64_t>(std::int64_t{after} + 1, 0);
    for (std::int64_t index = first; index < static_cast<std::int64_t>(lines.size()); ++index) {
        if (Contains(lines[static_cast<std::size_t>(index)], needle))
            return static_cast<int>(index);
    }
    return -1;
}

} // namespace fuzz
