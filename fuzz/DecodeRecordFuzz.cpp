// Fuzzes DecodeRecord against a reader written from the rules alone.
//
// Input layout:
//   byte 0          marker length, modulo 8 (an empty marker is allowed)
//   next bytes      the marker
//   next byte       seed of the grid's cells before the call
//   the rest        the line
//
// The line is left in the fuzzer's own buffer, which ends where the line
// does, so any read past its end is an AddressSanitizer report.

#include "FuzzSupport.h"

#include "block/RecordWalk.h"
#include "grid/DotGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char32_t Bad = 0xFFFFFFFF;

std::string Encode(char32_t codePoint)
{
    std::string bytes;
    const auto put = [&bytes](char32_t byte) { bytes += static_cast<char>(byte); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
    return bytes;
}

bool IsScalarValue(char32_t codePoint)
{
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// Every byte string that some well-formed sequence properly begins with,
// found by encoding all scalar values rather than by reasoning about byte
// ranges, so it shares no rule with the reader under test.
class Prefixes {
public:
    Prefixes()
        : m_ofLength{std::vector<bool>(1u << 8), std::vector<bool>(1u << 16), std::vector<bool>(1u << 24)}
    {
        for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
            if (!IsScalarValue(codePoint))
                continue;
            const std::string bytes = Encode(codePoint);
            for (std::size_t length = 1; length < bytes.size(); ++length)
                m_ofLength[length - 1][Key(bytes.substr(0, length))] = true;
        }
    }

    bool IsProperPrefix(std::string_view bytes) const
    {
        return !bytes.empty() && bytes.size() <= 3 && m_ofLength[bytes.size() - 1][Key(bytes)];
    }

private:
    static std::size_t Key(std::string_view bytes)
    {
        std::size_t key = 0;
        for (const char ch : bytes)
            key = (key << 8) | static_cast<unsigned char>(ch);
        return key;
    }

    std::vector<bool> m_ofLength[3];
};

// Whether bytes are exactly the encoding of one scalar value, and which: the
// payload bits are gathered without looking at the marker bits, and the
// encoding of the result must give the same bytes back.
bool DecodeWhole(std::string_view bytes, char32_t& codePoint)
{
    static constexpr unsigned char LeadPayload[] = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = static_cast<unsigned char>(bytes[0]) & LeadPayload[bytes.size() - 1];
    for (std::size_t i = 1; i < bytes.size(); ++i)
        value = (value << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
    if (!IsScalarValue(value) || Encode(value) != bytes)
        return false;
    codePoint = value;
    return true;
}

// One code point and its length in bytes; an ill-formed sequence is Bad and
// spans its longest beginning that could still have become well-formed, and
// at least one byte.
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

Decoded Next(const Prefixes& prefixes, std::string_view text)
{
    for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length) {
        char32_t codePoint = 0;
        if (DecodeWhole(text.substr(0, length), codePoint))
            return {codePoint, length};
    }
    std::size_t bad = 1;
    for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
        if (prefixes.IsProperPrefix(text.substr(0, length)))
            bad = length;
    }
    return {Bad, bad};
}

std::string FourOrMoreBits(char32_t value)
{
    std::string bits;
    for (char32_t rest = value; rest != 0; rest >>= 1)
        bits.insert(bits.begin(), (rest & 1u) != 0 ? '1' : '0');
    while (bits.size() < 4)
        bits.insert(bits.begin(), '0');
    return bits;
}

fuzz::Cells ExpectedCells(const Prefixes& prefixes, std::string_view line, std::size_t recordAt)
{
    std::string bits;
    std::string_view rest = line.substr(recordAt);
    for (int group = 0; group < glyph::DotGrid::GroupCount; ++group) {
        if (rest.empty()) {
            bits += "0000";
            continue;
        }
        const Decoded decoded = Next(prefixes, rest);
        rest.remove_prefix(decoded.length);
        if (decoded.codePoint >= 'A' && decoded.codePoint <= 0xFF)
            bits += FourOrMoreBits(decoded.codePoint - 'A');
        else
            bits += "0000";
    }
    fuzz::Cells cells{};
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = i < bits.size() && bits[i] == '1';
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Prefixes prefixes;

    fuzz::ByteReader input(data, size);
    const std::string_view markerBytes = input.Field(8);
    // A buffer of its own, exactly as long as the marker, for the same
    // reason the line stays in the fuzzer's buffer.
    const auto markerBuffer = std::make_unique<char[]>(markerBytes.size());
    markerBytes.copy(markerBuffer.get(), markerBytes.size());
    const std::string_view marker(markerBuffer.get(), markerBytes.size());
    const fuzz::Cells before = fuzz::PatternCells(input.Byte());
    const std::string_view line = input.Rest();

    glyph::DotGrid grid;
    fuzz::SetCells(grid, before);
    std::vector<std::pair<int, bool>> told;
    int notices = 0;
    const glyph::Subscription subscription = grid.Subscribe([&](const glyph::DotGrid::CellSet& changed) {
        ++notices;
        for (int index = 1; index <= glyph::DotGrid::CellCount; ++index) {
            if (changed[static_cast<std::size_t>(index - 1)])
                told.emplace_back(index, grid.Cell(index));
        }
    });

    glyph::DecodeRecord(line, marker, grid);
    const fuzz::Cells after = fuzz::CellsOf(grid);

    const std::size_t markerAt = line.find(marker);
    if (markerAt == std::string_view::npos) {
        FUZZ_CHECK(after == before, "a line without the marker changed the grid");
        FUZZ_CHECK(told.empty(), "a line without the marker told of changes");
        return 0;
    }

    const fuzz::Cells expected = ExpectedCells(prefixes, line, markerAt + marker.size());
    FUZZ_CHECK(after == expected,
        "line " + fuzz::Hex(line) + " marker " + fuzz::Hex(marker) + "\n  got      " + fuzz::CellText(after)
            + "\n  expected " + fuzz::CellText(expected));

    // The observer hears of each cell that really changed, once, with its
    // new state, in one notice or none.
    FUZZ_CHECK(notices == (told.empty() ? 0 : 1), std::to_string(notices) + " notices for one record");
    std::vector<std::pair<int, bool>> changed;
    for (int index = 1; index <= glyph::DotGrid::CellCount; ++index) {
        const auto at = static_cast<std::size_t>(index - 1);
        if (before[at] != after[at])
            changed.emplace_back(index, after[at]);
    }
    FUZZ_CHECK(told == changed,
        "the observer heard " + std::to_string(told.size()) + " changes for " + std::to_string(changed.size())
            + " changed cells");
    return 0;
}
