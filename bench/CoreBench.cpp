// The two hot paths of the core on a large output, each beside the floor it
// is judged against: one plain std::string::find pass over the same text.

#include "Font.h"
#include "block/BlockCodec.h"
#include "block/BlockEdits.h"
#include "block/CodeBlock.h"
#include "block/FontIndex.h"
#include "block/RecordWalk.h"
#include "block/RewritePlan.h"
#include "formats/FontExport.h"
#include "text/LineStore.h"
#include "text/MemoryOutputLines.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace glyph;

namespace {

constexpr int AppendsPerIteration = 10;

// A header at line 0, the only record line at line 1, then data lines.
std::string OutputWithOneRecord(int lines)
{
    std::string text = ";CHAR [A]\r\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\r\n";
    for (int i = 2; i < lines; ++i)
        text += "RETLW B'10001'\r\n";
    return text;
}

void WriteCodeBlockAt(benchmark::State& state)
{
    const std::string prepared = OutputWithOneRecord(static_cast<int>(state.range(0)));
    DotGrid grid;
    grid.SetCell(1, 2, true);
    const OutputSettings settings;
    for (auto _ : state) {
        // A fresh output each time keeps it at its size; only the appends
        // are timed. The room reserved for them leaves out the buffer's
        // occasional doubling, which a long run spreads over all appends.
        std::string text(prepared.size() + 64 * 1024, ' ');
        text = prepared;
        MemoryOutputLines output(std::move(text));
        // Making the output has just swept the caches; a first block, not
        // timed, brings the end of the text back in as any use would.
        WriteCodeBlock(grid, 5, 7, settings, output);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < AppendsPerIteration; ++i)
            WriteCodeBlock(grid, 5, 7, settings, output);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count() / AppendsPerIteration);
        benchmark::DoNotOptimize(output.Count());
    }
}
BENCHMARK(WriteCodeBlockAt)->Arg(100)->Arg(100'000)->UseManualTime()->Iterations(2000);

void LoadPreviousRecordFromTheEnd(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const MemoryOutputLines output(OutputWithOneRecord(lines));
    // Stand the walk on the last line by loading a record there from an
    // output that has one.
    RecordWalk atEnd;
    DotGrid grid;
    const OutputSettings settings;
    atEnd.LoadNextRecord(grid, settings, MemoryOutputLines(std::string(lines - 1, '\n') + ";EC:P"));
    if (atEnd.CurrentRecordLine() != lines - 1)
        state.SkipWithError("the walk did not reach the last line");
    for (auto _ : state) {
        RecordWalk walk = atEnd;
        const WalkResult result = walk.LoadPreviousRecord(grid, settings, output);
        if (!result.loaded || walk.CurrentRecordLine() != 1)
            state.SkipWithError("the walk did not load line 1");
    }
}
BENCHMARK(LoadPreviousRecordFromTheEnd)->Arg(100'000);

// The same search over the line store that mirrors the output box: the
// text in chunks, the lines without their CR.
void LineStoreFindBefore(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    std::string text = OutputWithOneRecord(lines);
    std::erase(text, '\r');
    LineStore store;
    store.Assign(text);
    const std::string marker = RecordMarker({});
    for (auto _ : state) {
        if (store.FindBefore(marker, store.Count()) != 1)
            state.SkipWithError("the search did not find line 1");
    }
}
BENCHMARK(LineStoreFindBefore)->Arg(100'000)->Arg(1'000'000);

// Blocks of the letter A, nine lines each, to the given number of lines.
std::string OutputOfBlocks(int lines)
{
    DotGrid grid;
    grid.SetAllFromBits("0111");
    const OutputSettings settings{.characterName = std::string(1, 'A')};
    MemoryOutputLines output;
    while (output.Count() < lines)
        WriteCodeBlock(grid, 5, 7, settings, output);
    return output.Text();
}

// Keeping the font's characters current while a key is typed in the middle
// of the output: the change of one line told to the index.
void FontIndexAfterAKey(benchmark::State& state)
{
    MemoryOutputLines output(OutputOfBlocks(static_cast<int>(state.range(0))));
    const OutputSettings settings;
    FontIndex index;
    index.Rebuild(output, settings);
    const int middle = output.Count() / 2;
    const LinesChange key{middle, 1, 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(index.Update(output, settings, key));
    state.counters["characters"] = index.Count();
}
BENCHMARK(FontIndexAfterAKey)->Arg(100'000);

// The whole index made anew, as a change of the comment sign makes it.
void FontIndexRebuild(benchmark::State& state)
{
    const MemoryOutputLines output(OutputOfBlocks(static_cast<int>(state.range(0))));
    FontIndex index;
    for (auto _ : state)
        benchmark::DoNotOptimize(index.Rebuild(output, {}));
}
BENCHMARK(FontIndexRebuild)->Arg(100'000);

// Distinct characters, 5 × 7, named by codes from U+0100 on.
std::string DistinctCharacters(int count)
{
    const BlockCodec codec({});
    std::string text;
    for (int k = 0; k < count; ++k) {
        DotGrid::CellSet cells;
        for (int bit = 0; bit < 14; ++bit)
            cells[static_cast<std::size_t>(DotGrid::CellIndex(1 + bit / 5, 1 + bit % 5) - 1)] = (k >> bit & 1) != 0;
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", 0x100 + k);
        for (const std::string& line : codec.Block(cells, {5, 7}, name))
            text += line + "\r\n";
    }
    return text;
}

std::string TenThousandCharacters()
{
    return DistinctCharacters(10'000);
}

// The index the overview opens with, over 50,000 characters of distinct
// names, beside its floor: one find pass over the same text, finding every
// record marker. The two take turns, so that what else the machine does at
// the time weighs on both; the time is the index's, and "ratio" the median
// of the index's times over the median of the floor's.
int FindEveryRecord(const std::string& text, const std::string& marker)
{
    int found = 0;
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        ++found;
    return found;
}

void IndexFiftyThousand(benchmark::State& state)
{
    const std::string text = DistinctCharacters(50'000);
    const MemoryOutputLines output(text);
    const std::string marker = RecordMarker({});
    std::vector<double> index;
    std::vector<double> floor;
    const auto seconds
        = [](auto since) { return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count(); };
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(FindEveryRecord(text, marker));
        floor.push_back(seconds(start));
        start = std::chrono::steady_clock::now();
        {
            FontIndex built;
            benchmark::DoNotOptimize(built.Rebuild(output, {}));
        }
        index.push_back(seconds(start));
        state.SetIterationTime(index.back());
    }
    const auto median = [](std::vector<double> times) {
        std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
        return times[times.size() / 2];
    };
    state.counters["floor_ms"] = median(floor) * 1000;
    state.counters["ratio"] = median(index) / median(floor);
}
BENCHMARK(IndexFiftyThousand)->Unit(benchmark::kMillisecond)->UseManualTime();

// Exporting 10,000 characters in each format of the registry (a row each,
// named after the format), the characters found and the text written;
// beside it, the floor: reading them, the font index built over the same
// output.
void ExportTenThousand(benchmark::State& state, const ExportFormat* format)
{
    const MemoryOutputLines output(TenThousandCharacters());
    ExportOptions options;
    options.format = format;
    options.layout.radix = 16;
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportText(ExportCharacters(output, options), options));
}
const bool exportRows = [] {
    for (const ExportFormat* format : ExportFormats()) {
        const std::string name = "ExportTenThousand/" + std::string(format->Id());
        benchmark::RegisterBenchmark(name.c_str(), ExportTenThousand, format)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

void ReadTenThousandFloor(benchmark::State& state)
{
    const MemoryOutputLines output(TenThousandCharacters());
    FontIndex index;
    for (auto _ : state)
        benchmark::DoNotOptimize(index.Rebuild(output, {}));
}
BENCHMARK(ReadTenThousandFloor)->Unit(benchmark::kMillisecond);

// The 95 printable ASCII characters of the X11 5 × 7 font drawn, put into a
// 5 × 7 window and written as blocks; beside it, the floor: the same 95
// blocks written by the core alone, from a grid already drawn.
void ImportPrintableAscii(benchmark::State& state)
{
    std::string error;
    const auto font = fontread::Font::OpenFile("/usr/share/fonts/X11/misc/5x7.pcf.gz", 0, error);
    if (!font || !font->SetPixelSize(7)) {
        state.SkipWithError("the 5 x 7 font of xfonts-base cannot be read");
        return;
    }
    for (auto _ : state) {
        MemoryOutputLines output;
        for (char32_t code = 0x20; code < 0x7F; ++code) {
            DotGrid grid;
            if (const auto picture = font->Render(code))
                grid.SetCells(fontread::Place(*picture, font->Ascent(), {5, 7}, {}).cells);
            const OutputSettings settings{.characterName = std::string(1, static_cast<char>(code))};
            WriteCodeBlock(grid, 5, 7, settings, output);
        }
        benchmark::DoNotOptimize(output.Count());
    }
}
BENCHMARK(ImportPrintableAscii);

void WriteNinetyFiveBlocksFloor(benchmark::State& state)
{
    DotGrid grid;
    grid.SetAllFromBits("0111010001");
    for (auto _ : state) {
        MemoryOutputLines output;
        for (char32_t code = 0x20; code < 0x7F; ++code) {
            const OutputSettings settings{.characterName = std::string(1, static_cast<char>(code))};
            WriteCodeBlock(grid, 5, 7, settings, output);
        }
        benchmark::DoNotOptimize(output.Count());
    }
}
BENCHMARK(WriteNinetyFiveBlocksFloor);

void FindFloor(benchmark::State& state)
{
    const std::string text = OutputWithOneRecord(static_cast<int>(state.range(0)));
    const std::string marker = RecordMarker({});
    // Searching from past the only marker crosses the whole text, as the
    // walk from the end does.
    const std::size_t from = text.find(marker) + 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find(marker, from));
}
BENCHMARK(FindFloor)->Arg(100'000)->Arg(1'000'000);

} // namespace

BENCHMARK_MAIN();
