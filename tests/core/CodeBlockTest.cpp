/*
 * Checks the text of a written code block: a header line, a record line coding all 144 cells, then
 * one data line for each row of the window. Most tests draw on a grid, write it to an output in
 * memory and compare the lines that come back. One compares the whole text with a golden file, so
 * that line breaks count too.
 */
#include "block/CodeBlock.h"
#include "GridText.h"
#include "text/MemoryOutputLines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace glyph;

namespace {

std::string ReadGolden(const std::string& name)
{
    // Binary, because a text-mode read on Windows would turn CR LF into LF and hide a difference
    // in the line breaks.
    std::ifstream file(std::string(GOLDEN_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Block(const DotGrid& grid, int width, int height, const OutputSettings& settings = {})
{
    MemoryOutputLines output;
    WriteCodeBlock(grid, width, height, settings, output);
    return output.Lines();
}

} // namespace

TEST(CodeBlock, LetterAMatchesItsGoldenBlock)
{
    DotGrid grid;
    DrawLetterA(grid);
    OutputSettings settings;
    settings.characterName = "A";
    MemoryOutputLines output;
    WriteCodeBlock(grid, 5, 7, settings, output);
    const std::string golden = ReadGolden("letter-A.txt");
    // A golden file that cannot be opened reads as empty text, so this tells a missing file from a
    // wrong block.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(output.Text(), golden);
}

TEST(CodeBlock, RecordCodeCoversTheWholeGrid)
{
    // Each letter is "A" plus four cells read as a binary number, the first cell on top. Cell 13
    // is the first of the fourth group, 1000 or 8, so an "I" follows three "A"s; cell 8 ends the
    // second group, 0001, a "B".
    const struct {
        const char* what;
        std::vector<int> lit;
        std::string code;
    } cases[] = {
        {"all dark", {}, std::string(36, 'A')},
        {"cell (1, 1)", {1}, "I" + std::string(35, 'A')},
        {"cell (2, 1)", {13}, "AAAI" + std::string(32, 'A')},
        {"cell (1, 8), outside a 5-wide window", {8}, "ABA" + std::string(33, 'A')},
        {"cell (12, 12)", {144}, std::string(35, 'A') + "B"},
    };
    for (const auto& each : cases) {
        DotGrid grid;
        for (const int index : each.lit)
            grid.SetCell(index, true);
        EXPECT_EQ(RecordCode(grid), each.code) << each.what;
    }
    DotGrid lit;
    lit.SetAllFromBits(std::string(144, '1'));
    EXPECT_EQ(RecordCode(lit), std::string(36, 'P'));
}

TEST(CodeBlock, CellOutsideTheWindowReachesOnlyTheRecordLine)
{
    DotGrid grid;
    const auto empty = Block(grid, 5, 7);
    grid.SetCell(1, 8, true);
    const auto withCell = Block(grid, 5, 7);
    // Header, record and seven data lines. Only the lines from index 2 on must be equal, since the
    // record holds cell (1, 8) and a 5-wide window does not.
    ASSERT_EQ(withCell.size(), 9u);
    EXPECT_NE(withCell[1], empty[1]);
    EXPECT_EQ(std::vector(withCell.begin() + 2, withCell.end()), std::vector(empty.begin() + 2, empty.end()));
}

TEST(CodeBlock, TextsAreUsedExactlyAsTyped)
{
    DotGrid grid;
    grid.SetCell(1, 1, true);
    // The order is comment sign, data line start, data line end, character name.
    OutputSettings settings{"", " db ", ",0 ", ""};
    const auto lines = Block(grid, 3, 3, settings);
    const std::vector<std::string> expected
        = {"CHAR []", "EC:I" + std::string(35, 'A'), " db 100,0 ", " db 000,0 ", " db 000,0 "};
    EXPECT_EQ(lines, expected);

    settings = {"// ", "", "", "Ő ű"};
    EXPECT_EQ(Block(grid, 3, 3, settings)[0], "// CHAR [Ő ű]");
}

TEST(CodeBlock, WindowSizeSetsTheDataLines)
{
    const DotGrid grid;
    // Sizes above 12 are cut to 12, so 40 x 40 gives 12 data lines and 14 in all. A width of 0 or
    // less still gives a data line per row, with no bits in it; a height of 0 or less gives none.
    const struct {
        int width, height;
        std::size_t lines;
        const char* dataLine;
    } cases[] = {
        {5, 7, 9, "RETLW B'00000'"},
        {12, 12, 14, "RETLW B'000000000000'"},
        {3, 3, 5, "RETLW B'000'"},
        {40, 40, 14, "RETLW B'000000000000'"},
        {0, 4, 6, "RETLW B''"},
        {-3, 4, 6, "RETLW B''"},
        {5, 0, 2, nullptr},
        {5, -8, 2, nullptr},
    };
    for (const auto& each : cases) {
        const auto lines = Block(grid, each.width, each.height);
        // This has to stop the test: where no data line is expected, dataLine is null, and a
        // surplus line would be compared with it.
        ASSERT_EQ(lines.size(), each.lines) << each.width << " x " << each.height;
        for (std::size_t i = 2; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], each.dataLine) << each.width << " x " << each.height;
    }
}

TEST(CodeBlock, WritingTwiceAppendsTwoEqualBlocksAndChangesNoCell)
{
    DotGrid grid;
    DrawLetterA(grid);
    const std::string cells = CellsOf(grid);
    MemoryOutputLines output;
    WriteCodeBlock(grid, 5, 7, {}, output);
    WriteCodeBlock(grid, 5, 7, {}, output);
    ASSERT_EQ(output.Count(), 18);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(output.Line(i), output.Line(i + 9));
    EXPECT_EQ(CellsOf(grid), cells);
}
