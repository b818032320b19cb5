#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// How many characters bear each name. The font index counts tens of
// thousands of names each time the overview opens; with a node per name,
// counting them was two thirds of the index's time. Here the names lie in
// one text and a small table of hashes leads to them, so a look-up touches
// two places in memory, and clearing frees three blocks.
class NameCounts {
public:
    void Clear();
    // Room for this many names without growing.
    void Reserve(std::size_t names);
    // The name's count once by is added to it (taken away when negative).
    int Add(std::string_view name, int by);
    int Count(std::string_view name) const;

    // Names added once each, one after another: each is counted a few names
    // later, once its slot has been fetched from memory, as counting a whole
    // font would otherwise wait on memory for nearly every name. A name must
    // stay as it is until it is counted, at the latest when the batch ends.
    class Batch;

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
    // Far enough ahead for a slot to arrive while the names before it are
    // counted, near enough that it is still in the cache when its turn comes.
    static constexpr std::size_t Ahead = 16;

    static Key KeyOf(std::string_view name);
    void Fetch(const Key& key) const;
    void AddOne(const Key& key);

    friend class Batch;
    // The slot holding the name, or the free slot where it would go.
    Slot& Find(const Key& key) const;
    int Add(const Key& key, int by);
    // Room for at least this many names, the names no character bears any
    // more dropped: a name is kept at zero until then, as an edit takes a
    // name away and puts it back at once.
    void Grow(std::size_t names);

    std::string_view NameOf(const Entry& entry) const { return std::string_view(m_text).substr(entry.at, entry.size); }

    std::vector<Entry> m_entries;
    std::string m_text;
    // A power of two in size, never more than three quarters used.
    mutable std::vector<Slot> m_slots;
};

class NameCounts::Batch {
public:
    explicit Batch(NameCounts& counts)
        : m_counts(counts)
    {
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Counts the names still waiting.
    ~Batch();

    void Add(std::string_view name);

private:
    NameCounts& m_counts;
    std::array<Key, Ahead> m_waiting{};
    std::size_t m_added = 0;
};

} // namespace glyph
