#include "support/InParallel.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace glyph {
namespace {

// Threads started once and kept: started anew for every batch of a font's
// text, their starts, stacks and cold caches took a fifth of the time they
// saved (convertbench's rows).
class Pool {
public:
    explicit Pool(std::size_t size)
    {
        for (std::size_t k = 0; k < size; ++k) {
            try {
                m_threads.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // Runs every part, the caller's thread taking its share, with no more
    // threads than parts woken to help; one run at a time, and none from
    // within a part.
    void Run(std::size_t parts, const std::function<void(std::size_t)>& run)
    {
        const std::lock_guard runs(m_running);
        const std::size_t helpers = std::min(m_threads.size(), parts - 1);
        {
            const std::lock_guard lock(m_mutex);
            m_work = &run;
            m_parts = parts;
            m_next = 0;
            m_wanted = helpers;
            m_joined = 0;
            m_busy = 0;
            m_generation.fetch_add(1, std::memory_order_release);
        }
        for (std::size_t k = 0; k < helpers; ++k)
            m_wake.notify_one();
        // The caller takes parts until none are left, so a helper that
        // comes late, or not at all, only leaves it more to do; then the
        // run takes no more helpers, and waits for those it has.
        TakeParts(run, parts);
        std::unique_lock lock(m_mutex);
        m_wanted = m_joined;
        m_idle.wait(lock, [this] { return m_busy == 0; });
        m_work = nullptr;
    }

    static bool InPart() { return t_inPart; }

private:
    void TakeParts(const std::function<void(std::size_t)>& run, std::size_t parts)
    {
        t_inPart = true;
        for (std::size_t part = m_next++; part < parts; part = m_next++)
            run(part);
        t_inPart = false;
    }

    void Serve()
    {
        std::uint64_t seen = 0;
        for (;;) {
            // A run that soon follows the last is joined without sleeping
            // first: waking a sleeping thread took longer than many a part
            // (convertbench's rows).
            constexpr int Spins = 100000;
            for (int spin = 0; spin < Spins && m_generation.load(std::memory_order_acquire) == seen; ++spin) { }
            const std::function<void(std::size_t)>* work = nullptr;
            std::size_t parts = 0;
            {
                std::unique_lock lock(m_mutex);
                // A run with all the help it wants goes on without this one.
                while (!m_stopping && (m_generation.load() == seen || m_joined == m_wanted)) {
                    seen = m_generation.load();
                    m_wake.wait(lock);
                }
                if (m_stopping)
                    return;
                seen = m_generation.load();
                ++m_joined;
                ++m_busy;
                work = m_work;
                parts = m_parts;
            }
            TakeParts(*work, parts);
            bool last = false;
            {
                const std::lock_guard lock(m_mutex);
                last = --m_busy == 0;
            }
            if (last)
                m_idle.notify_one();
        }
    }

    static thread_local bool t_inPart;

    std::vector<std::thread> m_threads;
    std::mutex m_running;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    const std::function<void(std::size_t)>* m_work = nullptr;
    std::size_t m_parts = 0;
    std::atomic<std::size_t> m_next = 0;
    std::size_t m_wanted = 0;
    std::size_t m_joined = 0;
    std::size_t m_busy = 0;
    std::atomic<std::uint64_t> m_generation = 0;
    bool m_stopping = false;
};

thread_local bool Pool::t_inPart = false;

} // namespace

std::size_t ParallelParts()
{
    // More parts than this gain nothing on a font's text, whose parts
    // would be too small for a thread to pay for itself.
    constexpr std::size_t Most = 16;
    // The processors this program may run on, where the system tells: a
    // program kept to fewer than the machine has, with taskset or by a
    // container, only waited on threads it had no processor for.
    static const std::size_t processors = [] {
#if defined(__linux__)
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
            return static_cast<std::size_t>(CPU_COUNT(&allowed));
#endif
        return static_cast<std::size_t>(std::thread::hardware_concurrency());
    }();
    return std::clamp<std::size_t>(processors, 1, Most);
}

void InParallel(std::size_t parts, const std::function<void(std::size_t)>& work)
{
    std::vector<std::exception_ptr> thrown(parts);
    const std::function<void(std::size_t)> run = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            thrown[part] = std::current_exception();
        }
    };
    if (parts <= 1 || Pool::InPart()) {
        for (std::size_t part = 0; part < parts; ++part)
            run(part);
    } else {
        static Pool pool(ParallelParts() - 1);
        pool.Run(parts, run);
    }
    for (const std::exception_ptr& each : thrown) {
        if (each)
            std::rethrow_exception(each);
    }
}

std::size_t ParallelRanges(std::size_t count, std::size_t least)
{
    return std::clamp<std::size_t>(least == 0 ? count : count / least, 1, ParallelParts());
}

void InParallelRanges(std::size_t count, std::size_t least,
    const std::function<void(std::size_t part, std::size_t begin, std::size_t end)>& work)
{
    const std::size_t ranges = ParallelRanges(count, least);
    InParallel(ranges,
        [&](std::size_t part) { work(part, RangeBegin(count, ranges, part), RangeBegin(count, ranges, part + 1)); });
}

} // namespace glyph
