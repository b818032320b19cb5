/*
 * Tests stepping from one record line to another in an output and decoding the record found there
 * into a grid of 144 cells. The walking tests step a Walk through written or hand-made text and
 * compare the line it stands on, the grid's cells, or both. The walk keeps its current line
 * between calls, so the order of the calls matters. DecodeRecord is also tested alone on single
 * lines, and the last test joins writing and reading over random grids.
 */
#include "block/RecordWalk.h"
#include "GridText.h"
#include "block/CodeBlock.h"
#include "text/MemoryOutputLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace glyph;

namespace {

// Twelve cells to a row, with the letter in the first five columns. In groups of four, the first
// row 0111 0000 0000 is the record text HAA, as the decoding test below spells it.
const std::string LetterACells = CellsStartingWith("011100000000"
                                                   "100010000000"
                                                   "100010000000"
                                                   "111110000000"
                                                   "100010000000"
                                                   "100010000000"
                                                   "100010000000");

// Two 5 × 7 blocks: A with its header at line 0, then a grid with only
// cell (1, 1) lit at line 9.
std::string TwoBlocks()
{
    DotGrid grid;
    MemoryOutputLines output;
    DrawLetterA(grid);
    WriteCodeBlock(grid, 5, 7, {}, output);
    grid.ClearGrid();
    grid.SetCell(1, 1, true);
    WriteCodeBlock(grid, 5, 7, {}, output);
    return output.Text();
}

// Keeps a walk together with its grid and settings, so that state carries over from one step to
// the next.
struct Walk {
    DotGrid grid;
    RecordWalk walk;
    OutputSettings settings;

    WalkResult Previous(const OutputLines& output) { return walk.LoadPreviousRecord(grid, settings, output); }
    WalkResult Next(const OutputLines& output) { return walk.LoadNextRecord(grid, settings, output); }
};

} // namespace

TEST(RecordWalk, WalksTwoBlocksBothWays)
{
    const MemoryOutputLines output(TwoBlocks());
    const std::string lone = CellsStartingWith("1");
    Walk w;

    // The steps build on each other, and a step past either end must leave the line and cells of
    // the step before. The messages are spelled out here, while later tests use the constants, so
    // a changed wording shows up in this test.
    const struct {
        bool next;
        bool loaded;
        std::string_view message;
        int line;
        const std::string& cells;
    } steps[] = {
        {true, true, "", 1, LetterACells},
        {true, true, "", 10, lone},
        {true, false, "Végére értél.", 10, lone},
        {false, true, "", 1, LetterACells},
        {false, false, "Elejére értél.", 1, LetterACells},
    };
    int stepNumber = 0;
    for (const auto& step : steps) {
        ++stepNumber;
        const WalkResult result = step.next ? w.Next(output) : w.Previous(output);
        EXPECT_EQ(result.loaded, step.loaded) << "step " << stepNumber;
        EXPECT_EQ(result.message, step.message) << "step " << stepNumber;
        EXPECT_EQ(w.walk.CurrentRecordLine(), step.line) << "step " << stepNumber;
        EXPECT_EQ(CellsOf(w.grid), step.cells) << "step " << stepNumber;
    }
}

TEST(RecordWalk, EndMessagesChangeNothing)
{
    const struct {
        const char* what;
        std::string text;
        bool next;
        std::string_view message;
    } cases[] = {
        {"previous right after start", TwoBlocks(), false, ReachedStartMessage},
        {"previous with a record at line 0", ";EC:PPP\r\n;EC:PPP", false, ReachedStartMessage},
        {"previous on an empty output", "", false, ReachedStartMessage},
        {"next on an empty output", "", true, ReachedEndMessage},
        {"next with only line 0 a record", ";EC:PPP", true, ReachedEndMessage},
        {"next with no marker", "EC:PPP\r\n; EC:PPP\r\n;ec:PPP", true, ReachedEndMessage},
    };
    for (const auto& each : cases) {
        const MemoryOutputLines output(each.text);
        Walk w;
        // Cell (5, 5) is number 4 × 12 + 5 = 53, hence the 52 zeros expected before the 1. It
        // shows that a failed step does not clear the grid.
        w.grid.SetCell(5, 5, true);
        const WalkResult result = each.next ? w.Next(output) : w.Previous(output);
        EXPECT_FALSE(result.loaded) << each.what;
        EXPECT_EQ(result.message, each.message) << each.what;
        EXPECT_EQ(w.walk.CurrentRecordLine(), 0) << each.what;
        EXPECT_EQ(CellsOf(w.grid), CellsStartingWith(std::string(52, '0') + "1")) << each.what;
    }
}

TEST(RecordWalk, MarkerFollowsTheCommentSign)
{
    const MemoryOutputLines output(TwoBlocks() + "#EC:P\r\nEC:BB");
    Walk w;
    w.settings.commentSign = "#";
    ASSERT_TRUE(w.Next(output).loaded);
    EXPECT_EQ(w.walk.CurrentRecordLine(), 18);
    EXPECT_EQ(CellsOf(w.grid), CellsStartingWith("1111"));

    // With no comment sign every line holding "EC:" is a record line.
    w.settings.commentSign = "";
    ASSERT_TRUE(w.Next(output).loaded);
    EXPECT_EQ(w.walk.CurrentRecordLine(), 19);
    EXPECT_EQ(CellsOf(w.grid), CellsStartingWith("00010001"));
    ASSERT_TRUE(w.Previous(output).loaded);
    EXPECT_EQ(w.walk.CurrentRecordLine(), 18);
}

TEST(RecordWalk, MarkerAfterALabelIsFound)
{
    const MemoryOutputLines output("\r\nCHAR_A: DB 1 ;EC:IAA ;EC:PPP");
    Walk w;
    ASSERT_TRUE(w.Next(output).loaded);
    EXPECT_EQ(w.walk.CurrentRecordLine(), 1);
    // Read from the first marker on: " ", ";" and ":" are dark groups, and
    // "E" and "C" letters like any other.
    EXPECT_EQ(CellsOf(w.grid),
        CellsStartingWith("1000"
                          "0000"
                          "0000"
                          "0000"
                          "0000"
                          "0100"
                          "0010"
                          "0000"
                          "111111111111"));
}

TEST(RecordWalk, CurrentLinePastTheEndAfterLinesAreDeleted)
{
    const std::string two = TwoBlocks();
    MemoryOutputLines output(two);
    Walk w;
    w.Next(output);
    w.Next(output);
    ASSERT_EQ(w.walk.CurrentRecordLine(), 10);

    output.SetText(two.substr(0, two.find(";CHAR", 1)));
    ASSERT_EQ(output.Count(), 9);
    EXPECT_EQ(w.Next(output).message, ReachedEndMessage);
    ASSERT_TRUE(w.Previous(output).loaded);
    EXPECT_EQ(w.walk.CurrentRecordLine(), 1);
    EXPECT_EQ(CellsOf(w.grid), LetterACells);
}

TEST(RecordWalk, EveryKindOfLineBreakWalksAlike)
{
    for (const std::string breakText : {"\r\n", "\n", "\r"}) {
        std::string text = TwoBlocks();
        // The search goes on behind the break just written. Starting again at the same place would
        // find CR LF forever when that is also the replacement.
        for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + breakText.size()))
            text.replace(at, 2, breakText);
        const MemoryOutputLines output(text);
        Walk w;
        ASSERT_TRUE(w.Next(output).loaded);
        ASSERT_TRUE(w.Next(output).loaded);
        EXPECT_EQ(w.walk.CurrentRecordLine(), 10) << testing::PrintToString(breakText);
        ASSERT_TRUE(w.Previous(output).loaded);
        EXPECT_EQ(CellsOf(w.grid), LetterACells) << testing::PrintToString(breakText);
    }
}

TEST(RecordWalk, LoadedCellsOutsideTheWindowAreKept)
{
    // The second letter, B, writes 0001 into cells 5 to 8, so cell 8 is lit. Five columns of row 1
    // read dark although the cell beyond them is set.
    const MemoryOutputLines output("\r\n;EC:ABA" + std::string(33, 'A') + "\r\n");
    Walk w;
    ASSERT_TRUE(w.Next(output).loaded);
    EXPECT_TRUE(w.grid.Cell(1, 8));
    EXPECT_EQ(w.grid.RowBits(1, 5), "00000");
    EXPECT_EQ(w.grid.RowBits(1, 8), "00000001");
}

TEST(DecodeRecord, ReadsCodePointsAndDarkensWhatIsNoLetter)
{
    const std::string rest(34, 'A');
    // A letter writes its distance from A in binary, padded to four bits, and larger distances
    // write more and push later groups along. Q is 16, so QP gives 10000 1111, and Ô is 212 - 65 =
    // 147, or 10010011. Digits, spaces, invalid bytes and code points past U+00FF write 0000: once
    // for a whole cut sequence, but twice for the two bytes of the overlong A.
    const struct {
        const char* what;
        std::string line;
        std::string cells;
    } cases[] = {
        {"all dark", ";EC:" + std::string(36, 'A'), std::string(144, '0')},
        {"all lit", ";EC:" + std::string(36, 'P'), std::string(144, '1')},
        {"letter A", ";EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA", LetterACells},
        {"Q shifts every later group by one", ";EC:QP" + rest, CellsStartingWith("100001111")},
        {"Ô is 212 and writes eight bits", ";EC:\xC3\x94P" + rest, CellsStartingWith("100100111111")},
        {"lower case shifts further", ";EC:aP" + rest, CellsStartingWith("1000001111")},
        {"line ends early", ";EC:P", CellsStartingWith("1111")},
        {"marker ends the line", ";EC:", std::string(144, '0')},
        {"digit", ";EC:P5P" + std::string(33, 'A'), CellsStartingWith("111100001111")},
        {"space", ";EC:P P" + std::string(33, 'A'), CellsStartingWith("111100001111")},
        {"NUL", std::string(";EC:P\0P", 7), CellsStartingWith("111100001111")},
        {"invalid byte", ";EC:P\xFFP", CellsStartingWith("111100001111")},
        {"cut sequence", ";EC:P\xE2\x82P", CellsStartingWith("111100001111")},
        {"lone continuation", ";EC:P\x80P", CellsStartingWith("111100001111")},
        {"overlong A", ";EC:P\xC1\x81P", CellsStartingWith("1111000000001111")},
        {"code point past U+00FF", ";EC:P\xE2\x82\xACP", CellsStartingWith("111100001111")},
        {"code point past the BMP", ";EC:P\xF0\x9F\x98\x80P", CellsStartingWith("111100001111")},
        {"text after the code is ignored", ";EC:" + std::string(36, 'P') + "PPPP", std::string(144, '1')},
    };
    for (const auto& each : cases) {
        DotGrid grid;
        // Lit beforehand so that a record too short to reach the last cell must darken it.
        grid.SetCell(144, true);
        DecodeRecord(each.line, ";EC:", grid);
        EXPECT_EQ(CellsOf(grid), each.cells) << each.what;
    }
}

TEST(DecodeRecord, LineWithoutTheMarkerChangesNothing)
{
    DotGrid grid;
    grid.SetCell(3, true);
    DecodeRecord("EC:PPP", ";EC:", grid);
    EXPECT_EQ(CellsOf(grid), CellsStartingWith("001"));
}

TEST(RecordWalk, EveryWrittenGridLoadsBack)
{
    std::mt19937 random(20261214);
    std::bernoulli_distribution lit(0.4);
    std::uniform_int_distribution<int> side(3, 12);
    MemoryOutputLines output("; a hand-written first line");
    // One reader serves all rounds, so each call must move on to the record just appended. All 144
    // cells are compared, even those outside the random window, since the record holds the whole
    // grid.
    Walk reader;
    for (int round = 0; round < 500; ++round) {
        DotGrid grid;
        for (int index = 1; index <= DotGrid::CellCount; ++index)
            grid.SetCell(index, lit(random));
        WriteCodeBlock(grid, side(random), side(random), {}, output);
        ASSERT_TRUE(reader.Next(output).loaded) << "round " << round;
        ASSERT_EQ(CellsOf(reader.grid), CellsOf(grid)) << "round " << round;
    }
}
