/*
 * These tests pin down the 12 × 12 dot grid: how its cells are addressed, how changes reach
 * observers, and how its contents are read as row, group, row-set and word forms. Most build a
 * fresh grid, change it through the cell setters or a bit string, and compare it with a table of
 * cases. CellsOf gives the whole grid as 144 characters in index order, so a write that lands in a
 * wrong cell shows up too. The last test checks the bit-level conversions against CellIndex and
 * against each other.
 */
#include "grid/DotGrid.h"
#include "GridText.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

using glyph::DotGrid;

TEST(DotGrid, StartsDark)
{
    const DotGrid grid;
    EXPECT_EQ(CellsOf(grid), std::string(144, '0'));
    EXPECT_EQ(grid.RowBits(1, 5), "00000");
}

TEST(DotGrid, CellIndexIsRowMajorFromOne)
{
    // The index is (r - 1) * 12 + c, so row 7, column 5 is 6 * 12 + 5 = 77. CellsOf counts from 0,
    // hence the index - 1 below.
    const struct {
        int r, c, index;
    } cases[] = {{1, 1, 1}, {1, 12, 12}, {2, 1, 13}, {7, 5, 77}, {12, 1, 133}, {12, 12, 144}};
    for (const auto& each : cases) {
        EXPECT_EQ(DotGrid::CellIndex(each.r, each.c), each.index) << each.r << ", " << each.c;
        DotGrid grid;
        grid.SetCell(each.r, each.c, true);
        EXPECT_TRUE(grid.Cell(each.index));
        EXPECT_EQ(CellsOf(grid).find('1'), static_cast<std::size_t>(each.index - 1));
    }
}

TEST(DotGrid, AddressesOutsideTheGridAreDarkAndNeverWritten)
{
    DotGrid grid;
    // Row 1, column 13 would compute to index 13, which is the real cell (2, 1). Rows and columns
    // therefore need their own range check, and the comparison of the whole grid at the end
    // catches such a spill.
    for (const auto& [r, c] : {std::pair{0, 1}, {1, 0}, {1, 13}, {13, 1}, {-1, -1}}) {
        grid.SetCell(r, c, true);
        EXPECT_FALSE(grid.Cell(r, c)) << r << ", " << c;
    }
    for (const int index : {0, 145, -1}) {
        grid.SetCell(index, true);
        grid.ToggleCell(index);
        EXPECT_FALSE(grid.Cell(index)) << index;
    }
    EXPECT_EQ(CellsOf(grid), std::string(144, '0'));
}

TEST(DotGrid, ObserversHearEveryRealChangeOnce)
{
    DotGrid grid;
    std::vector<std::pair<int, bool>> heard;
    std::vector<std::size_t> noticeSizes;
    const glyph::Subscription subscription = grid.Subscribe([&](const DotGrid::CellSet& changed) {
        noticeSizes.push_back(changed.count());
        for (int index = 1; index <= 144; ++index) {
            // The observer reads the grid itself, so a notice must come after the cells have taken
            // their new state.
            if (changed[static_cast<std::size_t>(index - 1)])
                heard.emplace_back(index, grid.Cell(index));
        }
    });

    grid.ToggleCell(8);
    grid.SetCell(1, 8, true); // already lit
    grid.SetCell(2, 1, true);
    grid.ToggleCell(8);
    grid.SetCell(144, true);
    grid.ClearGrid(); // darkens only 13 and 144
    grid.ClearGrid();

    // The two cells of the clear stand in index order because the observer walks the set from 1 to
    // 144, not because they were told apart.
    const std::vector<std::pair<int, bool>> expected
        = {{8, true}, {13, true}, {8, false}, {144, true}, {13, false}, {144, false}};
    EXPECT_EQ(heard, expected);
    // The clear is one notice of both cells it darkened.
    EXPECT_EQ(noticeSizes, (std::vector<std::size_t>{1, 1, 1, 1, 2}));
}

TEST(DotGrid, SubscriptionsEndWithTheirHandles)
{
    DotGrid grid;
    int enderHeard = 0;
    int endedHeard = 0;
    std::unique_ptr<glyph::Subscription> ended;
    // An observer may end another's subscription while being told; the
    // other is then not told even of the change in progress.
    glyph::Subscription ender = grid.Subscribe([&](const DotGrid::CellSet&) {
        // This subscription is made first, and the count of 0 below depends on its being told
        // before the one it ends.
        ++enderHeard;
        ended.reset();
    });
    ended = std::make_unique<glyph::Subscription>(grid.Subscribe([&](const DotGrid::CellSet&) { ++endedHeard; }));
    grid.SetAllFromBits("1");
    EXPECT_EQ(enderHeard, 1);
    EXPECT_EQ(endedHeard, 0);
    ender.Cancel();
    // Cell 1 was lit by the bits above, so this is a real change that a live subscription would
    // have heard.
    grid.ToggleCell(1);
    EXPECT_EQ(enderHeard, 1);

    // A handle that outlives its grid ends without touching it.
    auto shortLived = std::make_unique<DotGrid>();
    glyph::Subscription outliving = shortLived->Subscribe([](const DotGrid::CellSet&) {});
    shortLived.reset();
    outliving.Cancel();

    // A copy of a grid is another grid, which nobody observes yet.
    int heardByOriginal = 0;
    const glyph::Subscription original = grid.Subscribe([&](const DotGrid::CellSet&) { ++heardByOriginal; });
    DotGrid copy = grid;
    copy.ToggleCell(2);
    EXPECT_EQ(heardByOriginal, 0);
    // The original's observer must still hear its own grid after the copy was made and changed.
    grid.ToggleCell(2);
    EXPECT_EQ(heardByOriginal, 1);
}

TEST(DotGrid, CellOutsideTheWindowKeepsItsStateAndItsGroup)
{
    DotGrid grid;
    grid.SetCell(1, 8, true);
    EXPECT_EQ(grid.RowBits(1, 5), "00000");
    // Cell 8 is the last of group 2, which holds cells 5 to 8, though it lies outside a window 5
    // wide.
    EXPECT_EQ(grid.GroupBits(2), "0001");
    EXPECT_EQ(grid.RowBits(1, 8), "00000001");
}

TEST(DotGrid, RowBitsFollowTheWidth)
{
    DotGrid grid;
    grid.SetCell(3, 1, true);
    grid.SetCell(3, 12, true);
    // A width past 12 gives the whole row without padding; a width of 0 or less, or a row outside
    // 1 to 12, gives an empty text.
    const struct {
        int r, width;
        const char* bits;
    } cases[] = {
        {3, 12, "100000000001"},
        {3, 13, "100000000001"},
        {3, 1000, "100000000001"},
        {3, 3, "100"},
        {3, 0, ""},
        {3, -4, ""},
        {0, 5, ""},
        {13, 5, ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(grid.RowBits(each.r, each.width), each.bits) << each.r << ", " << each.width;
}

TEST(DotGrid, GroupsAreFourCellsInRowOrder)
{
    DotGrid grid;
    // Group g holds cells 4g - 3 to 4g: cell (2, 1) has index 13, the first of group 4's 13 to 16.
    grid.SetCell(2, 1, true); // first cell of group 4
    grid.SetCell(12, 12, true); // last cell of group 36
    EXPECT_EQ(grid.GroupBits(4), "1000");
    EXPECT_EQ(grid.GroupBits(36), "0001");
    EXPECT_EQ(grid.GroupBits(3), "0000");
    EXPECT_EQ(grid.GroupBits(0), "");
    EXPECT_EQ(grid.GroupBits(37), "");
}

TEST(DotGrid, ClearGridDarkensEveryCellOutsideTheWindowToo)
{
    DotGrid grid;
    // Steps of 5 reach all twelve columns, as 5 and 12 share no divisor, so cells beyond a small
    // window are lit too.
    for (int index = 1; index <= 144; index += 5)
        grid.ToggleCell(index);
    grid.ClearGrid();
    for (int g = 1; g <= 36; ++g)
        EXPECT_EQ(grid.GroupBits(g), "0000") << g;
}

TEST(DotGrid, SetAllFromBitsLightsOnlyOnes)
{
    DotGrid grid;
    grid.SetAllFromBits(std::string(144, '1') + "0000");
    EXPECT_EQ(CellsOf(grid), std::string(144, '1'));

    // The space and the 2 each use up a cell and leave it dark, so the fourth character still
    // belongs to cell 4. The last four ones lie past cell 144 and are ignored.
    grid.SetAllFromBits("1 21" + std::string(140, '1') + "1111");
    EXPECT_EQ(CellsOf(grid), "1001" + std::string(140, '1'));

    // Most of the grid is still lit here, so a text of two characters shows what becomes of the
    // cells past its end.
    grid.SetAllFromBits("11");
    EXPECT_EQ(CellsOf(grid), CellsStartingWith("11"));
}

TEST(DotGrid, InWindowIsTheTopLeftBlock)
{
    // Row is held against height and column against width: (7, 5) is the last cell of a window 5
    // wide and 7 high, and one step further either way is outside.
    const struct {
        int r, c, width, height;
        bool inside;
    } cases[] = {
        {1, 1, 5, 7, true},
        {7, 5, 5, 7, true},
        {7, 6, 5, 7, false},
        {8, 5, 5, 7, false},
        {12, 12, 12, 12, true},
        {1, 1, 0, 7, false},
        {1, 1, 5, -1, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(DotGrid::InWindow(each.r, each.c, each.width, each.height), each.inside)
            << each.r << ", " << each.c << " in " << each.width << " x " << each.height;
}

TEST(GridWindow, HasCellsOnlyWithinTheGrid)
{
    // Sizes are clamped to 0 to 12 on each side separately, so a window 0 wide and 7 high keeps
    // its 7 rows and yet is empty.
    const struct {
        int width, height, columns, rows;
    } cases[] = {
        {5, 7, 5, 7},
        {12, 12, 12, 12},
        {13, 40, 12, 12},
        {0, 7, 0, 7},
        {-3, -1, 0, 0},
    };
    for (const auto& each : cases) {
        const glyph::GridWindow window(each.width, each.height);
        EXPECT_EQ(window.Columns(), each.columns) << each.width;
        EXPECT_EQ(window.Rows(), each.rows) << each.height;
        EXPECT_EQ(window.IsEmpty(), each.columns == 0 || each.rows == 0);
        EXPECT_FALSE(window.Contains(0, 1));
        EXPECT_FALSE(window.Contains(1, 13));
    }
    // Squareness is judged after clamping: 40 × 12 becomes 12 × 12.
    EXPECT_TRUE(glyph::GridWindow(40, 12).IsSquare());
    EXPECT_FALSE(glyph::GridWindow(5, 7).IsSquare());
}

// A set read as rows or words and put together again is the same set, and
// row r holds the cell of column c in bit c - 1, across the words' seams
// (rows 6 and 11 start in one word and end in the next).
TEST(DotGrid, RowsAndWordsHoldEveryCell)
{
    // The fixed seed gives the same sets on every run, so a failure can be repeated.
    std::mt19937 random(144);
    for (int round = 0; round < 200; ++round) {
        glyph::DotGrid::CellSet cells;
        // The density changes with the round: a remainder by 1 lights every cell, one by 5 about a
        // fifth of them.
        for (std::size_t k = 0; k < cells.size(); ++k)
            cells[k] = random() % (1 + round % 5) == 0;
        const glyph::DotGrid::CellRows rows = glyph::DotGrid::Rows(cells);
        for (int r = 1; r <= glyph::GridSide; ++r) {
            for (int c = 1; c <= glyph::GridSide; ++c)
                ASSERT_EQ((rows[static_cast<std::size_t>(r - 1)] >> (c - 1) & 1U) != 0,
                    cells[static_cast<std::size_t>(glyph::DotGrid::CellIndex(r, c) - 1)])
                    << r << ", " << c;
        }
        EXPECT_EQ(glyph::DotGrid::FromRows(rows), cells);
        EXPECT_EQ(glyph::DotGrid::FromWords(glyph::DotGrid::Words(cells)), cells);
        // Rows can be taken from the words as well as from the set, and both ways must agree.
        EXPECT_EQ(glyph::DotGrid::Rows(glyph::DotGrid::Words(cells)), rows);
    }
}
