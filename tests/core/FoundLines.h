#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a FindEach tells, line by line with the line above each, when the
// one told answers false once it has been told of limit lines.
using FoundLines = std::vector<std::pair<int, std::string>>;
using LineFound = std::function<bool(int line, std::string_view above)>;

inline FoundLines CollectFound(const std::function<void(const LineFound&)>& findEach, std::size_t limit)
{
    FoundLines found;
    findEach([&found, limit](int line, std::string_view above) {
        found.emplace_back(line, std::string(above));
        return found.size() < limit;
    });
    return found;
}
