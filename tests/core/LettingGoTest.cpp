#include "support/LettingGo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace glyph;

namespace {

// Tells where and how often it was given back.
struct Watched {
    std::shared_ptr<std::vector<std::thread::id>> endedOn;
    ~Watched()
    {
        if (endedOn)
            endedOn->push_back(std::this_thread::get_id());
    }
    explicit Watched(std::shared_ptr<std::vector<std::thread::id>> ended)
        : endedOn(std::move(ended))
    {
    }
    Watched(Watched&& other) noexcept = default;
    Watched& operator=(Watched&& other) noexcept = default;
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
};

} // namespace

// Each value is given back once, off the caller's thread, and by the time
// the next one is let go or the holder ends.
TEST(LettingGo, GivesEachValueBackOnceOnAThreadOfItsOwn)
{
    auto first = std::make_shared<std::vector<std::thread::id>>();
    auto second = std::make_shared<std::vector<std::thread::id>>();
    {
        LettingGo holder;
        holder.Let(Watched(first));
        holder.Let(Watched(second));
        ASSERT_EQ(first->size(), 1U);
        EXPECT_NE(first->front(), std::this_thread::get_id());
    }
    ASSERT_EQ(second->size(), 1U);
    EXPECT_NE(second->front(), std::this_thread::get_id());
}
