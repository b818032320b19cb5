#pragma once

// What the window benchmarks share: a run of this same program as a child,
// so that a measure of memory or of start-up begins in a fresh process, and
// the median they report.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

struct ChildRun {
    // The first the child wrote to its standard output, and when.
    std::string answer;
    std::chrono::steady_clock::time_point answered;
    // The resources the child used, peak memory among them.
    rusage usage{};
};

// Starts this program again with args and waits for it to end. Exits the
// benchmark when the child cannot be started or says nothing, as a figure
// from a run that failed would be worse than none.
inline ChildRun RunSelf(const std::vector<std::string>& args)
{
    int toParent[2];
    if (pipe(toParent) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toParent[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toParent[0]);
    static char self[] = "/proc/self/exe";
    std::vector<std::string> owned = args;
    std::vector<char*> argv{self};
    for (std::string& arg : owned)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawn(&child, self, &actions, nullptr, argv.data(), environ) != 0)
        std::exit(1);
    close(toParent[1]);
    char answer[64] = {};
    const ssize_t got = read(toParent[0], answer, sizeof answer - 1);
    ChildRun run{.answer = got > 0 ? std::string(answer, static_cast<size_t>(got)) : std::string(),
        .answered = std::chrono::steady_clock::now()};
    close(toParent[0]);
    posix_spawn_file_actions_destroy(&actions);

    int status = 0;
    wait4(child, &status, 0, &run.usage);
    if (run.answer.empty()) {
        std::fprintf(stderr, "the child run %s gave no answer\n", args.empty() ? "" : args.front().c_str());
        std::exit(1);
    }
    return run;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
