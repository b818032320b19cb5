#include "block/BlockCodec.h"

#include "block/Radix.h"
#include "grid/GridTransforms.h"
#include "support/Utf8.h"
#include "text/ByteSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace glyph {
namespace {

constexpr std::size_t CodeLength = DotGrid::GroupCount;
constexpr char32_t FirstLetter = 'A';
// Codes past this belong to no 8-bit character set.
constexpr char32_t LastEightBitCode = 0xFF;
constexpr std::string_view DarkGroup = "0000";

// A header's start is a few bytes, compared at every record when a whole
// font is indexed: a call into the C library for it took longer than the
// comparison (corebench's IndexFiftyThousand).
bool StartsWith(std::string_view text, std::string_view start)
{
    if (text.size() < start.size())
        return false;
    for (std::size_t at = 0; at < start.size(); ++at) {
        if (text[at] != start[at])
            return false;
    }
    return true;
}

// Eight letters' distances from "A" as four bits each, the first lowest,
// and whether any letter lies outside "A" … "P". Eight bytes are taken at
// once, each less "A" on its own (no borrow crosses into the next), and
// their low halves packed together: a record letter by letter was a tenth
// of an export (convertbench's rows).
struct PackedLetters {
    std::uint32_t nibbles = 0;
    bool outside = false;
};
template <std::size_t count> PackedLetters PackLetters(const char* letters)
{
    constexpr std::uint64_t Ones = 0x0101010101010101U;
    constexpr std::uint64_t HighBits = 0x80 * Ones;
    constexpr std::uint64_t Letter = 'A' * Ones;
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, letters, count);
    if constexpr (std::endian::native == std::endian::big)
        bytes = __builtin_bswap64(bytes);
    std::uint64_t distances = ((bytes | HighBits) - Letter) ^ ((bytes ^ ~Letter) & HighBits);
    // A distance over 15, or one below "A" that wrapped, has a high half.
    constexpr std::uint64_t used = count == sizeof bytes ? ~std::uint64_t{0} : (std::uint64_t{1} << (count * 8)) - 1;
    const bool outside = (distances & used & 0xF0F0F0F0F0F0F0F0U) != 0;
    distances &= 0x0F0F0F0F0F0F0F0FU;
    distances = (distances | distances >> 4) & 0x00FF00FF00FF00FFU;
    distances = (distances | distances >> 8) & 0x0000FFFF0000FFFFU;
    distances = (distances | distances >> 16) & 0x00000000FFFFFFFFU;
    return {static_cast<std::uint32_t>(distances & (used >> (count * 4))), outside};
}

// Each four bits of word turned end for end: a letter's first cell is its
// highest bit and the lowest of its four in a set.
constexpr std::uint64_t ReversedGroups(std::uint64_t word)
{
    word = (word >> 1 & 0x5555555555555555U) | (word & 0x5555555555555555U) << 1;
    return (word >> 2 & 0x3333333333333333U) | (word & 0x3333333333333333U) << 2;
}

// The record after the marker, which stands at markerAt, as words, and
// whether its code is other than 36 letters "A" … "P". Such a code is four
// bits a letter; anything else is read as the walk reads it, letters past
// "P" shifting the cells after them.
DotGrid::CellWords DecodedWords(std::string_view line, std::size_t markerAt, std::string_view marker, bool& malformed)
{
    const std::string_view code = line.substr(markerAt + marker.size(), CodeLength);
    malformed = code.size() != CodeLength;
    DotGrid::CellWords words{};
    constexpr std::size_t PerPack = 8;
    constexpr std::size_t LastPack = CodeLength % PerPack;
    for (std::size_t at = 0; !malformed && at < CodeLength; at += PerPack) {
        const PackedLetters packed = at + PerPack <= CodeLength ? PackLetters<PerPack>(code.data() + at)
                                                                : PackLetters<LastPack>(code.data() + at);
        malformed = packed.outside;
        const std::size_t bit = at * DotGrid::GroupSize;
        words[bit / 64] |= std::uint64_t{packed.nibbles} << (bit % 64);
    }
    if (malformed) {
        DotGrid grid;
        DecodeRecord(line, marker, grid);
        return DotGrid::Words(grid.Cells());
    }
    for (std::uint64_t& word : words)
        word = ReversedGroups(word);
    return words;
}

} // namespace

void DecodeRecord(std::string_view line, std::string_view marker, DotGrid& grid)
{
    const std::size_t markerAt = line.find(marker);
    if (markerAt == std::string_view::npos)
        return;
    std::size_t pos = markerAt + marker.size();
    std::string bits;
    bits.reserve(std::size_t{DotGrid::CellCount} * 2);
    for (int g = 1; g <= DotGrid::GroupCount; ++g) {
        const char32_t code = pos < line.size() ? NextCodePoint(line, pos) : BadCodePoint;
        // A letter past "P" writes five or more bits, so every later group
        // lands further along and only the first 144 bits reach the grid.
        if (code >= FirstLetter && code <= LastEightBitCode)
            bits += IntToBase(static_cast<std::int32_t>(code - FirstLetter), 2, 4);
        else
            bits += DarkGroup;
    }
    grid.SetAllFromBits(bits);
}

BlockCodec::BlockCodec(OutputSettings settings)
    : m_settings(std::move(settings))
    , m_marker(RecordMarker(m_settings))
    , m_headerStart(m_settings.commentSign + std::string(HeaderOpening))
{
}

std::string BlockCodec::RecordCode(const DotGrid::CellSet& cells)
{
    const RecordLetters letters = Letters(cells);
    return {letters.begin(), letters.end()};
}

BlockCodec::RecordLetters BlockCodec::Letters(const DotGrid::CellSet& cells)
{
    // Each group's dots are the binary digits of its letter's distance
    // from "A", the first dot the highest: a group is four bits of the
    // set, turned end for end. Eight letters are made at once, the way
    // PackLetters takes them apart: eight groups spread to a byte each,
    // "A" added to every byte, as an import writes thousands of records
    // at once and an export a record for every character (convertbench's
    // rows).
    constexpr std::size_t WordBits = 64;
    constexpr std::size_t PerPack = 8;
    DotGrid::CellWords words = DotGrid::Words(cells);
    for (std::uint64_t& word : words)
        word = ReversedGroups(word);
    RecordLetters code{};
    for (std::size_t at = 0; at < CodeLength; at += PerPack) {
        const std::size_t bit = at * DotGrid::GroupSize;
        std::uint64_t spread = words[bit / WordBits] >> (bit % WordBits) & 0xFFFFFFFFU;
        spread = (spread | spread << 16) & 0x0000FFFF0000FFFFU;
        spread = (spread | spread << 8) & 0x00FF00FF00FF00FFU;
        spread = (spread | spread << 4) & 0x0F0F0F0F0F0F0F0FU;
        spread += 0x4141414141414141U;
        if constexpr (std::endian::native == std::endian::big)
            spread = __builtin_bswap64(spread);
        std::memcpy(code.data() + at, &spread, std::min(PerPack, CodeLength - at));
    }
    return code;
}

std::string BlockCodec::HeaderLine(std::string_view name) const
{
    return m_headerStart + std::string(name) + "]";
}

std::string BlockCodec::RecordLine(const DotGrid::CellSet& cells) const
{
    return m_marker + RecordCode(cells);
}

namespace {

// Data line r of the window, whose dots rows hold.
void PutDataLine(
    std::string& text, const OutputSettings& settings, const DotGrid::CellRows& rows, GridWindow window, int r)
{
    text += settings.dataLineStart;
    const unsigned row = rows[static_cast<std::size_t>(r - 1)];
    for (int c = 1; c <= window.Columns(); ++c)
        text += (row >> (c - 1) & 1U) != 0 ? '1' : '0';
    text += settings.dataLineEnd;
}

} // namespace

std::vector<std::string> BlockCodec::DataLines(const DotGrid::CellSet& cells, GridWindow window) const
{
    const DotGrid::CellRows rows = DotGrid::Rows(cells);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(window.Rows()));
    for (int r = 1; r <= window.Rows(); ++r)
        PutDataLine(lines.emplace_back(), m_settings, rows, window, r);
    return lines;
}

std::vector<std::string> BlockCodec::Block(
    const DotGrid::CellSet& cells, GridWindow window, std::string_view name) const
{
    std::vector<std::string> lines{HeaderLine(name), RecordLine(cells)};
    for (std::string& line : DataLines(cells, window))
        lines.push_back(std::move(line));
    return lines;
}

void BlockCodec::PutBlock(std::string& text, const DotGrid::CellSet& cells, GridWindow window, std::string_view name,
    std::string_view lineBreak) const
{
    PutHeaderAndRecord(text, m_settings.commentSign, name, cells, lineBreak);
    const DotGrid::CellRows rows = DotGrid::Rows(cells);
    for (int r = 1; r <= window.Rows(); ++r) {
        PutDataLine(text, m_settings, rows, window, r);
        text += lineBreak;
    }
}

std::optional<std::string_view> BlockCodec::HeaderName(std::string_view line) const
{
    if (line.size() <= m_headerStart.size() || !line.ends_with(']') || !StartsWith(line, m_headerStart))
        return std::nullopt;
    return line.substr(m_headerStart.size(), line.size() - m_headerStart.size() - 1);
}

std::optional<std::string_view> BlockCodec::DataBits(std::string_view line) const
{
    const std::string& start = m_settings.dataLineStart;
    const std::string& end = m_settings.dataLineEnd;
    // Asked of every line below a record: a call into the C library for
    // each comparison took longer than the bits (convertbench's rows).
    if (line.size() <= start.size() + end.size() || !StartsWith(line, start)
        || !StartsWith(line.substr(line.size() - end.size()), end))
        return std::nullopt;
    const std::string_view bits = line.substr(start.size(), line.size() - start.size() - end.size());
    if (!std::all_of(bits.begin(), bits.end(), [](char ch) { return ch == '0' || ch == '1'; }))
        return std::nullopt;
    return bits;
}

std::optional<std::string> BlockCodec::DataBitsWithin(std::string_view line) const
{
    constexpr std::string_view Blank = " \t";
    const std::string& startText = m_settings.dataLineStart;
    const std::string& endText = m_settings.dataLineEnd;
    std::size_t from = 0;
    while (from <= line.size()) {
        const std::size_t start = line.find(startText, from);
        if (start == std::string_view::npos)
            return std::nullopt;
        const std::size_t bitsAt = start + startText.size();
        const std::size_t bitsEnd = std::min(line.find_first_not_of("01", bitsAt), line.size());
        const bool closed = line.substr(bitsEnd).starts_with(endText);
        // With no end text the bits must end the line, or "RETLW B'01' ;x"
        // and any number would pass for data.
        const bool ends = !endText.empty() || line.find_first_not_of(Blank, bitsEnd) == std::string_view::npos;
        if (bitsEnd > bitsAt && closed && ends)
            return std::string(line.substr(bitsAt, bitsEnd - bitsAt));
        from = start + 1;
    }
    return std::nullopt;
}

namespace {

// The character whose record line is record, its marker at markerAt, with
// the line above it, if any, and lineAfter(r) giving the r-th line below
// it, or nothing past the last and from a line that holds a marker on (a
// record line ends the data lines, whatever else it looks like): what Read
// and ReadFrom read alike.
template <typename LineAfter>
FontCharacter ReadBlock(const BlockCodec& codec, std::string_view record, std::size_t markerAt,
    std::optional<std::string_view> above, int line, LineAfter&& lineAfter)
{
    const std::string& marker = codec.Marker();
    FontCharacter character;
    character.recordLine = line;
    const DotGrid::CellWords words = DecodedWords(record, markerAt, marker, character.malformed);
    character.cells = DotGrid::FromWords(words);

    if (above) {
        if (auto name = codec.HeaderName(*above)) {
            character.hasHeader = true;
            character.name = *name;
        }
    }

    // A data line agrees with the record where each of its bits is the
    // record's cell of that row and column: compared a row at a time, as
    // an index of tens of thousands of characters reads every row.
    const DotGrid::CellRows rows = DotGrid::Rows(words);
    const auto agrees = [&rows](int r, std::string_view bits) {
        unsigned value = 0;
        for (std::size_t c = 0; c < bits.size(); ++c)
            value |= (bits[c] == '1' ? 1U : 0U) << c;
        const unsigned shown = (1U << bits.size()) - 1;
        return value == (rows[static_cast<std::size_t>(r - 1)] & shown);
    };
    for (int r = 1; r <= GridSide; ++r) {
        const std::optional<std::string_view> data = lineAfter(r);
        const auto bits = data ? codec.DataBits(*data) : std::nullopt;
        if (!bits)
            break;
        if (r == 1)
            character.width = static_cast<int>(bits->size());
        character.height = r;
        character.disagrees = character.disagrees || static_cast<int>(bits->size()) != character.width
            || bits->size() > static_cast<std::size_t>(GridSide) || !agrees(r, *bits);
    }
    if (character.height > 0)
        character.hiddenDots = (character.cells & ~WindowCells({character.width, character.height})).any();
    return character;
}

} // namespace

std::optional<FontCharacter> BlockCodec::Read(const OutputLines& output, int line) const
{
    // Views of the lines, copied only by an output that cannot show them
    // where they stand; each has its own scratch, as all are read at once.
    std::string recordScratch;
    std::string headerScratch;
    std::string dataScratch;
    const std::string_view record = output.LineView(line, recordScratch);
    const std::size_t markerAt = record.find(m_marker);
    if (markerAt == std::string::npos)
        return std::nullopt;
    std::optional<std::string_view> above;
    if (line > 0)
        above = output.LineView(line - 1, headerScratch);
    return ReadBlock(*this, record, markerAt, above, line, [&](int r) -> std::optional<std::string_view> {
        if (line + r >= output.Count())
            return std::nullopt;
        const std::string_view data = output.LineView(line + r, dataScratch);
        if (data.find(m_marker) != std::string_view::npos)
            return std::nullopt;
        return data;
    });
}

namespace {

bool IsBreak(char ch)
{
    return ch == '\r' || ch == '\n';
}

// The start of the line of text that holds at, no earlier than floor.
std::size_t StartOf(std::string_view text, std::size_t at, std::size_t floor)
{
    while (at > floor && !IsBreak(text[at - 1]))
        --at;
    return at;
}

// Where the line above the line that starts at at ends.
std::size_t AboveEndOf(std::string_view text, std::size_t at)
{
    const bool crLf = at >= 2 && text[at - 2] == '\r' && text[at - 1] == '\n';
    return at - (crLf ? 2 : 1);
}

} // namespace

std::size_t BlockCodec::AboveOf(std::string_view text, std::size_t at)
{
    return at == 0 ? 0 : StartOf(text, AboveEndOf(text, at), 0);
}

// From and until bound the range read, in that order.
void BlockCodec::ReadFrom(
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
    std::string_view text, std::size_t from, std::size_t until, int& line, const Found& found) const
{
    const std::size_t size = text.size();
    // The line that begins at at ends at the next CR or LF; the next begins
    // after it, a CR LF being one break.
    const auto endOf = [&](std::size_t at) { return FindLineBreak(text, at); };
    const auto after = [&](std::size_t end) { return end + (text.substr(end, 2) == "\r\n" ? 2 : 1); };
    // Counts the lines from from to at, a line start.
    const auto countTo = [&](std::size_t at) {
        for (std::size_t k = FindLineBreak(text, from); k < at; k = FindLineBreak(text, k + 1))
            line += text[k] == '\n' && k > 0 && text[k - 1] == '\r' ? 0 : 1;
    };
    const std::size_t last = std::min(until, size);
    // A line holds no break, so a marker with one is in no line.
    if (m_marker.find_first_of("\r\n") != std::string::npos) {
        countTo(last);
        return;
    }
    // Each marker is looked for once: the first after a record line either
    // ends its data lines, where the line holding it starts, or lies past
    // them, and is the next record's either way.
    std::size_t markerAt = FindFirst(text, m_marker, from);
    while (from < size) {
        const std::size_t begin = markerAt == std::string_view::npos ? size : StartOf(text, markerAt, from);
        if (begin >= last) {
            countTo(last);
            return;
        }
        countTo(begin);
        from = begin;
        const std::size_t end = endOf(markerAt);
        std::optional<std::string_view> above;
        if (begin > 0) {
            const std::size_t aboveStart = AboveOf(text, begin);
            above = text.substr(aboveStart, AboveEndOf(text, begin) - aboveStart);
        }
        const std::size_t nextMarker = FindFirst(text, m_marker, end);
        // The lines after the record are read in turn, where each begins
        // kept, and the search goes on at the first that is no data line.
        std::array<std::size_t, GridSide + 2> begins{};
        begins[1] = end < size ? after(end) : size;
        FontCharacter character = ReadBlock(*this, text.substr(begin, end - begin), markerAt - begin, above, line,
            [&](int r) -> std::optional<std::string_view> {
                const std::size_t at = begins[static_cast<std::size_t>(r)];
                if (at >= size)
                    return std::nullopt;
                const std::size_t lineEnd = endOf(at);
                if (nextMarker < lineEnd)
                    return std::nullopt;
                begins[static_cast<std::size_t>(r) + 1] = lineEnd < size ? after(lineEnd) : size;
                return text.substr(at, lineEnd - at);
            });
        from = begins[static_cast<std::size_t>(character.height) + 1];
        line += character.height + 1;
        markerAt = nextMarker;
        found(std::move(character));
    }
}

} // namespace glyph
