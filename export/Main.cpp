#include "ExportCommand.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
#if defined(__GLIBC__)
    // A block of the input, the tables read and the characters are each
    // megabytes, held one after another. glibc raises its bound for memory
    // of its own mapping whenever such a block is freed, and later blocks
    // then come from memory that is never given back: a bound set once
    // keeps each given back when it is let go (convertbench's peaks). Below
    // it, the lists each batch of the input and each step of the export
    // make and let go are made again in the memory the last ones had: each
    // given its own mapping, mapped, touched and given back again, they
    // were a fifth of the export, most of it on the main thread. Up to a
    // megabyte freed at the heap's top is kept for the next.
    constexpr int OwnMapping = 4 << 20;
    constexpr int KeptAtTop = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, OwnMapping);
    mallopt(M_TRIM_THRESHOLD, KeptAtTop);
#endif
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::ios::sync_with_stdio(false);
    const int status = RunExport(args, std::cin, std::cout, std::cerr, Ending::ProgramEnds);
    std::cout.flush();
    return std::cout.good() ? status : 2;
}
