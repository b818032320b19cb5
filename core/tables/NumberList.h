#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace glyph {

// One number of a table.
struct TableNumber {
    std::uint32_t value = 0;
    // The line it stands on, from 0.
    int line = 0;
};

// A table's numbers, in order, grown as a scan finds them. A vector grows
// by a copy into twice the room, and the numbers stood in memory one and a
// half times over beside the text being scanned: that copy was the peak of
// reading a table of megabytes (convertbench's "--from table"). Numbers are
// plain bytes, so the room grows with realloc, which moves a large block's
// pages rather than copying them.
class NumberList {
public:
    NumberList() = default;
    NumberList(const NumberList& other) { Append(other.begin(), other.size()); }
    NumberList(NumberList&& other) noexcept
        : m_numbers(std::exchange(other.m_numbers, nullptr))
        , m_size(std::exchange(other.m_size, 0))
        , m_room(std::exchange(other.m_room, 0))
    {
    }
    NumberList& operator=(NumberList other) noexcept
    {
        std::swap(m_numbers, other.m_numbers);
        std::swap(m_size, other.m_size);
        std::swap(m_room, other.m_room);
        return *this;
    }
    ~NumberList() { std::free(m_numbers); }

    void push_back(const TableNumber& number)
    {
        if (m_size == m_room)
            Grow(m_size + 1);
        m_numbers[m_size++] = number;
    }

    void Append(std::span<const TableNumber> numbers) { Append(numbers.data(), numbers.size()); }
    // Room for count numbers in all, made at once.
    void Reserve(std::size_t count)
    {
        if (count > m_room)
            Grow(count);
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const TableNumber* begin() const { return m_numbers; }
    const TableNumber* end() const { return m_numbers + m_size; }
    const TableNumber& operator[](std::size_t at) const { return m_numbers[at]; }
    const TableNumber& front() const { return m_numbers[0]; }
    operator std::span<const TableNumber>() const { return {m_numbers, m_size}; }

private:
    static_assert(std::is_trivially_copyable_v<TableNumber>);

    void Append(const TableNumber* numbers, std::size_t count)
    {
        if (count == 0)
            return;
        Reserve(m_size + count);
        std::memcpy(m_numbers + m_size, numbers, count * sizeof(TableNumber));
        m_size += count;
    }

    void Grow(std::size_t least)
    {
        constexpr std::size_t FirstRoom = 64;
        std::size_t room = m_room == 0 ? FirstRoom : m_room * 2;
        while (room < least)
            room *= 2;
        void* grown = std::realloc(m_numbers, room * sizeof(TableNumber));
        if (grown == nullptr)
            throw std::bad_alloc();
        m_numbers = static_cast<TableNumber*>(grown);
        m_room = room;
    }

    TableNumber* m_numbers = nullptr;
    std::size_t m_size = 0;
    std::size_t m_room = 0;
};

} // namespace glyph
