#pragma once

#include "block/OutputSettings.h"
#include "grid/DotGrid.h"
#include "grid/GridWindow.h"
#include "text/OutputLines.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// One character of the output. Its block is the header line directly above
// the record line, when that line is the comment sign + "CHAR [" … "]", and
// the data lines directly below it written with the data line texts, at
// most 12.
struct FontCharacter {
    // The small fields first, side by side: an index holds tens of
    // thousands of characters, and padding between them made each an
    // eighth larger.
    int recordLine = 0;
    bool hasHeader = false;
    // The record's code is not 36 letters "A" … "P".
    bool malformed = false;
    // A data line says other than the record (a hand edit), or the data
    // lines have different widths.
    bool disagrees = false;
    // Lit dots outside the block's size, which no data line shows.
    bool hiddenDots = false;
    DotGrid::CellSet cells;
    std::string name;
    // The block's size as its data lines tell it: width is the bits of the
    // first data line, height the number of data lines.
    int width = 0;
    int height = 0;

    int FirstLine() const { return hasHeader ? recordLine - 1 : recordLine; }
    int LastLine() const { return recordLine + height; }

    friend bool operator==(const FontCharacter&, const FontCharacter&) = default;
};

// Loads the record that follows the first marker in line into all 144 cells.
// Its 36 characters are Unicode code points; one whose code lies outside
// "A" … "ÿ", or a byte sequence that is not UTF-8, stands for four dark
// cells, and so does each character missing at the end of the line. A line
// without the marker changes nothing.
void DecodeRecord(std::string_view line, std::string_view marker, DotGrid& grid);

// The code block for one set of texts: a header line, a record line that
// holds all 144 cells, and one data line per row of the window. Whatever
// writes a block or reads one back goes through here, so that the two can
// never disagree on the format.
class BlockCodec {
public:
    explicit BlockCodec(OutputSettings settings);

    const OutputSettings& Settings() const { return m_settings; }
    // The comment sign followed by "EC:".
    const std::string& Marker() const { return m_marker; }

    // The 36 letters "A" … "P" that record all 144 cells, one per group of
    // four, the group's first cell being the most significant bit.
    static std::string RecordCode(const DotGrid::CellSet& cells);
    // The same letters where they can be written without a string of their
    // own, as an export writes a record for every character.
    using RecordLetters = std::array<char, DotGrid::GroupCount>;
    static RecordLetters Letters(const DotGrid::CellSet& cells);

    std::string HeaderLine(std::string_view name) const;
    std::string RecordLine(const DotGrid::CellSet& cells) const;
    std::vector<std::string> DataLines(const DotGrid::CellSet& cells, GridWindow window) const;
    // Header, record and data lines.
    std::vector<std::string> Block(const DotGrid::CellSet& cells, GridWindow window, std::string_view name) const;
    // The same lines, each ended by lineBreak, at the end of text: an
    // export writes a block for every character, where a text for each
    // line was most of its time (convertbench's --format asm).
    void PutBlock(std::string& text, const DotGrid::CellSet& cells, GridWindow window, std::string_view name,
        std::string_view lineBreak) const;
    // The header and record lines of a block whose comment sign is sign,
    // each ended by lineBreak, at the end of text (a string, or anything
    // that takes pieces of one as it does): also what an export writes as
    // comments, so that pasted back they walk.
    template <typename Text>
    static void PutHeaderAndRecord(Text& text, std::string_view sign, std::string_view name,
        const DotGrid::CellSet& cells, std::string_view lineBreak)
    {
        const RecordLetters letters = Letters(cells);
        text += sign;
        text += HeaderOpening;
        text += name;
        text += ']';
        text += lineBreak;
        text += sign;
        text += RecordOpening;
        text += std::string_view(letters.data(), letters.size());
        text += lineBreak;
    }

    // The name in a header line; nothing when line is none.
    std::optional<std::string_view> HeaderName(std::string_view line) const;
    // The bits of a line that is a data line from end to end; nothing else.
    std::optional<std::string_view> DataBits(std::string_view line) const;
    // The bits of a data line that may stand after a label or blanks, as a
    // pasted line may.
    std::optional<std::string> DataBitsWithin(std::string_view line) const;
    // The character whose record line is line, with its block's lines and
    // their checks; nothing when the line holds no record marker.
    std::optional<FontCharacter> Read(const OutputLines& output, int line) const;
    // The characters of text from from on, a line start whose number is
    // line, up to the record lines that start at until or later, each as
    // Read reads it, found in order in one pass over the text where it
    // stands, with no index of its lines (convertbench's rows). Read so,
    // text may be cut into ranges that each start at a record line. Line is
    // then the number of the line at until, or past the text's last line.
    // The line above a record is the text's line above it, if any.
    using Found = std::function<void(FontCharacter&&)>;
    // From and until bound the range read, in that order.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
    void ReadFrom(std::string_view text, std::size_t from, std::size_t until, int& line, const Found& found) const;
    // The start of the line above the line that starts at at; at itself
    // for the first line.
    static std::size_t AboveOf(std::string_view text, std::size_t at);

private:
    OutputSettings m_settings;
    std::string m_marker;
    std::string m_headerStart;
};

} // namespace glyph
