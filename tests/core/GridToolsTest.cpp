/*
 * Checks the tools that change the cells of a window, the undo and redo of a grid, and the copying
 * and pasting of characters as text. Cells pass between tests and tools as a CellSet whose bit (r
 * - 1) * 12 + c - 1 is the dot in row r, column c. Drawn makes such a set from rows of text and
 * RowsOf reads one back, so that a mismatch prints as a picture. Inside and Outside split a set at
 * a window cell by cell, which gives the laws an answer that does not come from the tools.
 */
#include "GridText.h"
#include "block/CodeBlock.h"
#include "grid/CharacterText.h"
#include "grid/GridHistory.h"
#include "grid/GridTransforms.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace glyph;
using CellSet = DotGrid::CellSet;

namespace {

// A grid drawn as rows of "1" / "0", top row first, from column 1.
CellSet Drawn(const std::vector<std::string>& rows)
{
    CellSet cells;
    // The row stride is 12 whatever the length of the text, so a row may hold at most 12
    // characters: a thirteenth would land in column 1 of the next row. Cells not drawn stay dark.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            cells[r * 12 + c] = rows[r][c] == '1';
    return cells;
}

// Reads only the top left corner of rows × columns. A stray dot beyond that corner goes unseen, so
// a check of the whole grid has to ask for 12 by 12.
std::vector<std::string> RowsOf(const CellSet& cells, int rows, int columns)
{
    std::vector<std::string> text;
    for (int r = 0; r < rows; ++r) {
        std::string row;
        for (int c = 0; c < columns; ++c)
            row += cells[static_cast<std::size_t>(r * 12 + c)] ? '1' : '0';
        text.push_back(row);
    }
    return text;
}

// The cells of the window and the cells outside it, each with the other
// part dark, read by going through every cell.
CellSet Inside(const CellSet& cells, GridWindow window)
{
    CellSet inside;
    // Goes through the whole grid and asks the window about each cell, so a window of 40 × 13 or 5
    // × -2 cannot lead to an index off the grid. CellIndex counts from 1 and the set from 0: (1,
    // 12) is index 12, bit 11.
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 12; ++c)
            if (window.Contains(r, c))
                inside[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)]
                    = cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)];
    return inside;
}

CellSet Outside(const CellSet& cells, GridWindow window)
{
    // Inside agrees with the cells in the window and is dark elsewhere, so the exclusive or
    // cancels the window and leaves the rest as it was.
    return cells ^ Inside(cells, window);
}

// The letter is its own left-right mirror image, so an exact case for MirrorLeftRight drawn with
// it would pass even if nothing moved.
const std::vector<std::string> LetterA = {"01110", "10001", "10001", "11111", "10001", "10001", "10001"};

} // namespace

TEST(GridTools, LawsHoldForEveryWindow)
{
    // The fixed seed gives the same grids on every run, so a failure can be repeated.
    std::mt19937 random(144);
    using Tool = std::function<CellSet(const CellSet&, GridWindow)>;
    // Tools that leave the cells outside the window alone, under one signature; the name goes into
    // the failure message. ClearOutside does not belong here because it darkens those very cells,
    // and is checked by itself below.
    const std::vector<std::pair<const char*, Tool>> tools = {
        {"shift left", [](const CellSet& c, GridWindow w) { return ShiftCells(c, w, Direction::Left); }},
        {"shift down", [](const CellSet& c, GridWindow w) { return ShiftCells(c, w, Direction::Down); }},
        {"roll up", [](const CellSet& c, GridWindow w) { return RollCells(c, w, Direction::Up); }},
        {"roll right", [](const CellSet& c, GridWindow w) { return RollCells(c, w, Direction::Right); }},
        {"mirror left-right", MirrorLeftRight},
        {"mirror top-bottom", MirrorTopBottom},
        {"invert", InvertCells},
        {"rotate clockwise", RotateClockwise},
        {"rotate anticlockwise", RotateAnticlockwise},
        {"clear inside", ClearInside},
    };
    // Square and oblong windows, and also sizes of zero, below zero and beyond the 12 × 12 grid:
    // the laws have to hold for these as well.
    const GridWindow windows[] = {{5, 7}, {12, 12}, {3, 3}, {7, 7}, {1, 1}, {0, 7}, {5, -2}, {40, 13}, {12, 3}};
    for (const GridWindow window : windows) {
        for (int sample = 0; sample < 20; ++sample) {
            CellSet cells;
            for (std::size_t at = 0; at < 144; ++at)
                cells[at] = random() % 2 != 0;
            const std::string where = std::to_string(window.Width()) + " x " + std::to_string(window.Height());
            // Both sides have the window darkened, so only a change outside it can make them
            // differ, such as a shift that pushes a dot over the window's edge.
            for (const auto& [name, tool] : tools)
                EXPECT_EQ(Outside(tool(cells, window), window), Outside(cells, window)) << name << " in " << where;

            EXPECT_EQ(MirrorLeftRight(MirrorLeftRight(cells, window), window), cells) << where;
            EXPECT_EQ(MirrorTopBottom(MirrorTopBottom(cells, window), window), cells) << where;
            EXPECT_EQ(InvertCells(InvertCells(cells, window), window), cells) << where;
            // This holds for oblong windows too, because there neither turn changes anything.
            EXPECT_EQ(RotateAnticlockwise(RotateClockwise(cells, window), window), cells) << where;
            CellSet turned = cells;
            for (int quarter = 0; quarter < 4; ++quarter)
                turned = RotateClockwise(turned, window);
            EXPECT_EQ(turned, cells) << where;
            // A half turn is both mirrors.
            if (window.IsSquare()) {
                // Only for square windows: an oblong one does not turn, while the two mirrors
                // would still move its dots.
                EXPECT_EQ(RotateClockwise(RotateClockwise(cells, window), window),
                    MirrorLeftRight(MirrorTopBottom(cells, window), window))
                    << where;
            }

            // Each roll moves the window by one column and brings the last one round, so as many
            // rolls as there are columns end where they began: five for a window 5 wide. The same
            // goes for rows below.
            CellSet rolled = cells;
            for (int step = 0; step < window.Columns(); ++step)
                rolled = RollCells(rolled, window, Direction::Right);
            EXPECT_EQ(rolled, cells) << where;
            rolled = cells;
            for (int step = 0; step < window.Rows(); ++step)
                rolled = RollCells(rolled, window, Direction::Up);
            EXPECT_EQ(rolled, cells) << where;
            EXPECT_EQ(RollCells(RollCells(cells, window, Direction::Left), window, Direction::Right), cells) << where;

            // The two clearing tools are complements, so each is compared with the part that it
            // must leave.
            EXPECT_EQ(ClearOutside(cells, window), Inside(cells, window)) << where;
            EXPECT_EQ(ClearInside(cells, window), Outside(cells, window)) << where;
        }
    }
}

// Laws such as a mirror undoing itself would also hold for a tool that does nothing. The drawn
// results here pin the direction of each move, and which dots fall off or come round.
TEST(GridTools, ExactCases)
{
    const GridWindow window(5, 7);
    const CellSet a = Drawn(LetterA);
    const struct {
        const char* what;
        CellSet result;
        std::vector<std::string> rows;
    } cases[] = {
        {"shift down drops the bottom row", ShiftCells(a, window, Direction::Down),
            {"00000", "01110", "10001", "10001", "11111", "10001", "10001"}},
        {"shift left drops the left column", ShiftCells(a, window, Direction::Left),
            {"11100", "00010", "00010", "11110", "00010", "00010", "00010"}},
        {"roll up brings the top row to the bottom", RollCells(a, window, Direction::Up),
            {"10001", "10001", "11111", "10001", "10001", "10001", "01110"}},
        {"roll right brings the right column to the left", RollCells(a, window, Direction::Right),
            {"00111", "11000", "11000", "11111", "11000", "11000", "11000"}},
        {"mirror top-bottom", MirrorTopBottom(a, window),
            {"10001", "10001", "10001", "11111", "10001", "10001", "01110"}},
        {"invert", InvertCells(a, window), {"10001", "01110", "01110", "00000", "01110", "01110", "01110"}},
        {"a non-square window does not turn", RotateClockwise(a, window), LetterA},
    };
    // Only the 7 rows and 5 columns of the window are compared here; the cells around it are
    // covered by the laws.
    for (const auto& each : cases)
        EXPECT_EQ(RowsOf(each.result, 7, 5), each.rows) << each.what;

    // An L in a 3 × 3 window.
    const CellSet l = Drawn({"100", "100", "111"});
    // The four quarter turns of an L all look different, so a turn the wrong way cannot pass.
    // Clockwise, the full bottom row becomes the left column.
    EXPECT_EQ(RowsOf(RotateClockwise(l, {3, 3}), 3, 3), (std::vector<std::string>{"111", "100", "100"}));
    EXPECT_EQ(RowsOf(RotateAnticlockwise(l, {3, 3}), 3, 3), (std::vector<std::string>{"001", "001", "111"}));
    // A dot outside the 3 × 3 window stays where it is through a turn.
    CellSet withOutside = l;
    // Bit 11 is (1, 12), far to the right of the window.
    withOutside.set(11);
    EXPECT_TRUE(RotateClockwise(withOutside, {3, 3})[11]);
    EXPECT_FALSE(ClearOutside(withOutside, {3, 3})[11]);
}

TEST(GridHistory, UndoesAndRedoesEveryChange)
{
    DotGrid grid;
    // The history is given the grid once; the changes below are made on the grid alone and can
    // still be undone.
    GridHistory history(grid);
    EXPECT_FALSE(history.CanUndo());
    grid.ToggleCell(1);
    grid.SetAllFromBits(std::string(144, '1'));
    grid.ClearGrid();
    // Three changes lie behind: cell 1 lit, all lit, all dark. The first undo returns to all lit,
    // the second to cell 1 alone, and the redo goes forward to all lit again, with the clearing
    // still left to redo.
    history.Undo();
    EXPECT_EQ(CellsOf(grid), std::string(144, '1'));
    history.Undo();
    EXPECT_EQ(CellsOf(grid), CellsStartingWith("1"));
    history.Redo();
    EXPECT_EQ(CellsOf(grid), std::string(144, '1'));
    EXPECT_TRUE(history.CanRedo());

    // A new change after an undo drops what could have been redone.
    grid.ToggleCell(144);
    EXPECT_FALSE(history.CanRedo());
    history.Redo();
    EXPECT_FALSE(grid.Cell(144));
    // Three steps are left to undo: the toggle of cell 144, the lighting of all cells and the
    // toggle of cell 1.
    history.Undo();
    history.Undo();
    history.Undo();
    EXPECT_EQ(CellsOf(grid), std::string(144, '0'));
    EXPECT_FALSE(history.CanUndo());
    // With nothing left to undo, the call must leave the grid as it is.
    history.Undo();
    EXPECT_EQ(CellsOf(grid), std::string(144, '0'));
}

TEST(GridHistory, GathersAStepAndKeepsItsLimit)
{
    DotGrid grid;
    GridHistory history(grid, 1000);
    // Changes between BeginStep and its EndStep count as one step, so the single undo below
    // darkens all six cells. Every BeginStep here, the nested one too, is paired with an EndStep.
    history.BeginStep();
    for (int index = 1; index <= 5; ++index)
        grid.ToggleCell(index);
    history.BeginStep(); // nested: still the same step
    grid.ToggleCell(6);
    history.EndStep();
    history.EndStep();
    history.Undo();
    EXPECT_EQ(CellsOf(grid), std::string(144, '0'));
    EXPECT_FALSE(history.CanUndo());

    // Changes that undo each other make no step.
    history.BeginStep();
    grid.ToggleCell(7);
    grid.ToggleCell(7);
    history.EndStep();
    EXPECT_FALSE(history.CanUndo());

    // Outside a gathered step each toggle is a step of its own. The cells are taken in turn and
    // then from the start again: step 144 toggles cell 1 a second time.
    for (int step = 0; step < 1500; ++step)
        grid.ToggleCell(1 + step % 144);
    int undone = 0;
    while (history.CanUndo()) {
        history.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 1000);
    // The oldest 500 toggles are beyond reach: what they lit stays lit.
    DotGrid expected;
    // 500 toggles are three rounds of 144 and 68 more, so cells 1 to 68 were toggled four times
    // and are dark, and cells 69 to 144 three times and are lit.
    for (int step = 0; step < 500; ++step)
        expected.ToggleCell(1 + step % 144);
    EXPECT_EQ(CellsOf(grid), CellsOf(expected));
}

TEST(CharacterText, CopiesThePictureAndTheRecord)
{
    DotGrid grid;
    DrawLetterA(grid);
    grid.SetCell(1, 8, true); // outside the window: in the record only
    const std::string copied = CopiedCharacter(grid.Cells(), {5, 7}, {});
    EXPECT_EQ(copied,
        ".###.\r\n#...#\r\n#...#\r\n#####\r\n#...#\r\n#...#\r\n#...#\r\n"
        ";EC:HBAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\r\n");
    // Pasted back, the record wins: all 144 cells come back.
    const PastedCharacter pasted = ReadPastedCharacter(copied, {}, {3, 3}, {});
    // The window given for reading is 3 × 3, smaller than the one copied from, yet the record
    // restores the dot in column 8 as well: a record is not cut at the window.
    EXPECT_EQ(pasted.kind, PastedCharacter::Kind::Record);
    EXPECT_EQ(pasted.cells, grid.Cells());
}

TEST(CharacterText, PastesEachFormIntoTheWindow)
{
    CellSet before;
    before.set(11); // (1, 12), outside a 5 × 7 window
    before.set(60); // (6, 1), inside: a paste darkens it
    const GridWindow window(5, 7);
    const std::vector<std::string> a = LetterA;
    // The letter lights (6, 1) itself, so it is the one-row picture further down that shows the
    // old dot there going dark.
    CellSet expectedA = Drawn(a);
    expectedA.set(11);
    // A record replaces all 144 cells, so its expected set lacks the dot at (1, 12), while
    // pictures and data lines keep it. In the wide picture that dot comes from before, not from
    // the twelfth 1. One line that does not fit makes the whole text no character: the prose case
    // ends in a good picture line and still changes nothing.
    const struct {
        const char* what;
        std::string text;
        PastedCharacter::Kind kind;
        CellSet cells;
    } cases[] = {
        {"a record after a label", "label: ;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\n", PastedCharacter::Kind::Record,
            Drawn(a)},
        {"a picture of # and .", ".###.\n#...#\n#...#\n#####\n#...#\n#...#\n#...#\n", PastedCharacter::Kind::Picture,
            expectedA},
        {"a picture of X and ., indented, CR breaks", "  .XXX.\r#...#\r#...#\rXXXXX\r#...#\r#...#\r#...#",
            PastedCharacter::Kind::Picture, expectedA},
        {"a picture of 1 and 0 with blank lines", "\n01110\n10001\n10001\n11111\n10001\n10001\n10001\n\n",
            PastedCharacter::Kind::Picture, expectedA},
        {"data lines from a table, with a header and labels",
            ";CHAR [A]\r\nA:\tRETLW B'01110'\r\n\tRETLW B'10001'\r\n\tRETLW B'10001' ; row 3\r\n\tRETLW "
            "B'11111'\r\n\tRETLW B'10001'\r\n\tRETLW B'10001'\r\n\tRETLW B'10001'\r\n",
            PastedCharacter::Kind::DataLines, expectedA},
        {"a wider picture is cut at the window", "111111111111\n", PastedCharacter::Kind::Picture,
            Drawn({"11111"}) | CellSet().set(11)},
        {"prose", "Hello, world\n#...#", PastedCharacter::Kind::None, before},
        {"nothing", "", PastedCharacter::Kind::None, before},
        {"data lines among prose", "RETLW B'01110'\nmov a, b\n", PastedCharacter::Kind::None, before},
    };
    for (const auto& each : cases) {
        const PastedCharacter pasted = ReadPastedCharacter(each.text, before, window, {});
        EXPECT_EQ(pasted.kind, each.kind) << each.what;
        // All 144 cells are compared, since what happens outside the window is half of each case.
        EXPECT_EQ(RowsOf(pasted.cells, 12, 12), RowsOf(each.cells, 12, 12)) << each.what;
    }
}

// Pasted over the grid, the dots are added to the lit ones: a "." leaves a
// dot as it is, and no dot inside or outside the window goes dark.
TEST(CharacterText, AnOverlayAddsDotsAndDarkensNone)
{
    CellSet before;
    before.set(11); // (1, 12), outside a 5 × 7 window
    before.set(60); // (6, 1), inside, not in the accent
    const GridWindow window(5, 7);
    // An acute accent over the letter's top, as a picture, a record and
    // data lines.
    const CellSet accent = Drawn({"000100", "001000"});
    // Each text holds the same two dots, (1, 4) and (2, 3). The record is made by RecordCode from
    // the accent itself, so it cannot drift from the drawn one.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a picture", "...#.\n..#..\n"},
        {"a record", ";EC:" + RecordCode(accent) + "\n"},
        {"data lines", "RETLW B'00010'\nRETLW B'00100'\n"},
    };
    for (const auto& each : cases) {
        const PastedCharacter pasted = OverlaidCharacter(each.text, before, window, {});
        EXPECT_NE(pasted.kind, PastedCharacter::Kind::None) << each.what;
        EXPECT_EQ(RowsOf(pasted.cells, 12, 12), RowsOf(before | accent, 12, 12)) << each.what;
        // Neither dot of the accent meets (1, 12) or (6, 1), so none is counted. In the last check
        // the # of the sixth row falls on (6, 1) and gives 1.
        EXPECT_EQ(pasted.fellOnLit, 0) << each.what;
    }
    EXPECT_EQ(OverlaidCharacter("prose", before, window, {}).cells, before);
    // An accent one row too low merges into the letter: its dots on the
    // letter's own are counted.
    EXPECT_EQ(OverlaidCharacter(".....\n.....\n.....\n.....\n.....\n#....\n", before, window, {}).fellOnLit, 1);
}
