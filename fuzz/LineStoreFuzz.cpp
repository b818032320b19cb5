// Fuzzes the chunked line store behind the output box: a run of edits, each
// followed by a comparison of every line and both searches with a plain
// list of lines edited alike.
//
// Input layout, repeated until the input ends:
//   byte            first line of the edit (modulo the count + 1)
//   byte            lines removed (modulo 8)
//   byte            lines added (modulo 4)
//   for each line   a length byte and a filler byte: a short line of the
//                   next bytes, or, with the top bit set, that many times
//                   500 copies of the filler, so that lines cross chunks
//   byte            needle length (modulo 6), and the needle

#include "FuzzSupport.h"

#include "text/LineStore.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

int ReferenceFindBefore(const std::vector<std::string>& lines, std::string_view needle, int before)
{
    if (needle.find('\n') != std::string_view::npos)
        return -1;
    for (std::int64_t index = std::min<std::int64_t>(before, static_cast<std::int64_t>(lines.size())) - 1; index >= 0;
         --index) {
        if (lines[static_cast<std::size_t>(index)].find(needle) != std::string::npos)
            return static_cast<int>(index);
    }
    return -1;
}

int ReferenceFindAfter(const std::vector<std::string>& lines, std::string_view needle, int after)
{
    if (needle.find('\n') != std::string_view::npos)
        return -1;
    for (std::int64_t index = std::max<std::int64_t>(std::int64_t{after} + 1, 0);
         index < static_cast<std::int64_t>(lines.size()); ++index) {
        if (lines[static_cast<std::size_t>(index)].find(needle) != std::string::npos)
            return static_cast<int>(index);
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    glyph::LineStore store;
    std::vector<std::string> lines{""};
    for (int edit = 0; !input.Empty() && edit < 64; ++edit) {
        const int count = static_cast<int>(lines.size());
        const int first = input.Byte() % (count + 1);
        const int removed = std::min(input.Byte() % 8, count - first);
        std::vector<std::string> added(input.Byte() % 4);
        for (std::string& line : added) {
            const std::uint8_t length = input.Byte();
            const std::uint8_t filler = input.Byte();
            if ((length & 0x80) != 0)
                line.assign(
                    static_cast<std::size_t>(length & 0x7F) * 500, static_cast<char>(filler == '\n' ? 'n' : filler));
            else
                line = std::string(input.Bytes(length % 24));
            // A line holds no break: the store is never given one.
            for (char& ch : line)
                ch = ch == '\n' ? ' ' : ch;
        }
        store.Replace(first, removed, added);
        lines.erase(lines.begin() + first, lines.begin() + first + removed);
        lines.insert(lines.begin() + first, added.begin(), added.end());

        FUZZ_CHECK(store.Count() == static_cast<int>(lines.size()),
            std::to_string(store.Count()) + " lines, expected " + std::to_string(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i)
            FUZZ_CHECK(store.Line(static_cast<int>(i)) == lines[i],
                "line " + std::to_string(i) + " after edit " + std::to_string(edit));
        const std::string_view needle = input.Field(6);
        const int storeCount = store.Count();
        for (const int from : {INT_MIN, -1, 0, storeCount / 2, storeCount - 1, storeCount, storeCount + 1, INT_MAX}) {
            FUZZ_CHECK(store.FindBefore(needle, from) == ReferenceFindBefore(lines, needle, from),
                "FindBefore " + fuzz::Hex(needle) + " from " + std::to_string(from));
            FUZZ_CHECK(store.FindAfter(needle, from) == ReferenceFindAfter(lines, needle, from),
                "FindAfter " + fuzz::Hex(needle) + " from " + std::to_string(from));
        }
    }
    return 0;
}
