#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// How many characters bear each name. The font index counts tens of
// thousands of names each time the overview opens; with a node per name,
// counting them took three times as long as reading the whole output. Here
// the names lie in one text and a small table of hashes leads to them, so
// a look-up touches two places in memory, and clearing frees two blocks.
class NameCounts {
public:
    void Clear();
    // Room for this many names without growing.
    void Reserve(std::size_t names);
    // The name's count once by is added to it (taken away when negative).
    int Add(std::string_view name, int by);
    // Each name added once: the table is looked into a few names ahead, so
    // that fetching slots from memory overlaps, as counting a whole font
    // would otherwise wait on memory for nearly every name.
    void AddEach(const std::vector<std::string_view>& names);
    int Count(std::string_view name) const;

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

    struct Key {
        std::string_view name;
        std::size_t hash = 0;
    };
    static Key KeyOf(std::string_view name);
    // The slot holding the name, or the free slot where it would go.
    Slot& Find(const Key& key) const;
    int Add(const Key& key, int by);
    // Room for names live ones and more, dropping the names no character
    // bears any more: a name is kept at zero until then, as an edit takes
    // a name away and puts it back at once.
    void Grow(std::size_t names);

    std::string_view NameOf(const Entry& entry) const { return std::string_view(m_text).substr(entry.at, entry.size); }

    std::vector<Entry> m_entries;
    std::string m_text;
    // A power of two in size, never more than three quarters used.
    mutable std::vector<Slot> m_slots;
};

} // namespace glyph
