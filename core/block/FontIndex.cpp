#include "block/FontIndex.h"

#include "block/CharacterCode.h"

#include <algorithm>
#include <memory>

namespace glyph {
namespace {

// Beyond this many lines a change is searched in bulk rather than line by
// line, which would copy every line it reads.
constexpr int LineByLineUpTo = 1000;

} // namespace

std::vector<int> RecordLinesIn(const OutputLines& output, const std::string& marker, int begin, int end)
{
    std::vector<int> records;
    begin = std::max(begin, 0);
    end = std::min(end, output.Count() - 1);
    if (end - begin < LineByLineUpTo) {
        for (int line = begin; line <= end; ++line) {
            if (output.Line(line).find(marker) != std::string::npos)
                records.push_back(line);
        }
        return records;
    }
    output.FindEach(marker, begin - 1, [&records, end](int line, std::string_view /*above*/) {
        if (line > end)
            return false;
        records.push_back(line);
        return true;
    });
    return records;
}

FontIndex::Change FontIndex::Rebuild(const OutputLines& output, const OutputSettings& settings)
{
    Change change{0, Count(), 0, {}};
    m_places.clear();
    m_read.clear();
    m_names.Clear();
    m_codesKnown = false;
    m_output = &output;
    m_settings = settings;
    const BlockCodec codec(settings);
    // One sweep: the header of each record is read while the search has it
    // in the cache, which a second pass over tens of megabytes would not
    // (corebench's IndexFiftyThousand and FontIndexRebuild).
    // The count is not known before, and growing to it would fetch fresh
    // memory again and again: a block is a record and at least three data
    // lines, so this is room enough for the characters of any written font,
    // and what is never written to is never given memory.
    m_places.reserve(static_cast<std::size_t>(output.Count()) / 4 + 1);
    // The names are gathered in one text and counted after the sweep:
    // counting each as it was found made the table of names and the text
    // searched push each other out of the cache.
    std::string names;
    std::vector<std::uint32_t> nameEnds;
    output.FindEach(codec.Marker(), -1, [&](int line, std::string_view above) {
        Place& place = m_places.emplace_back(Place{line, NoHeader});
        if (const auto name = line > 0 ? codec.HeaderName(above) : std::nullopt) {
            place.name = EmptyName;
            if (!name->empty()) {
                place.name = 0;
                names += *name;
                nameEnds.push_back(static_cast<std::uint32_t>(names.size()));
            }
        }
        return true;
    });
    std::vector<NameCounts::Id> numbers(nameEnds.size());
    m_names.CountAll(std::move(names), nameEnds, numbers);
    auto number = numbers.begin();
    for (Place& place : m_places) {
        if (place.name < EmptyName)
            place.name = *number++;
    }
    change.added = Count();
    return change;
}

FontIndex::Change FontIndex::Update(const OutputLines& output, const OutputSettings& settings, const LinesChange& lines)
{
    // A block reaches from the header above its record to the line after
    // its last data line, which ends the data lines: the records from 13
    // lines above the change to the line after it may have another block
    // now. The lines after the change only move.
    const int from = lines.first - GridSide - 1;
    const int to = lines.first + lines.removed;
    const auto byLine = [](const Place& place, int line) { return place.recordLine < line; };
    const auto begin = std::lower_bound(m_places.begin(), m_places.end(), from, byLine);
    const auto end = std::lower_bound(begin, m_places.end(), to + 1, byLine);
    // Characters are read whole later from what the update was given.
    m_output = &output;
    m_settings = settings;
    Change change;
    change.first = static_cast<int>(begin - m_places.begin());
    change.removed = static_cast<int>(end - begin);
    ForgetCodes(change.first, {begin, end});
    // All are counted off before any is counted: a name counted anew may
    // make room in the table, which drops the names at zero.
    for (auto it = begin; it != end; ++it)
        Uncount(*it);
    const int delta = lines.added - lines.removed;
    if (delta != 0) {
        for (auto it = end; it != m_places.end(); ++it)
            it->recordLine += delta;
        for (auto it = m_read.begin() + std::min<std::ptrdiff_t>(end - m_places.begin(), std::ssize(m_read));
             it != m_read.end(); ++it) {
            if (*it)
                (*it)->recordLine += delta;
        }
    }

    std::vector<FontCharacter> found;
    std::vector<Place> places;
    const BlockCodec codec(settings);
    for (const int line : RecordLinesIn(output, codec.Marker(), from, to + delta)) {
        found.push_back(*codec.Read(output, line));
        places.push_back(Counted(found.back()));
    }
    change.added = static_cast<int>(found.size());
    LearnCodes(change.first, change.removed, found);
    // A key typed changes a line or two and leaves as many characters as
    // it found: they are taken over where they stand, without moving the
    // thousands after them.
    std::vector<std::unique_ptr<FontCharacter>> read;
    if (!m_read.empty()) {
        for (FontCharacter& character : found)
            read.push_back(std::make_unique<FontCharacter>(std::move(character)));
    }
    if (change.added == change.removed) {
        std::copy(places.begin(), places.end(), begin);
        if (!m_read.empty())
            std::move(read.begin(), read.end(), m_read.begin() + change.first);
    } else {
        m_places.insert(m_places.erase(begin, end), places.begin(), places.end());
        if (!m_read.empty()) {
            const auto at = m_read.erase(m_read.begin() + change.first, m_read.begin() + change.first + change.removed);
            m_read.insert(at, std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        }
    }
    TakeChangedNames(change);
    return change;
}

void FontIndex::ForgetCodes(int first, std::span<const Place> removed)
{
    if (!m_codesKnown)
        return;
    const int end = first + static_cast<int>(removed.size());
    for (const Place& place : removed) {
        const auto name = NameOf(place);
        const auto code = name ? CodeOfName(*name) : std::nullopt;
        if (!code)
            continue;
        CodeTable::Use& use = m_codes.At(*code);
        if (--use.count > 0 && use.first >= first && use.first < end) {
            // Which of its others comes first is known only by looking.
            m_codesKnown = false;
            return;
        }
    }
}

void FontIndex::LearnCodes(int first, int removed, std::span<const FontCharacter> added)
{
    if (!m_codesKnown)
        return;
    const int end = first + removed;
    if (const int delta = static_cast<int>(added.size()) - removed; delta != 0) {
        m_codes.ForEach([end, delta](CodeTable::Use& use) {
            if (use.first >= end)
                use.first += delta;
        });
    }
    for (int at = first; const FontCharacter& character : added) {
        if (const auto code = character.hasHeader ? CodeOfName(character.name) : std::nullopt) {
            CodeTable::Use& use = m_codes.At(*code);
            use.first = use.count++ == 0 ? at : std::min(use.first, at);
        }
        ++at;
    }
}

FontIndex::Place FontIndex::Counted(const FontCharacter& character)
{
    Place place{character.recordLine, character.hasHeader ? EmptyName : NoHeader};
    if (character.hasHeader && !character.name.empty()) {
        place.name = m_names.Add(character.name, 1).id;
        ++m_changedNames[character.name];
    }
    return place;
}

void FontIndex::Uncount(const Place& place)
{
    if (place.name >= EmptyName)
        return;
    --m_changedNames[std::string(m_names.NameOf(place.name))];
    m_names.AddTo(place.name, -1);
}

void FontIndex::TakeChangedNames(Change& change)
{
    // Other characters of a name change only where the name turns from
    // once to many or back; a name taken away and put back, as a key typed
    // in a block does, changes none.
    for (const auto& [name, by] : m_changedNames) {
        const int count = m_names.Count(name);
        if ((count > 1) != (count - by > 1))
            change.names.push_back(name);
    }
    m_changedNames.clear();
    std::sort(change.names.begin(), change.names.end());
}

const FontCharacter& FontIndex::At(int index) const
{
    if (m_read.empty())
        m_read.resize(m_places.size());
    std::unique_ptr<FontCharacter>& read = m_read[static_cast<std::size_t>(index)];
    if (!read) {
        const int line = m_places[static_cast<std::size_t>(index)].recordLine;
        read = std::make_unique<FontCharacter>(*BlockCodec(m_settings).Read(*m_output, line));
    }
    return *read;
}

std::vector<FontCharacter> FontIndex::Characters() const
{
    // Read here and not kept: whoever asks for all of them has them.
    std::vector<FontCharacter> characters;
    characters.reserve(m_places.size());
    const BlockCodec codec(m_settings);
    for (std::size_t at = 0; at < m_places.size(); ++at) {
        if (!m_read.empty() && m_read[at])
            characters.push_back(*m_read[at]);
        else
            characters.push_back(*codec.Read(*m_output, m_places[at].recordLine));
    }
    return characters;
}

std::optional<std::string_view> FontIndex::NameOf(const Place& place) const
{
    if (place.name == NoHeader)
        return std::nullopt;
    if (place.name == EmptyName)
        return std::string_view();
    return m_names.NameOf(place.name);
}

std::optional<std::string_view> FontIndex::Name(int index) const
{
    return NameOf(m_places[static_cast<std::size_t>(index)]);
}

bool FontIndex::NameRepeated(int index) const
{
    const Place& place = m_places[static_cast<std::size_t>(index)];
    return place.name < EmptyName && m_names.CountOf(place.name) > 1;
}

std::vector<Problem> FontIndex::Marks(int index) const
{
    // As wide as a data line such as RETLW carries.
    constexpr int DataLineBits = 8;
    const FontCharacter& character = At(index);
    const auto at = static_cast<std::size_t>(index);
    std::vector<Problem> marks;
    if (character.malformed)
        marks.emplace_back(problem::MalformedRecord{at});
    if (character.disagrees)
        marks.emplace_back(problem::DataLinesDisagree{at});
    if (character.width > DataLineBits)
        marks.emplace_back(problem::RowsTooWide{at, character.width, DataLineBits});
    if (character.hiddenDots)
        marks.emplace_back(problem::HiddenDots{at});
    if (NameRepeated(index))
        marks.emplace_back(problem::NameRepeated{at});
    return marks;
}

int FontIndex::FindCode(char32_t code) const
{
    if (!m_codesKnown) {
        m_codes.Clear();
        for (int index = 0; index < Count(); ++index) {
            const auto name = Name(index);
            if (!name)
                continue;
            if (const auto named = CodeOfName(*name)) {
                CodeTable::Use& use = m_codes.At(*named);
                if (use.count++ == 0)
                    use.first = index;
            }
        }
        m_codesKnown = true;
    }
    const CodeTable::Use* found = m_codes.Find(code);
    return found == nullptr ? -1 : found->first;
}

} // namespace glyph
