#pragma once

#include "block/BlockCodec.h"
#include "block/CodeTable.h"
#include "block/NameCounts.h"
#include "block/OutputSettings.h"
#include "block/Problem.h"
#include "grid/DotGrid.h"
#include "text/OutputLines.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace glyph {

// The output seen as a font: every record line is a character, with the
// lines around it that the writer puts there when they are still there.

// The record lines from begin to end, inclusive, in order.
std::vector<int> RecordLinesIn(const OutputLines& output, const std::string& marker, int begin, int end);

// All characters of the output in output order, kept current from each
// change of the lines at the cost of the lines around the change. A
// character is read as far as its record line and name at first, and whole
// when it is first asked for: the overview opens over tens of thousands and
// draws a screenful. Each change reads again every character whose lines
// it touched, so what is read later is what would have been read at once.
class FontIndex {
public:
    // Which characters changed: from first on, removed ones gave way to
    // added ones. Characters outside may have moved to other lines.
    struct Change {
        int first = 0;
        int removed = 0;
        int added = 0;
        // Names that have become, or are no longer, names used twice: their
        // other characters' checks have changed too.
        std::vector<std::string> names;
    };

    // output must outlive the index, or the next Rebuild.
    Change Rebuild(const OutputLines& output, const OutputSettings& settings);
    // After a change of the lines of the output of the last Rebuild;
    // settings must be those of the last Rebuild.
    Change Update(const OutputLines& output, const OutputSettings& settings, const LinesChange& lines);

    int Count() const { return static_cast<int>(m_places.size()); }
    const FontCharacter& At(int index) const;
    // Every character, each read whole.
    std::vector<FontCharacter> Characters() const;
    // The name in the character's header, nothing without a header; known
    // without reading the character whole.
    std::optional<std::string_view> Name(int index) const;
    // Another character of the output has the same name.
    bool NameRepeated(int index) const;
    // What the overview marks the character with: a broken record, data
    // lines edited by hand, rows wider than a data line's byte, dots no
    // data line shows, a name used twice.
    std::vector<Problem> Marks(int index) const;
    // The first character named after code: its letter, or the code
    // written 0x41 or U+0041; -1 when there is none.
    int FindCode(char32_t code) const;

private:
    // What is known of a character before it is read whole: its record line
    // and its header's name, by number. Eight bytes each, where a whole
    // character is 72: an index over tens of thousands wrote, read back and
    // freed more bytes of those than the search for the records reads
    // (corebench's IndexFiftyThousand).
    // A name's number in m_names, or one of these two: a block written
    // without a name is not counted, as such blocks are many and not one
    // name used twice.
    static constexpr NameCounts::Id NoHeader = UINT32_MAX;
    static constexpr NameCounts::Id EmptyName = UINT32_MAX - 1;
    struct Place {
        int recordLine = 0;
        NameCounts::Id name = NoHeader;
    };

    std::optional<std::string_view> NameOf(const Place& place) const;
    // The place of a character read whole, its name counted.
    Place Counted(const FontCharacter& character);
    void Uncount(const Place& place);
    // Keeps the first character of each code current when the characters
    // from first on, removed, give way to added, before they take their
    // place: a key typed in one name must not make the sample read the
    // code of every name of the font again. The removed are forgotten before
    // their names are counted off, the added learned after.
    void ForgetCodes(int first, std::span<const Place> removed);
    void LearnCodes(int first, int removed, std::span<const FontCharacter> added);
    void TakeChangedNames(Change& change);

    std::vector<Place> m_places;
    // The characters read whole, one for each place once any has been.
    mutable std::vector<std::unique_ptr<FontCharacter>> m_read;
    const OutputLines* m_output = nullptr;
    OutputSettings m_settings;
    NameCounts m_names;
    // The net change of each name's count during one update.
    std::unordered_map<std::string, int> m_changedNames;
    // Made when first asked for: a sample text looks up every letter at
    // every paint.
    mutable CodeTable m_codes;
    mutable bool m_codesKnown = false;
};

} // namespace glyph
