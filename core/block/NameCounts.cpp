#include "block/NameCounts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace glyph {
namespace {

std::size_t SlotsFor(std::size_t names)
{
    return std::bit_ceil(std::max<std::size_t>(16, names * 4 / 3 + 1));
}

// Every bit of either word reaches most bits of the result: a multiply
// carries each bit upwards, and the shift after it brings the high half
// back down.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t mixed = (a ^ std::rotl(b, 32)) * 0x9E3779B97F4A7C15U;
    mixed ^= mixed >> 32U;
    mixed *= 0xD6E8FEB86659FD93U;
    return mixed ^ mixed >> 32U;
}

std::uint64_t Load8(const char* at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

std::uint64_t Load4(const char* at)
{
    std::uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

std::uint64_t Byte(char ch)
{
    return static_cast<unsigned char>(ch);
}

// A name is mostly a few bytes: it is read as at most two words, which may
// overlap, and mixed by multiplications. std::hash, out of line and a word
// at a time, was a fifth of counting the names of a font (corebench's
// IndexFiftyThousand).
std::uint64_t HashOf(std::string_view name)
{
    constexpr std::uint64_t First = 0xa0761d6478bd642fU;
    constexpr std::uint64_t Second = 0xe7037ed1a0b428dbU;
    const char* at = name.data();
    std::size_t size = name.size();
    std::uint64_t seed = First ^ size;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (size > 16) {
        for (; size > 16; at += 16, size -= 16)
            seed = Mix(Load8(at) ^ Second, Load8(at + 8) ^ seed);
        a = Load8(at + size - 16);
        b = Load8(at + size - 8);
    } else if (size >= 8) {
        a = Load8(at);
        b = Load8(at + size - 8);
    } else if (size >= 4) {
        a = Load4(at);
        b = Load4(at + size - 4);
    } else if (size > 0) {
        a = Byte(at[0]) << 16U | Byte(at[size / 2]) << 8U | Byte(at[size - 1]);
    }
    return Mix(Mix(a ^ Second, b ^ seed) ^ First, seed ^ Second);
}

// The slot's place comes from the low bits of the hash and its tag from the
// high ones, so that the tag tells apart what shares a place.
std::uint32_t TagOf(std::uint64_t hash)
{
    return static_cast<std::uint32_t>(hash >> 32U);
}

} // namespace

NameCounts::Key NameCounts::KeyOf(std::string_view name)
{
    return {name, HashOf(name)};
}

inline NameCounts::Slot& NameCounts::Find(const Key& key) const
{
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = TagOf(key.hash);
    for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.entry == 0 || (slot.hash == tag && NameOf(m_entries[slot.entry - 1]) == key.name))
            return slot;
    }
}

inline NameCounts::Counted NameCounts::Add(const Key& key, int by)
{
    if (m_used >= m_full)
        Grow(m_used + 1);
    Slot& slot = Find(key);
    if (slot.entry != 0) {
        const Id id = slot.entry - 1;
        return {id, m_entries[id].count += by};
    }
    const Entry entry{key.at == NotInText ? static_cast<std::uint32_t>(m_text.size()) : key.at,
        static_cast<std::uint32_t>(key.name.size()), by};
    if (key.at == NotInText)
        m_text += key.name;
    Id id = 0;
    if (m_free.empty()) {
        id = static_cast<Id>(m_entries.size());
        m_entries.push_back(entry);
    } else {
        id = m_free.back();
        m_free.pop_back();
        m_entries[id] = entry;
    }
    slot = {TagOf(key.hash), id + 1};
    ++m_used;
    return {id, by};
}

void NameCounts::Clear()
{
    m_entries.clear();
    m_free.clear();
    m_text.clear();
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_used = 0;
}

void NameCounts::Reserve(std::size_t names)
{
    if (SlotsFor(names) > m_slots.size())
        Grow(names);
    m_entries.reserve(names);
}

NameCounts::Counted NameCounts::Add(std::string_view name, int by)
{
    return Add(KeyOf(name), by);
}

int NameCounts::AddTo(Id id, int by)
{
    return m_entries[id].count += by;
}

void NameCounts::CountAll(std::string names, std::span<const std::uint32_t> ends, std::span<Id> numbers)
{
    // Room first: growing compacts the text, and the names stand in it.
    Reserve(m_used + ends.size());
    const auto base = static_cast<std::uint32_t>(m_text.size());
    if (m_text.empty())
        m_text = std::move(names);
    else
        m_text += names;
    const std::string_view text(m_text);
    // Far enough ahead for a slot to arrive while the names before it are
    // counted, near enough that it is still in the cache when its turn comes.
    constexpr std::size_t Ahead = 16;
    std::array<Key, Ahead> waiting{};
    std::uint32_t from = 0;
    for (std::size_t k = 0; k < ends.size() + Ahead; ++k) {
        Key& key = waiting[k % Ahead];
        if (k >= Ahead)
            numbers[k - Ahead] = Add(key, 1).id;
        if (k < ends.size()) {
            key = KeyOf(text.substr(base + from, ends[k] - from));
            key.at = base + from;
            from = ends[k];
            // The one compiler built-in of the core: without it corebench's
            // IndexFiftyThousand takes a tenth longer (2.53 ms against 2.30).
            // Asked for here and not in a function of its own: GCC finds a
            // function that only fetches free of effects and drops its calls.
            __builtin_prefetch(&m_slots[key.hash & (m_slots.size() - 1)]);
        }
    }
}

int NameCounts::Count(std::string_view name) const
{
    if (m_slots.empty())
        return 0;
    const Slot& slot = Find(KeyOf(name));
    return slot.entry == 0 ? 0 : m_entries[slot.entry - 1].count;
}

void NameCounts::Grow(std::size_t names)
{
    std::string text;
    text.reserve(m_text.capacity());
    m_free.clear();
    for (Id id = 0; id < m_entries.size(); ++id) {
        Entry& entry = m_entries[id];
        if (entry.count != 0) {
            const auto at = static_cast<std::uint32_t>(text.size());
            text += NameOf(entry);
            entry.at = at;
        } else {
            entry = {};
            m_free.push_back(id);
        }
    }
    m_text = std::move(text);
    m_used = m_entries.size() - m_free.size();
    m_slots.assign(SlotsFor(std::max(names, m_used + 1)), Slot{});
    m_full = m_slots.size() * 3 / 4 - 1;
    for (Id id = 0; id < m_entries.size(); ++id) {
        if (m_entries[id].count != 0) {
            const Key key = KeyOf(NameOf(m_entries[id]));
            Find(key) = {TagOf(key.hash), id + 1};
        }
    }
}

} // namespace glyph
