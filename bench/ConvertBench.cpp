// The converter's time and peak memory beside its floor, convertfloor: a
// plain C reading of the same file that decodes every record (or reads
// every number of a table), each a process of its own, the two taking turns,
// medians of 9. Every format of the registry is a row, and --from table
// reads the C export back.
//
//   convertbench [CHARACTERS]   100,000 characters unless given

#include "block/CodeBlock.h"
#include "formats/FormatRegistry.h"
#include "grid/DotGrid.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Measure {
    double seconds = 0;
    double peakMiB = 0;
};

// Runs the program with args, its output thrown away, and waits for it.
// Exits the benchmark when it fails: a figure of a failed run is worse
// than none.
Measure Run(const std::vector<std::string>& args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What the converter warns of (a format's limits, at this size) is no
    // part of the measure; a failure still ends the benchmark.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> owned = args;
    std::vector<char*> argv;
    for (std::string& arg : owned)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "convertbench: %s cannot be started\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string call;
        for (const std::string& arg : args)
            call += " " + arg;
        std::fprintf(stderr, "convertbench: failed:%s\n", call.c_str());
        std::exit(1);
    }
    return {std::chrono::duration<double>(end - start).count(), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// characters distinct 5 x 7 blocks, as the editor writes them.
std::string Blocks(int characters)
{
    std::string text;
    for (int k = 0; k < characters; ++k) {
        glyph::DotGrid grid;
        for (int bit = 0; bit < 35; ++bit)
            grid.SetCell(1 + bit / 5, 1 + bit % 5, ((static_cast<unsigned>(k) * 2654435761U) >> (bit % 29) & 1) != 0);
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", 0x100 + k);
        for (const std::string& line : glyph::CodeBlockLines(grid, {5, 7}, {.characterName = name}))
            text += line + "\r\n";
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    // A child of its own writes the blocks: a child's peak memory counts
    // the memory of the process it was started from, which must stay
    // small for the figures to be the converter's.
    if (argc == 4 && std::string(argv[1]) == "--write") {
        std::ofstream(argv[3], std::ios::binary) << Blocks(std::max(1, std::atoi(argv[2])));
        return 0;
    }
    const int characters = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100'000;
    const std::filesystem::path bin = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string converter = (bin / "pontmatrix-export").string();
    const std::string floor = (bin / "convertfloor").string();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pontmatrix-convertbench";
    std::filesystem::create_directories(folder);
    const std::string blocks = (folder / "font.inc").string();
    const std::string table = (folder / "font.c").string();
    Run({(bin / "convertbench").string(), "--write", std::to_string(characters), blocks});
    // The table is the converter's own C export, made untimed.
    Run({converter, "--format", "c", "-o", table, blocks});
    const double blocksMiB = static_cast<double>(std::filesystem::file_size(blocks)) / (1 << 20);
    const double tableMiB = static_cast<double>(std::filesystem::file_size(table)) / (1 << 20);

    struct Row {
        std::string name;
        std::vector<std::string> call;
        std::vector<std::string> floorCall;
        double inputMiB;
    };
    std::vector<Row> rows;
    for (const glyph::ExportFormat* format : glyph::ExportFormats()) {
        const std::string id(format->Id());
        rows.push_back({"--format " + id, {converter, "--format", id, blocks}, {floor, "blocks", blocks}, blocksMiB});
    }
    rows.push_back({"--from table", {converter, "--from", "table", "--size", "5x7", "--format", "c", table},
        {floor, "table", table}, tableMiB});

    std::printf("\nthe converter over %d characters (%.1f MiB of blocks, a %.1f MiB C table), beside convertfloor;\n"
                "each a process of its own, medians of 9 taking turns\n",
        characters, blocksMiB, tableMiB);
    std::printf(
        "  %-18s %9s %9s %7s %10s %10s %7s\n", "call", "s", "floor s", "ratio", "peak MiB", "floor MiB", "/input");
    for (const Row& row : rows) {
        std::vector<double> time, floorTime, peak, floorPeak;
        for (int run = 0; run < 9; ++run) {
            const Measure measured = Run(row.call);
            const Measure floorMeasured = Run(row.floorCall);
            time.push_back(measured.seconds);
            peak.push_back(measured.peakMiB);
            floorTime.push_back(floorMeasured.seconds);
            floorPeak.push_back(floorMeasured.peakMiB);
        }
        std::printf("  %-18s %9.3f %9.3f %7.2f %10.1f %10.1f %7.2f\n", row.name.c_str(), Median(time),
            Median(floorTime), Median(time) / Median(floorTime), Median(peak), Median(floorPeak),
            Median(peak) / row.inputMiB);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
