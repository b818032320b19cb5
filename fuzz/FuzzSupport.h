#pragma once

#include "grid/DotGrid.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A broken invariant must stop the run in every build type, so this never
// compiles away the way assert() does under NDEBUG. The detail is only built
// when the check fails.
#define FUZZ_CHECK(condition, detail)                                                                                  \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            const std::string fuzzDetail = (detail);                                                                   \
            std::fprintf(                                                                                              \
                stderr, "%s:%d: invariant broken: %s\n  %s\n", __FILE__, __LINE__, #condition, fuzzDetail.c_str());    \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace fuzz {

// Hands out the fuzzer's bytes front to back. Running out is no error: an
// exhausted reader gives zeros and empty texts, so every input is usable.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size)
        : m_bytes(reinterpret_cast<const char*>(data), size)
    {
    }

    std::uint8_t Byte()
    {
        if (m_bytes.empty())
            return 0;
        const auto byte = static_cast<std::uint8_t>(m_bytes.front());
        m_bytes.remove_prefix(1);
        return byte;
    }

    std::string_view Bytes(std::size_t count)
    {
        const std::string_view taken = m_bytes.substr(0, count);
        m_bytes.remove_prefix(taken.size());
        return taken;
    }

    // A text whose length is the next byte modulo limit.
    std::string_view Field(std::size_t limit) { return Bytes(Byte() % limit); }

    std::int32_t Int32()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= static_cast<std::uint32_t>(Byte()) << shift;
        return static_cast<std::int32_t>(value);
    }

    // A window size from one byte: -126 … 126 as they are, and the two ends
    // of the byte stand for the ends of int so that overflow is reachable.
    int Extent()
    {
        const auto value = static_cast<std::int8_t>(Byte());
        if (value == INT8_MIN)
            return INT_MIN;
        if (value == INT8_MAX)
            return INT_MAX;
        return value;
    }

    bool Empty() const { return m_bytes.empty(); }

    // Everything not yet taken. It is a view into the fuzzer's own buffer,
    // which ends exactly where the input does, so a read past it is caught.
    std::string_view Rest()
    {
        const std::string_view rest = m_bytes;
        m_bytes = {};
        return rest;
    }

private:
    std::string_view m_bytes;
};

using Cells = std::array<bool, glyph::DotGrid::CellCount>;

inline Cells CellsOf(const glyph::DotGrid& grid)
{
    Cells cells{};
    for (int index = 1; index <= glyph::DotGrid::CellCount; ++index)
        cells[static_cast<std::size_t>(index - 1)] = grid.Cell(index);
    return cells;
}

inline std::string CellText(const Cells& cells)
{
    std::string text;
    for (const bool lit : cells)
        text += lit ? '1' : '0';
    return text;
}

inline std::string Hex(std::string_view bytes)
{
    static constexpr char HexDigits[] = "0123456789abcdef";
    std::string text;
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        text += HexDigits[byte >> 4];
        text += HexDigits[byte & 0xF];
    }
    return text;
}

// A varied but repeatable pattern, so that a grid that was not written is
// told apart from one that was.
inline Cells PatternCells(std::uint8_t seed)
{
    Cells cells{};
    std::uint32_t state = seed * 2654435761u + 1u;
    for (bool& lit : cells) {
        state = state * 1103515245u + 12345u;
        lit = ((state >> 16) & 1u) != 0;
    }
    return cells;
}

inline void SetCells(glyph::DotGrid& grid, const Cells& cells)
{
    for (int index = 1; index <= glyph::DotGrid::CellCount; ++index)
        grid.SetCell(index, cells[static_cast<std::size_t>(index - 1)]);
}

} // namespace fuzz
