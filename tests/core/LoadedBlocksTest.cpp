#include "block/LoadedBlocks.h"
#include "grid/GridHistory.h"
#include "text/MemoryOutputLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace glyph;

namespace {

// Three blocks of three lines: header, record, one data line. Record k
// holds its own code, so every record line is found by its text alone.
std::string Record(int k)
{
    return ";EC:" + std::string(1, static_cast<char>('B' + k)) + std::string(35, 'A');
}

std::string ThreeBlocks()
{
    std::string text;
    for (int k = 0; k < 3; ++k)
        text += ";CHAR [" + std::to_string(k) + "]\r\n" + Record(k) + "\r\nRETLW B'01'\r\n";
    return text;
}

} // namespace

TEST(LoadedBlocks, FollowsEditsAboveInsideAndBelowItsBlock)
{
    // Block 1's record line is line 4; its block is lines 3 … 5.
    const struct {
        const char* what;
        int first, removed;
        std::vector<std::string> lines;
        int expected; // -1: no longer there
    } cases[] = {
        {"lines put in above", 0, 0, {"x", "y"}, 6},
        {"the block above deleted", 0, 3, {}, 1},
        {"the header edited", 3, 1, {";CHAR [one]"}, 4},
        {"a line put in between header and record", 4, 0, {"x"}, 5},
        {"a data line deleted", 5, 1, {}, 4},
        {"lines put in below", 6, 0, {"x"}, 4},
        {"the block below deleted", 6, 3, {}, 4},
        {"the record line typed over", 4, 1, {";EC:PPP"}, -1},
        {"the record line deleted", 4, 1, {}, -1},
        {"the whole block deleted", 3, 3, {}, -1},
        {"everything written again as it was", 0, 9, {}, 4},
        {"everything written again with a line more on top", 0, 9, {}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryOutputLines output(ThreeBlocks());
        LoadedBlocks blocks(output);
        const auto block = blocks.Track(4, {});
        std::vector<std::string> lines = c.lines;
        if (std::string(c.what).starts_with("everything")) {
            lines = MemoryOutputLines(ThreeBlocks()).Lines();
            if (c.expected == 5)
                lines.insert(lines.begin(), "; a comment");
        }
        output.ReplaceLines(c.first, c.removed, lines);
        const auto line = blocks.Line(*block);
        EXPECT_EQ(line.value_or(-1), c.expected);
    }
}

TEST(LoadedBlocks, AnEditedRecordLineTypedBackHoldsTheBlockAgain)
{
    MemoryOutputLines output(ThreeBlocks());
    LoadedBlocks blocks(output);
    const auto block = blocks.Track(4, {});
    output.ReplaceLines(4, 1, {Record(1) + "x"});
    EXPECT_FALSE(blocks.Line(*block));
    output.ReplaceLines(4, 1, {Record(1)});
    EXPECT_EQ(blocks.Line(*block), 4);

    // Written again from the grid, the block holds its new record.
    output.ReplaceLines(4, 1, {Record(2)});
    EXPECT_FALSE(blocks.Line(*block));
    blocks.Rewritten(*block, {});
    EXPECT_EQ(blocks.Line(*block), 4);
}

// Random edits of every size, some told as larger than they were (as the
// output box tells of whole paragraphs), against a slow reference that
// finds the block again by its record, which no other line holds.
TEST(LoadedBlocks, FollowsRandomEditsAsAReferenceThatSearchesForTheRecord)
{
    std::mt19937 random(20261214);
    for (int round = 0; round < 200; ++round) {
        MemoryOutputLines output;
        std::vector<std::string> lines;
        const int count = 5 + static_cast<int>(random() % 60);
        for (int k = 0; k < count; ++k) {
            lines.push_back(";CHAR [" + std::to_string(k) + "]");
            lines.push_back(Record(k % 15) + std::to_string(k));
        }
        output.ReplaceLines(0, 0, lines);
        LoadedBlocks blocks(output);
        const int loaded = 1 + 2 * static_cast<int>(random() % static_cast<unsigned>(count));
        const std::string record = output.Line(loaded);
        const auto block = blocks.Track(loaded, {});
        for (int edit = 0; edit < 30; ++edit) {
            const int size = output.Count();
            const int first = static_cast<int>(random() % static_cast<unsigned>(size + 1));
            const int removed = static_cast<int>(random() % 4 == 0 ? random() % 40 : random() % 3);
            std::vector<std::string> added(random() % 4, "; line " + std::to_string(edit));
            // Told wider than it was: lines around the edit written again.
            const int before = std::min(first, static_cast<int>(random() % 3));
            const int end = std::min(size, first + removed);
            const int after = std::min(size - end, static_cast<int>(random() % 3));
            for (int k = 1; k <= before; ++k)
                added.insert(added.begin(), output.Line(first - k));
            for (int k = 0; k < after; ++k)
                added.push_back(output.Line(end + k));
            output.ReplaceLines(first - before, end - first + before + after, added);

            const std::vector<std::string> now = output.Lines();
            const auto found = std::find(now.begin(), now.end(), record);
            const int expected = found == now.end() ? -1 : static_cast<int>(found - now.begin());
            ASSERT_EQ(blocks.Line(*block).value_or(-1), expected) << "round " << round << ", edit " << edit;
        }
    }
}

TEST(GridHistory, TakesBackWhichBlockALoadCameFrom)
{
    MemoryOutputLines output(ThreeBlocks());
    LoadedBlocks blocks(output);
    DotGrid grid;
    GridHistory history(grid);
    const auto load = [&](int line, int cell) {
        history.BeginStep();
        DotGrid::CellSet cells;
        cells.set(static_cast<std::size_t>(cell - 1));
        grid.SetCells(cells);
        history.SetLoaded(blocks.Track(line, cells));
        history.EndStep();
    };
    load(1, 1);
    const auto first = history.Loaded();
    grid.ToggleCell(50);
    load(4, 2);
    EXPECT_EQ(history.Loaded()->line, 4);

    history.Undo();
    EXPECT_EQ(history.Loaded(), first);
    EXPECT_TRUE(grid.Cell(50));
    history.Redo();
    EXPECT_EQ(history.Loaded()->line, 4);
    history.Undo();
    history.Undo();
    EXPECT_EQ(history.Loaded(), first);
    history.Undo();
    EXPECT_EQ(history.Loaded(), nullptr);

    // A load of the cells the grid holds already is still a step.
    load(7, 1);
    load(1, 1);
    history.Undo();
    EXPECT_EQ(history.Loaded()->line, 7);
}
