#include "support/Prefault.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace glyph;

// Memory given ahead keeps what it holds, from any start to any end, on the
// threads and on the caller's, written or not yet.
TEST(Prefault, GivesMemoryWithoutChangingWhatItHolds)
{
    constexpr std::size_t Bytes = std::size_t{6} << 20;
    std::vector<std::uint8_t> held(Bytes);
    for (std::size_t k = 0; k < held.size(); ++k)
        held[k] = static_cast<std::uint8_t>(k * 7 + 3);
    Prefault(held.data() + 5, held.size() - 11);
    PrefaultHere(held.data() + 1, held.size() / 2);
    Prefault(held.data(), 100);
    for (std::size_t k = 0; k < held.size(); ++k)
        ASSERT_EQ(held[k], static_cast<std::uint8_t>(k * 7 + 3)) << k;

    std::vector<std::uint32_t> coming;
    coming.reserve(Bytes / sizeof(std::uint32_t));
    Prefault(coming.data(), coming.capacity() * sizeof(std::uint32_t));
    for (std::size_t k = 0; k < coming.capacity(); ++k)
        coming.push_back(static_cast<std::uint32_t>(k));
    for (std::size_t k = 0; k < coming.size(); ++k)
        ASSERT_EQ(coming[k], k);
}
