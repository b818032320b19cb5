#include "block/BlockCodec.h"

#include "block/Radix.h"
#include "grid/GridTransforms.h"
#include "support/Utf8.h"
#include "text/ByteSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

// A group's four bits turned end for end: a letter's first cell is its
// highest bit and the lowest of its four in a set.
constexpr auto Reversed = [] {
    std::array<std::uint8_t, 16> made{};
    for (unsigned value = 0; value < made.size(); ++value)
        made[value]
            = static_cast<std::uint8_t>((value >> 3 & 1U) | (value >> 1 & 2U) | (value << 1 & 4U) | (value << 3 & 8U));
    return made;
}();

bool IsCode(std::string_view code)
{
    return code.size() == CodeLength
        && std::all_of(code.begin(), code.end(), [](char ch) { return ch >= 'A' && ch <= 'P'; });
}

// The record after the marker, which stands at markerAt. A code of 36
// letters "A" … "P" is four bits a letter; anything else is read as the
// walk reads it, letters past "P" shifting the cells after them.
DotGrid::CellSet DecodedCells(std::string_view line, std::size_t markerAt, std::string_view marker)
{
    const std::string_view code = line.substr(markerAt + marker.size(), CodeLength);
    if (!IsCode(code)) {
        DotGrid grid;
        DecodeRecord(line, marker, grid);
        return grid.Cells();
    }
    // Gathered in 64-bit words, sixteen letters each, and put together
    // once: an index reads tens of thousands of records, and 144 single
    // bits a record were most of its time (corebench's IndexFiftyThousand).
    constexpr std::size_t lettersPerWord = 64 / DotGrid::GroupSize;
    std::array<std::uint64_t, 3> words{};
    for (std::size_t k = 0; k < code.size(); ++k)
        words[k / lettersPerWord] |= std::uint64_t{Reversed[static_cast<std::size_t>(code[k] - 'A')]}
            << (DotGrid::GroupSize * (k % lettersPerWord));
    return DotGrid::CellSet(words[0]) | DotGrid::CellSet(words[1]) << 64 | DotGrid::CellSet(words[2]) << 128;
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
    , m_headerStart(m_settings.commentSign + "CHAR [")
{
}

std::string BlockCodec::RecordCode(const DotGrid::CellSet& cells)
{
    // Each group's dots are the binary digits of its letter's distance
    // from "A", the first dot the highest: a group is four bits of the
    // set, turned end for end, read a 64-bit word at a time, as an import
    // writes thousands of records at once and an export a record for
    // every character (convertbench's rows).
    constexpr std::size_t WordBits = 64;
    const DotGrid::CellWords words = DotGrid::Words(cells);
    std::string code(CodeLength, 'A');
    for (std::size_t g = 0; g < CodeLength; ++g) {
        const std::size_t bit = g * DotGrid::GroupSize;
        const auto group = static_cast<std::size_t>(words[bit / WordBits] >> (bit % WordBits) & 0xFU);
        code[g] = static_cast<char>('A' + Reversed[group]);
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

std::vector<std::string> BlockCodec::DataLines(const DotGrid::CellSet& cells, GridWindow window) const
{
    const std::string& start = m_settings.dataLineStart;
    const std::string& end = m_settings.dataLineEnd;
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(window.Rows()));
    for (int r = 1; r <= window.Rows(); ++r) {
        std::string& line = lines.emplace_back();
        line.reserve(start.size() + static_cast<std::size_t>(window.Columns()) + end.size());
        line += start;
        for (int c = 1; c <= window.Columns(); ++c)
            line += cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)] ? '1' : '0';
        line += end;
    }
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
    if (line.size() <= start.size() + end.size() || !line.starts_with(start) || !line.ends_with(end))
        return std::nullopt;
    const std::string_view bits = line.substr(start.size(), line.size() - start.size() - end.size());
    // Asked of every line below a record: a call into the C library for
    // each took longer than the bits (convertbench's rows).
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
// it, or nothing past the last: what Read and ReadFrom read alike.
template <typename LineAfter>
FontCharacter ReadBlock(const BlockCodec& codec, std::string_view record, std::size_t markerAt,
    std::optional<std::string_view> above, int line, LineAfter&& lineAfter)
{
    const std::string& marker = codec.Marker();
    FontCharacter character;
    character.recordLine = line;
    const std::string_view code = record.substr(markerAt + marker.size(), CodeLength);
    character.cells = DecodedCells(record, markerAt, marker);
    character.malformed = !IsCode(code);

    if (above) {
        if (auto name = codec.HeaderName(*above)) {
            character.hasHeader = true;
            character.name = *name;
        }
    }

    // A data line agrees with the record where each of its bits is the
    // record's cell of that row and column; read straight from the cells,
    // as an index of tens of thousands of characters reads every row.
    const auto agrees = [&cells = character.cells](int r, std::string_view bits) {
        for (std::size_t c = 0; c < bits.size(); ++c) {
            if ((bits[c] == '1') != cells[static_cast<std::size_t>((r - 1) * GridSide) + c])
                return false;
        }
        return true;
    };
    for (int r = 1; r <= GridSide; ++r) {
        const std::optional<std::string_view> data = lineAfter(r);
        if (!data)
            break;
        // A record line ends the data lines, whatever else it looks like.
        const auto bits = data->find(marker) == std::string_view::npos ? codec.DataBits(*data) : std::nullopt;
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
        return output.LineView(line + r, dataScratch);
    });
}

BlockCodec::ReadStop BlockCodec::ReadFrom(
    std::string_view text, std::size_t from, int& line, bool whole, const Found& found) const
{
    const std::size_t size = text.size();
    const auto isBreak = [](char ch) { return ch == '\r' || ch == '\n'; };
    // The line that begins at at ends at the next CR or LF; the next begins
    // after it, a CR LF being one break.
    const auto endOf = [&](std::size_t at) {
        while (at < size && !isBreak(text[at]))
            ++at;
        return at;
    };
    const auto after = [&](std::size_t end) { return end + (text.substr(end, 2) == "\r\n" ? 2 : 1); };
    // The start of the line that holds at, no earlier than floor.
    const auto startOf = [&](std::size_t at, std::size_t floor) {
        while (at > floor && !isBreak(text[at - 1]))
            --at;
        return at;
    };
    // Where the line above the line that starts at at ends, and begins.
    const auto aboveEndOf = [&](std::size_t at) {
        const bool crLf = at >= 2 && text[at - 2] == '\r' && text[at - 1] == '\n';
        return at - (crLf ? 2 : 1);
    };
    const auto aboveOf = [&](std::size_t at) { return at == 0 ? std::size_t{0} : startOf(aboveEndOf(at), 0); };
    // A line is all there, while more may come, when its break is. One
    // that ends in a CR whose LF is yet to come is read as it will be: its
    // next line seems to start at the LF, and counts from there as the
    // second half of its break.
    const auto ended = [&](std::size_t end) { return whole || end < size; };
    // Counts the lines from from to at, a line start, and stops there.
    const auto stopAt = [&](std::size_t at) {
        for (std::size_t k = from; k < at; ++k)
            line += text[k] == '\n' ? (k > 0 && text[k - 1] == '\r' ? 0 : 1) : (text[k] == '\r' ? 1 : 0);
        return ReadStop{at, aboveOf(at)};
    };
    // A line holds no break, so a marker with one is in no line.
    if (m_marker.find_first_of("\r\n") != std::string::npos)
        return stopAt(size);
    while (from < size) {
        const std::size_t markerAt = FindFirst(text, m_marker, from);
        if (markerAt == std::string_view::npos) {
            // The last line may yet be a record's, while more may come.
            return stopAt(whole ? size : startOf(size, from));
        }
        const std::size_t begin = startOf(markerAt, from);
        const ReadStop atRecord = stopAt(begin);
        from = begin;
        const std::size_t end = endOf(markerAt);
        if (!ended(end))
            return atRecord;
        std::optional<std::string_view> above;
        if (line > 0)
            above = text.substr(atRecord.above, aboveEndOf(begin) - atRecord.above);
        // The lines after the record are read in turn, where each begins
        // kept, and the search goes on at the first that is no data line:
        // a data line holds no marker, or it would have ended them. A
        // block whose lines may go on past the text waits for the rest.
        std::array<std::size_t, GridSide + 2> begins{};
        begins[1] = end < size ? after(end) : size;
        bool cut = false;
        FontCharacter character = ReadBlock(*this, text.substr(begin, end - begin), markerAt - begin, above, line,
            [&](int r) -> std::optional<std::string_view> {
                const std::size_t at = begins[static_cast<std::size_t>(r)];
                if (at >= size) {
                    cut = !whole;
                    return std::nullopt;
                }
                const std::size_t lineEnd = endOf(at);
                if (!ended(lineEnd)) {
                    cut = true;
                    return std::nullopt;
                }
                begins[static_cast<std::size_t>(r) + 1] = lineEnd < size ? after(lineEnd) : size;
                return text.substr(at, lineEnd - at);
            });
        if (cut)
            return atRecord;
        from = begins[static_cast<std::size_t>(character.height) + 1];
        line += character.height + 1;
        found(std::move(character));
    }
    return {from, aboveOf(from)};
}

} // namespace glyph
