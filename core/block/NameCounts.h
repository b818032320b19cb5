#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// How many characters bear each name. The font index counts tens of
// thousands of names each time the overview opens; with a node per name,
// counting them was two thirds of the index's time. Here the names lie in
// one text and a small table of hashes leads to them, so a look-up touches
// two places in memory, and clearing frees a few blocks (corebench's
// IndexFiftyThousand).
//
// Each name has a number, which the index keeps in place of the name
// itself: a name stays where it is and keeps its number for as long as its
// count is not zero.
class NameCounts {
public:
    using Id = std::uint32_t;
    struct Counted {
        Id id = 0;
        int count = 0;
    };

    void Clear();
    // Room for this many names without growing.
    void Reserve(std::size_t names);
    // The name's number and its count once by is added to it (taken away
    // when negative).
    Counted Add(std::string_view name, int by);
    // The same for a name known by its number.
    int AddTo(Id id, int by);
    int Count(std::string_view name) const;
    int CountOf(Id id) const { return m_entries[id].count; }
    std::string_view NameOf(Id id) const { return NameOf(m_entries[id]); }

    // Counts each name of a font once, all at once: names holds them one
    // after another, and ends tells where each ends; numbers[k] is given the
    // number of name k. The text is kept as it is given, so that no name is
    // copied again. Each name is counted a few names after its slot has been
    // asked for, as the search would otherwise wait on memory for nearly
    // every name of a font.
    void CountAll(std::string names, std::span<const std::uint32_t> ends, std::span<Id> numbers);

private:
    // A name is its place in m_text, not a string of its own: the entries
    // of a whole font are then one small array and one text to write.
    struct Entry {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
        int count = 0;
    };
    // Part of the name's hash, checked before the name itself, and its
    // entry plus one: 0 marks a free slot.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;
    };

    // A name's place in m_text when it stands there already.
    static constexpr std::uint32_t NotInText = UINT32_MAX;
    struct Key {
        std::string_view name;
        std::uint64_t hash = 0;
        std::uint32_t at = NotInText;
    };

    static Key KeyOf(std::string_view name);
    // The slot holding the name, or the free slot where it would go.
    Slot& Find(const Key& key) const;
    Counted Add(const Key& key, int by);
    // Room for at least this many names, the names no character bears any
    // more dropped and their numbers free for others: a name is kept at
    // zero until then, as an edit takes a name away and puts it back at once.
    void Grow(std::size_t names);

    std::string_view NameOf(const Entry& entry) const { return std::string_view(m_text).substr(entry.at, entry.size); }

    // Indexed by number; those of m_free belong to no name.
    std::vector<Entry> m_entries;
    std::vector<Id> m_free;
    std::string m_text;
    // A power of two in size, never more than three quarters used.
    mutable std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    // The slots used at which the next new name needs more of them.
    std::size_t m_full = 0;
};

} // namespace glyph
