#include "support/Prefault.h"

#include "support/InParallel.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>

namespace glyph {
namespace {

// The whole pages within bytes from at on, as a first page and a count, and
// how many a thread gives at least: a quarter of a megabyte's. No pages
// where there are fewer, or the system cannot give them.
struct Pages {
    char* first = nullptr;
    std::size_t count = 0;
    std::size_t size = 0;
    std::size_t least = 0;
};

Pages PagesWithin([[maybe_unused]] const void* at, [[maybe_unused]] std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return {};
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const auto start = reinterpret_cast<std::uintptr_t>(at);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    const std::size_t least = (std::size_t{256} << 10) / page;
    if (end <= first || (end - first) / page < least)
        return {};
    // The pages as a pointer into the memory given, not made from a number.
    char* const into = static_cast<char*>(const_cast<void*>(at)) + (first - start);
    return {into, (end - first) / page, page, least};
#else
    return {};
#endif
}

void Give([[maybe_unused]] const Pages& pages, [[maybe_unused]] std::size_t begin, [[maybe_unused]] std::size_t end)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Where the system cannot, the pages are given as they are written.
    ::madvise(pages.first + begin * pages.size, (end - begin) * pages.size, MADV_POPULATE_WRITE);
#endif
}

} // namespace

void Prefault(const void* at, std::size_t bytes)
{
    const Pages pages = PagesWithin(at, bytes);
    if (pages.count > 0)
        InParallelRanges(pages.count, pages.least,
            [&pages](std::size_t, std::size_t begin, std::size_t end) { Give(pages, begin, end); });
}

void PrefaultHere(const void* at, std::size_t bytes)
{
    const Pages pages = PagesWithin(at, bytes);
    if (pages.count > 0)
        Give(pages, 0, pages.count);
}

} // namespace glyph
