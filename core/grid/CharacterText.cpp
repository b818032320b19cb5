/*
 * Turns a character into text for copying and reads pasted text back into cells. Reading tries
 * three forms in a fixed order: a record anywhere in the text, then a picture, then data lines;
 * when none fits, the cells come back as they were. Pictures and data lines are first reduced to
 * rows of "1" and "0", which PlaceRows lays over the window, while a record sets the whole grid.
 * Pasting over a letter uses the same reading on a dark grid and merges the result afterwards.
 */
#include "grid/CharacterText.h"

#include "block/BlockCodec.h"

#include <optional>
#include <vector>

namespace glyph {
namespace {

constexpr std::string_view Blank = " \t";

// The lines are views into text, so they may be used only as long as its characters stay in place.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        // CR LF is stepped over as one break, a lone CR or LF as one sign; otherwise "a", CR LF,
        // "b" would give an empty line in between. For a last line without a break, end equals the
        // size, which compare accepts, and the step past it ends the loop.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string_view Trimmed(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(Blank);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(Blank) - first + 1);
}

using Rows = std::vector<std::string>;

// Rows of "1" and "0" from a picture whose every line that is not blank
// holds only the lit and dark signs of one pair.
std::optional<Rows> PictureRows(const std::vector<std::string_view>& lines)
{
    // One pair has to fit the whole text: "#" and "X" may be mixed, but "#" beside "0" fits
    // neither pair.
    static constexpr std::pair<std::string_view, char> pairs[] = {{"#Xx", '.'}, {"1", '0'}};
    for (const auto& [lit, dark] : pairs) {
        Rows rows;
        bool fits = true;
        for (const std::string_view line : lines) {
            const std::string_view row = Trimmed(line);
            // A blank line adds no row, so a gap in the picture does not push the rows below it
            // down.
            if (row.empty())
                continue;
            std::string bits;
            for (const char sign : row) {
                if (sign == dark)
                    bits += '0';
                else if (lit.find(sign) != std::string_view::npos)
                    bits += '1';
                else
                    fits = false;
            }
            rows.push_back(bits);
        }
        // Text of blank lines alone fits every pair but has no rows; taking it as a picture would
        // darken the window.
        if (fits && !rows.empty())
            return rows;
    }
    return std::nullopt;
}

// Rows from data lines; the other lines may only be blank or comments.
std::optional<Rows> DataRows(const std::vector<std::string_view>& lines, const OutputSettings& settings)
{
    Rows rows;
    const BlockCodec codec(settings);
    for (const std::string_view line : lines) {
        if (auto bits = codec.DataBitsWithin(line)) {
            rows.push_back(*bits);
            continue;
        }
        const std::string_view trimmed = Trimmed(line);
        // Every line starts with the empty text, so without the first test an empty comment sign
        // would let any line pass as a comment.
        const bool comment = !settings.commentSign.empty() && trimmed.starts_with(settings.commentSign);
        if (!trimmed.empty() && !comment)
            return std::nullopt;
    }
    if (rows.empty())
        return std::nullopt;
    return rows;
}

DotGrid::CellSet PlaceRows(const Rows& rows, const DotGrid::CellSet& cells, GridWindow window)
{
    DotGrid::CellSet placed = cells;
    for (int r = 1; r <= window.Rows(); ++r) {
        for (int c = 1; c <= window.Columns(); ++c) {
            const auto row = static_cast<std::size_t>(r - 1);
            const auto column = static_cast<std::size_t>(c - 1);
            // The two size tests come first, so short or missing rows are never read past their
            // end and count as dark. The single row "101" in a window 5 wide and 7 high lights (1,
            // 1) and (1, 3) and darkens the other 33 cells.
            placed[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)]
                = row < rows.size() && column < rows[row].size() && rows[row][column] == '1';
        }
    }
    return placed;
}

} // namespace

std::string CopiedCharacter(const DotGrid::CellSet& cells, GridWindow window, const OutputSettings& settings)
{
    std::string text;
    for (int r = 1; r <= window.Rows(); ++r) {
        for (int c = 1; c <= window.Columns(); ++c)
            text += cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)] ? '#' : '.';
        text += "\r\n";
    }
    return text + BlockCodec(settings).RecordLine(cells) + "\r\n";
}

PastedCharacter ReadPastedCharacter(
    std::string_view text, const DotGrid::CellSet& cells, GridWindow window, const OutputSettings& settings)
{
    const std::vector<std::string_view> lines = Lines(text);
    const std::string marker = RecordMarker(settings);
    for (const std::string_view line : lines) {
        // The first line with the marker decides, and the remaining lines are not read, so the
        // picture that CopiedCharacter puts above its record is passed over.
        if (line.find(marker) != std::string_view::npos) {
            DotGrid loaded;
            DecodeRecord(line, marker, loaded);
            const std::size_t at = line.find(marker);
            // The kept text runs from the marker through the 36 signs after it, one for each
            // group; substr stops at the end of a shorter line.
            return {PastedCharacter::Kind::Record, loaded.Cells(),
                std::string(line.substr(at, marker.size() + DotGrid::GroupCount))};
        }
    }
    if (const auto rows = PictureRows(lines))
        return {PastedCharacter::Kind::Picture, PlaceRows(*rows, cells, window), {}};
    if (const auto rows = DataRows(lines, settings))
        return {PastedCharacter::Kind::DataLines, PlaceRows(*rows, cells, window), {}};
    return {PastedCharacter::Kind::None, cells, {}};
}

PastedCharacter OverlaidCharacter(
    std::string_view text, const DotGrid::CellSet& cells, GridWindow window, const OutputSettings& settings)
{
    // Read over a dark grid, so that pasted.cells holds nothing but the pasted dots; dots of cells
    // outside the window would otherwise be counted as overlaps.
    PastedCharacter pasted = ReadPastedCharacter(text, {}, window, settings);
    // Counted before the merge: afterwards every lit dot of cells would be in both sets. Text of
    // no known form gives 0 here and leaves cells as they were.
    pasted.fellOnLit = static_cast<int>((pasted.cells & cells).count());
    pasted.cells |= cells;
    return pasted;
}

} // namespace glyph
