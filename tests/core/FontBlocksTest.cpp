/*
 * Checks how character blocks kept as lines of text are read, indexed, walked, updated and
 * rewritten. A block is an optional header, a record holding the dots as letters, and data lines
 * showing its rows as bits. Most tests build on the same letter A block, join the lines into one
 * text and hand it to MemoryOutputLines, which numbers them from 0. Readers are then asked by line
 * number, while updates and rewrites come back as edits that change nothing until ReplaceLines or
 * WithEdits applies them. The random tests compare with an index built afresh or with cells moved
 * directly.
 */
#include "GridText.h"
#include "block/BlockEdits.h"
#include "block/CodeBlock.h"
#include "block/FontIndex.h"
#include "block/RecordWalk.h"
#include "block/RewritePlan.h"
#include "grid/GridTransforms.h"
#include "text/MemoryOutputLines.h"

#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace glyph;

namespace {

// Three letters make a row and each letter four columns, from A for 0000 to P for 1111. HAA is
// 0111 0000 0000, so columns 2 to 4 of row 1; PIA is 1111 1000 0000, the crossbar in row 4. The 36
// letters cover 12 rows, of which the last five are blank here.
const std::string LetterARecord = ";EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA";
// The record's first seven rows cut to five columns. The two constants must agree, or blocks
// expected to be in order would disagree.
const std::vector<std::string> LetterARows = {"01110", "10001", "10001", "11111", "10001", "10001", "10001"};

// Every line gets a CRLF, the last one too; this does not read back as an extra empty line.
std::string Text(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> LetterABlock(const std::string& name = "A")
{
    std::vector<std::string> lines = {";CHAR [" + name + "]", LetterARecord};
    for (const std::string& row : LetterARows)
        lines.push_back("RETLW B'" + row + "'");
    return lines;
}

} // namespace

// The checks are kept apart: a record that cannot be decoded is malformed, data lines that differ
// from it disagree, and lit cells outside the shown size are hidden dots.
TEST(FontBlocks, ReadsACharacterAndItsChecks)
{
    std::vector<std::string> edited = LetterABlock();
    edited[4] = "RETLW B'10011'"; // a hand edit of row 3
    std::vector<std::string> hidden = LetterABlock();
    // B in the second letter is 0001, which lights the last of columns 5 to 8.
    hidden[1] = ";EC:HBAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA"; // (1, 8) lit, outside 5 wide
    std::vector<std::string> ragged = LetterABlock();
    // Row 7 gets six digits. The width stays 5 and the row still counts toward the height of 7, so
    // the mismatch shows only as a disagreement.
    ragged[8] = "RETLW B'100010'";
    // Without data lines the size is 0 by 0, and without a recognised header the name is empty.
    // Data lines stop at the next record, so that case has height 1, not 2. A record may follow
    // other text on its line, as in "x ;EC:HAA", but three letters are too few for it.
    const struct {
        const char* what;
        std::vector<std::string> lines;
        int record;
        bool hasHeader;
        std::string name;
        int width, height;
        bool malformed, disagrees, hiddenDots;
    } cases[] = {
        {"the letter A", LetterABlock(), 1, true, "A", 5, 7, false, false, false},
        {"a hand-edited data line", edited, 1, true, "A", 5, 7, false, true, false},
        {"a dot the data lines do not show", hidden, 1, true, "A", 5, 7, false, false, true},
        {"data lines of two widths", ragged, 1, true, "A", 5, 7, false, true, false},
        {"a record alone, first line", {LetterARecord}, 0, false, "", 0, 0, false, false, false},
        {"a header of another comment sign", {"#CHAR [A]", LetterARecord}, 1, false, "", 0, 0, false, false, false},
        {"a letter past P", {";EC:Q" + std::string(35, 'A')}, 0, false, "", 0, 0, true, false, false},
        {"a short code", {"x ;EC:HAA"}, 0, false, "", 0, 0, true, false, false},
        {"data lines end at a record", {";EC:" + std::string(36, 'A'), "RETLW B'000'", LetterARecord, "RETLW B'000'"},
            0, false, "", 3, 1, false, false, false},
        {"a name with brackets", {";CHAR [[x]]", LetterARecord}, 1, true, "[x]", 0, 0, false, false, false},
    };
    for (const auto& each : cases) {
        const MemoryOutputLines output(Text(each.lines));
        const auto character = BlockCodec({}).Read(output, each.record);
        // Even a malformed record gives a character. The assertion stops the test before an empty
        // result is used.
        ASSERT_TRUE(character.has_value()) << each.what;
        EXPECT_EQ(character->hasHeader, each.hasHeader) << each.what;
        EXPECT_EQ(character->name, each.name) << each.what;
        EXPECT_EQ(character->width, each.width) << each.what;
        EXPECT_EQ(character->height, each.height) << each.what;
        EXPECT_EQ(character->malformed, each.malformed) << each.what;
        EXPECT_EQ(character->disagrees, each.disagrees) << each.what;
        EXPECT_EQ(character->hiddenDots, each.hiddenDots) << each.what;
    }
    const MemoryOutputLines output(Text(LetterABlock()));
    EXPECT_FALSE(BlockCodec({}).Read(output, 0).has_value());
    EXPECT_FALSE(BlockCodec({}).Read(output, 40).has_value());
    DotGrid a;
    DrawLetterA(a);
    // The cases above look only at name, size and checks; this compares the decoded cells
    // themselves.
    EXPECT_EQ(BlockCodec({}).Read(output, 1)->cells, a.Cells());
}

// Repetition goes by the name's text and lookup by its code. The two A's are repeated; B and
// U+0042 are not, though they mean the same code, and neither are the two empty names.
TEST(FontBlocks, TellsNamesUsedTwice)
{
    std::vector<std::string> lines = LetterABlock("A");
    for (const char* name : {"B", "A", "", "", "0x43", "U+0042", "u+00c9"})
        for (const std::string& line : LetterABlock(name))
            lines.push_back(line);
    const MemoryOutputLines output(Text(lines));
    FontIndex index;
    index.Rebuild(output, {});
    ASSERT_EQ(index.Count(), 8);
    const bool repeated[] = {true, false, true, false, false, false, false, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(index.NameRepeated(i), repeated[i]) << i;
    // A character is also found by its code written out; the first of a
    // code stands for it.
    EXPECT_EQ(index.FindCode(U'B'), 1);
    // Character 5 is named 0x43, which is C, and character 7 has É's code with a lower-case u. No
    // name means D, so the answer is -1.
    EXPECT_EQ(index.FindCode(U'C'), 5);
    EXPECT_EQ(index.FindCode(U'É'), 7);
    EXPECT_EQ(index.FindCode(U'D'), -1);
}

// Random edits of an output made of blocks, broken blocks and other lines;
// after each the index kept current from the changes must be the index
// built afresh.
TEST(FontBlocks, KeptCurrentAsIfBuiltAfresh)
{
    // The fixed seed repeats the run, so the step named in a failure can be found again.
    std::mt19937 random(911);
    // Both bounds are included, so a draw from a list must end at its size less one.
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Loose pieces leave headers without records, records without headers, rows of different
    // widths, a broken record, and names that are other spellings of A and B.
    const std::vector<std::string> pieces = {";CHAR [A]", ";CHAR [B]", ";CHAR []", ";CHAR [0x41]", ";CHAR [U+0042]",
        LetterARecord, ";EC:" + std::string(36, 'P'), "RETLW B'10001'", "RETLW B'111'", "RETLW B'11111'", "; a comment",
        "", "mov a, b", "x;EC:Q"};
    MemoryOutputLines output;
    FontIndex index;
    const OutputSettings settings;
    // The index starts from an empty output and from here on learns of edits only through Update.
    index.Rebuild(output, settings);
    std::vector<FontIndex::Change> changes;
    // The callback runs within ReplaceLines, so the index is current when that call returns. What
    // it captures is declared earlier and so outlives the subscription.
    const Subscription subscription = output.SubscribeChanges(
        [&](const LinesChange& change) { changes.push_back(index.Update(output, settings, change)); });
    // Made afresh now and then and read a few characters at a time, so that
    // characters not yet read whole live through changes around them.
    FontIndex lazy;
    const Subscription lazyFollows
        = output.SubscribeChanges([&](const LinesChange& change) { lazy.Update(output, settings, change); });
    for (int step = 0; step < 600; ++step) {
        const int count = output.Count();
        // first may equal the count, which inserts at the end, and removed never reaches past the
        // last line. Pure insertions and pure removals can both come up.
        const int first = pick(0, count);
        const int removed = pick(0, std::min(count - first, 6));
        std::vector<std::string> lines;
        // About one edit in four puts in a complete block, giving the index whole characters and
        // repeated names to keep; the others put in 0 to 5 loose pieces.
        if (pick(0, 3) == 0) {
            lines = LetterABlock(std::array{"A", "B", "0x41", "C"}[static_cast<std::size_t>(pick(0, 3))]);
        } else {
            for (int i = pick(0, 5); i > 0; --i)
                lines.push_back(pieces[static_cast<std::size_t>(pick(0, static_cast<int>(pieces.size()) - 1))]);
        }
        // These copies must be made before the edit, since the index changes within ReplaceLines.
        // The reported change is measured against them.
        const std::vector<FontCharacter> before = index.Characters();
        std::vector<bool> repeatedBefore;
        for (int i = 0; i < index.Count(); ++i)
            repeatedBefore.push_back(index.NameRepeated(i));
        changes.clear();
        output.ReplaceLines(first, removed, lines);
        // One edit gives one report, so changes.front() below belongs to this step.
        ASSERT_EQ(changes.size(), 1u);

        FontIndex fresh;
        fresh.Rebuild(output, settings);
        ASSERT_EQ(index.Characters(), fresh.Characters()) << "step " << step;
        for (int i = 0; i < fresh.Count(); ++i) {
            ASSERT_EQ(index.Name(i), fresh.Name(i)) << "step " << step << ", character " << i;
            ASSERT_EQ(lazy.Name(i), fresh.Name(i)) << "step " << step << ", character " << i;
            ASSERT_EQ(index.NameRepeated(i), fresh.NameRepeated(i)) << "step " << step << ", character " << i;
        }
        for (const char32_t code : {U'A', U'B', U'C'})
            ASSERT_EQ(index.FindCode(code), fresh.FindCode(code)) << "step " << step;
        ASSERT_EQ(lazy.Count(), fresh.Count()) << "step " << step;
        if (fresh.Count() > 0) {
            // Only one character is asked for whole here, which leaves others unread to meet the
            // next edits.
            const int at = pick(0, fresh.Count() - 1);
            ASSERT_EQ(lazy.At(at), fresh.At(at)) << "step " << step << ", character " << at;
            ASSERT_EQ(lazy.NameRepeated(at), fresh.NameRepeated(at)) << "step " << step;
        }
        // The full comparison comes at steps 49, 99 and so on. The rebuild below falls on other
        // steps and after the comparisons, so it cannot hide a wrong update of its own step.
        if (step % 50 == 49) {
            ASSERT_EQ(lazy.Characters(), fresh.Characters()) << "step " << step;
        }
        if (step % 20 == 0)
            lazy.Rebuild(output, settings);
        // The change told covers every character that differs.
        const FontIndex::Change change = changes.front();
        for (int i = 0; i < change.first; ++i)
            ASSERT_EQ(index.At(i), before[static_cast<std::size_t>(i)]) << "step " << step;
        // With first 2, removed 1 and added 3, delta is 2: characters 2 to 4 are new and the new 5
        // is the old 3, which must still have its cells.
        const int delta = change.added - change.removed;
        for (int i = change.first + change.added; i < index.Count(); ++i) {
            FontCharacter moved = before[static_cast<std::size_t>(i - delta)];
            ASSERT_EQ(index.At(i).cells, moved.cells) << "step " << step;
        }
        // So does the list of names whose other characters changed checks.
        for (int i = 0; i < index.Count(); ++i) {
            // Characters inside the change are already told of by its range.
            if (i >= change.first && i < change.first + change.added)
                continue;
            const int was = i < change.first ? i : i - delta;
            // An edit can turn the check of a character far away: when one of two A's goes, the
            // other is no longer repeated, so its name must be listed.
            const bool turned = index.NameRepeated(i) != repeatedBefore[static_cast<std::size_t>(was)];
            const bool told
                = std::find(change.names.begin(), change.names.end(), index.At(i).name) != change.names.end();
            // The rule goes one way: a turned check must be told, but a name listed without need
            // is allowed.
            ASSERT_TRUE(!turned || told) << "step " << step << ", character " << i;
        }
    }
}

TEST(FontBlocks, UpdatesABlockInPlace)
{
    std::vector<std::string> lines = {"start"};
    for (const std::string& line : LetterABlock("A"))
        lines.push_back(line);
    lines.push_back("end");
    MemoryOutputLines output(Text(lines));
    DotGrid grid;
    grid.SetCell(1, 1, true);
    const auto edit = UpdateBlock(output, 2, grid.Cells(), {3, 2}, {});
    ASSERT_TRUE(edit.has_value());
    // The edit takes the record and its seven data lines and leaves the header, so the name stays.
    // The dot in column 1 makes the first letter 1000, which is I.
    EXPECT_EQ(edit->first, 2);
    EXPECT_EQ(edit->removed, 8);
    EXPECT_EQ(edit->lines, (std::vector<std::string>{";EC:I" + std::string(35, 'A'), "RETLW B'100'", "RETLW B'000'"}));
    output.ReplaceLines(edit->first, edit->removed, edit->lines);
    EXPECT_EQ(output.Lines(),
        (std::vector<std::string>{
            "start", ";CHAR [A]", ";EC:I" + std::string(35, 'A'), "RETLW B'100'", "RETLW B'000'", "end"}));
    EXPECT_FALSE(UpdateBlock(output, 1, grid.Cells(), {3, 2}, {}).has_value());
}

// Only a record, its header and the data lines right after it are rewritten. The comment "; table"
// is no part of a block and keeps its semicolon.
TEST(FontBlocks, RewritesEveryBlockForAnotherLanguage)
{
    std::vector<std::string> lines = {"; table", "TABLE:"};
    for (const std::string& line : LetterABlock("A"))
        lines.push_back(line);
    lines.push_back(LetterARecord); // a record alone
    lines.push_back("  RETLW B'1'"); // not a data line of the block: indented
    const MemoryOutputLines output(Text(lines));
    OutputSettings c;
    c.commentSign = "//";
    c.dataLineStart = "0b";
    c.dataLineEnd = ",";
    std::vector<std::string> expected
        = {"; table", "TABLE:", "//CHAR [A]", "//EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA"};
    for (const std::string& row : LetterARows)
        expected.push_back("0b" + row + ",");
    expected.push_back("//EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA");
    expected.push_back("  RETLW B'1'");
    EXPECT_EQ(RewriteBlocks(output, {.from = {}, .to = c}), expected);
    // And back again, found with the new texts.
    const MemoryOutputLines rewritten(Text(expected));
    // Blocks are found by the texts in from and written with those in to, so the way back must
    // name c as from; the default signs would find no record here.
    EXPECT_EQ(RewriteBlocks(rewritten, {.from = c, .to = {}}), lines);
}

TEST(FontBlocks, AWalkGoesOnFromARecordLoadedByLine)
{
    std::vector<std::string> lines = LetterABlock("A");
    for (const std::string& line : LetterABlock("B"))
        lines.push_back(line);
    const MemoryOutputLines output(Text(lines));
    DotGrid grid;
    RecordWalk walk;
    EXPECT_TRUE(walk.LoadRecordAt(10, grid, {}, output).loaded);
    EXPECT_EQ(walk.CurrentRecordLine(), 10);
    EXPECT_EQ(walk.LoadNextRecord(grid, {}, output).message, ReachedEndMessage);
    EXPECT_TRUE(walk.LoadPreviousRecord(grid, {}, output).loaded);
    EXPECT_EQ(walk.CurrentRecordLine(), 1);
    const WalkResult none = walk.LoadRecordAt(2, grid, {}, output);
    EXPECT_FALSE(none.loaded);
    EXPECT_EQ(none.message, NoRecordMessage);
    EXPECT_EQ(walk.CurrentRecordLine(), 1);
}

TEST(MemoryOutputLines, ReplacesLinesAndTellsOfIt)
{
    // A lone CR, a lone LF and a CRLF each end a line, and the last line needs no ending, so this
    // is four lines.
    MemoryOutputLines output("a\rb\nc\r\nd");
    std::vector<LinesChange> told;
    const Subscription subscription
        = output.SubscribeChanges([&](const LinesChange& change) { told.push_back(change); });
    output.ReplaceLines(1, 1, {"x", "y"});
    EXPECT_EQ(output.Lines(), (std::vector<std::string>{"a", "x", "y", "c", "d"}));
    // A lone CR before the new lines does not join an LF after them.
    output.ReplaceLines(1, 2, {});
    EXPECT_EQ(output.Lines(), (std::vector<std::string>{"a", "c", "d"}));
    output.ReplaceLines(3, 0, {"e"});
    EXPECT_EQ(output.Text(), "a\r\nc\r\nd\r\ne\r\n");
    output.Append("f");
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told[0].first, 1);
    EXPECT_EQ(told[0].removed, 1);
    EXPECT_EQ(told[0].added, 2);
    EXPECT_EQ(told[2].first, 3);
    EXPECT_EQ(told[3].first, 4);
    EXPECT_EQ(told[3].added, 1);
}

TEST(FontBlocks, ARewriteTouchesOnlyTheLinesThatChangeAndAsksBeforeMendingHandEdits)
{
    std::vector<std::string> lines = LetterABlock("A");
    std::vector<std::string> edited = LetterABlock("E");
    edited[4] = "RETLW B'11011'"; // a hand edit of row 3
    lines.insert(lines.end(), edited.begin(), edited.end());
    lines.push_back("; the end");
    const MemoryOutputLines output(Text(lines));

    // Only the data lines' end changes: the edits hold those lines alone.
    OutputSettings comma;
    comma.dataLineEnd = "',";
    const auto plan = PlanRewrite(output, {.from = {}, .to = comma});
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->HandEdited(), 1);
    const std::vector<BlockEdit> edits = plan->Edits(false);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].first, 2);
    EXPECT_EQ(edits[0].removed, 7);
    EXPECT_EQ(edits[0].lines.front(), "RETLW B'01110',");
    std::vector<std::string> expected = lines;
    for (int row = 2; row < 9; ++row)
        expected[static_cast<std::size_t>(row)] += ",";
    EXPECT_EQ(WithEdits(lines, edits), expected);
    // Asked for, the hand edit gives way to the record.
    const std::vector<std::string> all = WithEdits(lines, plan->Edits(true));
    EXPECT_EQ(all[13], "RETLW B'10001',");

    // Written as they stand, the blocks need no edit at all.
    EXPECT_TRUE(PlanRewrite(output, {.from = {}, .to = {}})->Edits(false).empty());
}

// The callback agrees at the first call and refuses at the second. The 3000 blocks, 27000 lines,
// are there so that progress is asked more than once.
TEST(FontBlocks, ARewriteStoppedByItsProgressChangesNothing)
{
    std::string text;
    for (int k = 0; k < 3000; ++k)
        text += Text(LetterABlock(std::to_string(k)));
    const MemoryOutputLines output(text);
    OutputSettings c;
    c.commentSign = "//";
    int asked = 0;
    const auto stopped = PlanRewrite(output, {.from = {}, .to = c}, [&asked](int done, int total) {
        EXPECT_LE(done, total);
        return ++asked < 2;
    });
    // A stopped plan gives no plan rather than a partial one, and the callback is not called again
    // after it refuses.
    EXPECT_FALSE(stopped);
    EXPECT_EQ(asked, 2);
}

TEST(FontBlocks, AFiveBySevenFontBecomesEightByEightMovedDownAndRight)
{
    std::vector<std::string> lines = {"; font"};
    for (const std::string& line : LetterABlock("A"))
        lines.push_back(line);
    lines.push_back("; end");
    const MemoryOutputLines output(Text(lines));
    // One column right and one row down, the letter fills rows 2 to 8 and columns 2 to 6. It just
    // fits, so no dot is pushed out.
    const auto plan = PlanRewrite(output, {.from = {}, .to = {}, .reshape = {1, 1, GridWindow{8, 8}}});
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->pushedOut.empty());
    std::vector<std::string> expected = {"; font", ";CHAR [A]"};
    DotGrid moved;
    const std::string rows[]
        = {"00000000", "00111000", "01000100", "01000100", "01111100", "01000100", "01000100", "01000100"};
    // The grid counts from 1 and the strings from 0. The record must move with the rows, so its
    // code is made from this moved grid.
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c)
            moved.SetCell(r, c, rows[r - 1][static_cast<std::size_t>(c - 1)] == '1');
    expected.push_back(";EC:" + BlockCodec::RecordCode(moved.Cells()));
    for (const std::string& row : rows)
        expected.push_back("RETLW B'" + row + "'");
    expected.push_back("; end");
    EXPECT_EQ(WithEdits(lines, plan->Edits(false)), expected);
}

// Fonts of every window size, with dots wherever the grid has them, moved
// and resized, then moved back to their own size.
TEST(FontBlocks, AWholeFontMovedAndMovedBackIsTheFontAgainWhereNoDotFellOff)
{
    std::mt19937 random(7);
    const struct {
        int columns, rows;
    } moves[] = {{1, 0}, {0, 1}, {-1, -1}, {3, -2}, {-11, 11}, {12, 0}};
    for (int width = GridWindow::MinimumSide; width <= GridSide; ++width) {
        for (int height = GridWindow::MinimumSide; height <= GridSide; ++height) {
            const BlockCodec codec({});
            std::vector<std::string> lines;
            std::vector<DotGrid::CellSet> font;
            for (int k = 0; k < 4; ++k) {
                DotGrid::CellSet cells;
                // All cells of the grid are drawn, about one in five lit, so the records also hold
                // dots outside the window, and these must move too.
                for (std::size_t cell = 0; cell < cells.size(); ++cell)
                    cells[cell] = random() % 5 == 0;
                font.push_back(cells);
                for (std::string& line : codec.Block(cells, {width, height}, std::to_string(k)))
                    lines.push_back(std::move(line));
            }
            const MemoryOutputLines output(Text(lines));
            for (const auto& move : moves) {
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " by "
                    + std::to_string(move.columns) + "," + std::to_string(move.rows));
                const GridWindow other{GridSide + GridWindow::MinimumSide - width, height};
                const auto there
                    = PlanRewrite(output, {.from = {}, .to = {}, .reshape = {move.columns, move.rows, other}});
                ASSERT_TRUE(there);
                const std::vector<std::string> moved = WithEdits(lines, there->Edits(false));
                const MemoryOutputLines movedOutput(Text(moved));
                std::vector<int> lost;
                for (std::size_t k = 0; k < font.size(); ++k) {
                    // A dot is lost only at the grid's edge; one that merely leaves the window
                    // stays in the record. The loss is therefore the difference of the two counts.
                    const DotGrid::CellSet cells = MoveCells(font[k], move.columns, move.rows);
                    const auto character = BlockCodec({}).Read(movedOutput, 1 + static_cast<int>(k) * (2 + height));
                    ASSERT_TRUE(character);
                    EXPECT_EQ(character->cells, cells);
                    EXPECT_EQ(character->width, other.Width());
                    EXPECT_EQ(character->height, other.Height());
                    if (cells.count() < font[k].count())
                        lost.push_back(static_cast<int>(font[k].count() - cells.count()));
                }
                // Losses are reported in block order, with no entry for a block that lost nothing.
                std::vector<int> reported;
                for (const auto& loss : there->pushedOut)
                    reported.push_back(loss.dots);
                EXPECT_EQ(reported, lost);

                const auto back = PlanRewrite(movedOutput,
                    {.from = {}, .to = {}, .reshape = {-move.columns, -move.rows, GridWindow{width, height}}});
                ASSERT_TRUE(back);
                // A dot that fell off is in no record any more, so the old text can return only
                // when nothing was pushed out.
                if (there->pushedOut.empty()) {
                    EXPECT_EQ(WithEdits(moved, back->Edits(false)), lines);
                }
            }
        }
    }
}

// The letter has 7 rows, so height 3 drops four data lines from each block and height 12 adds
// five.
TEST(FontBlocks, ANewHeightLengthensOrShortensEachBlockAtItsEnd)
{
    std::vector<std::string> lines = LetterABlock("A");
    const std::vector<std::string> second = LetterABlock("B");
    lines.insert(lines.end(), second.begin(), second.end());
    const MemoryOutputLines output(Text(lines));
    for (const int height : {3, 12}) {
        const auto plan = PlanRewrite(output, {.from = {}, .to = {}, .reshape = {0, 0, GridWindow{5, height}}});
        ASSERT_TRUE(plan);
        const std::vector<std::string> reshaped = WithEdits(lines, plan->Edits(false));
        ASSERT_EQ(reshaped.size(), 2u * (2 + static_cast<std::size_t>(height)));
        const MemoryOutputLines reshapedOutput(Text(reshaped));
        for (const int record : {1, 3 + height}) {
            const auto character = BlockCodec({}).Read(reshapedOutput, record);
            ASSERT_TRUE(character);
            EXPECT_EQ(character->height, height);
            EXPECT_FALSE(character->disagrees);
            // The dots below a shorter block are still in its record.
            EXPECT_EQ(character->hiddenDots, height < 7);
        }
        // Only the lines past the kept ones are edited.
        EXPECT_EQ(plan->blocks.front().edit.first, 2 + std::min(height, 7));
    }
}
