/*
 * Counts names in an open-addressing hash table whose slots lead to entries, which point into one
 * shared text. Find needs a table with a free slot, so adding grows the table first and Count
 * returns early while there is none. Batch holds names back in a ring so that their slots can be
 * prefetched.
 */
#include "NameCounts.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace glyph {
namespace {

std::size_t SlotsFor(std::size_t names)
{
    // Keeps a quarter of the slots free, so that Find's probing ends: 11 names give 15 and fit 16
    // slots, while 12 give 17 and need 32.
    return std::bit_ceil(std::max<std::size_t>(16, names * 4 / 3 + 1));
}

} // namespace

NameCounts::Key NameCounts::KeyOf(std::string_view name)
{
    return {name, std::hash<std::string_view>{}(name)};
}

void NameCounts::Clear()
{
    m_entries.clear();
    m_text.clear();
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
}

void NameCounts::Reserve(std::size_t names)
{
    if (SlotsFor(names) > m_slots.size())
        Grow(names);
    m_entries.reserve(names);
}

NameCounts::Slot& NameCounts::Find(const Key& key) const
{
    const std::size_t mask = m_slots.size() - 1;
    const auto tag = static_cast<std::uint32_t>(key.hash);
    for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        // Comparing the stored hash first avoids reading the entry and its text for most other
        // names met on the way.
        if (slot.entry == 0 || (slot.hash == tag && NameOf(m_entries[slot.entry - 1]) == key.name))
            return slot;
    }
}

int NameCounts::Add(std::string_view name, int by)
{
    if (SlotsFor(m_entries.size() + 1) > m_slots.size())
        Grow(m_entries.size() + 1);
    return Add(KeyOf(name), by);
}

void NameCounts::Fetch(const Key& key) const
{
    // Only a hint: if the table grows before the name is counted, AddOne still looks the slot up
    // afresh.
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[key.hash & (m_slots.size() - 1)]);
}

void NameCounts::AddOne(const Key& key)
{
    if (SlotsFor(m_entries.size() + 1) > m_slots.size())
        Grow(m_entries.size() + 1);
    Add(key, 1);
}

void NameCounts::Batch::Add(std::string_view name)
{
    // The 17th name lands on the first one's place, so the older name is counted before it is
    // overwritten.
    Key& place = m_waiting[m_added % Ahead];
    if (m_added >= Ahead)
        m_counts.AddOne(place);
    place = KeyOf(name);
    m_counts.Fetch(place);
    ++m_added;
}

NameCounts::Batch::~Batch()
{
    // Oldest first: after 20 names k runs from 4 to 19, after 5 from 0 to 4.
    for (std::size_t k = m_added - std::min(m_added, Ahead); k < m_added; ++k)
        m_counts.AddOne(m_waiting[k % Ahead]);
}

int NameCounts::Add(const Key& key, int by)
{
    Slot& slot = Find(key);
    if (slot.entry != 0)
        return m_entries[slot.entry - 1].count += by;
    m_entries.push_back({static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(key.name.size()), by});
    m_text += key.name;
    // After the push the size is the new entry's index plus one, as a slot stores it.
    slot = {static_cast<std::uint32_t>(key.hash), static_cast<std::uint32_t>(m_entries.size())};
    return by;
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
    // Built aside because NameOf still reads the old m_text during the copy.
    std::string text;
    std::vector<Entry> entries;
    for (const Entry& entry : m_entries) {
        if (entry.count != 0) {
            entries.push_back({static_cast<std::uint32_t>(text.size()), entry.size, entry.count});
            text += NameOf(entry);
        }
    }
    m_entries = std::move(entries);
    m_text = std::move(text);
    m_slots.assign(SlotsFor(std::max(names, m_entries.size() + 1)), Slot{});
    for (std::size_t at = 0; at < m_entries.size(); ++at) {
        const Key key = KeyOf(NameOf(m_entries[at]));
        Find(key) = {static_cast<std::uint32_t>(key.hash), static_cast<std::uint32_t>(at + 1)};
    }
}

} // namespace glyph
