#include "NameCounts.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace glyph {
namespace {

std::size_t SlotsFor(std::size_t names)
{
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

void NameCounts::AddEach(const std::vector<std::string_view>& names)
{
    Reserve(m_entries.size() + names.size());
    std::vector<Key> keys(names.size());
    std::transform(names.begin(), names.end(), keys.begin(), KeyOf);
    std::size_t text = m_text.size();
    for (const std::string_view name : names)
        text += name.size();
    m_text.reserve(text);
    // Far enough ahead for a slot to arrive while the names before it are
    // counted, near enough that it is still in the cache when its turn comes.
    constexpr std::size_t Ahead = 16;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = 0; at < names.size(); ++at) {
        if (at + Ahead < names.size())
            __builtin_prefetch(&m_slots[keys[at + Ahead].hash & mask]);
        Add(keys[at], 1);
    }
}

int NameCounts::Add(const Key& key, int by)
{
    Slot& slot = Find(key);
    if (slot.entry != 0)
        return m_entries[slot.entry - 1].count += by;
    m_entries.push_back({static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(key.name.size()), by});
    m_text += key.name;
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
