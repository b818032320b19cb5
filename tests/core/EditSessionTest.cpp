/*
 * Checks an editing session, which ties a grid to an output of code blocks and remembers which
 * block the grid was loaded from. Loading, pasting and undoing change both the grid and that
 * memory; edits to the output move the remembered line or drop it. Writing back and rewriting
 * depend on it, so the tests follow the line number and the dots together.
 */
#include "session/EditSession.h"
#include "text/MemoryOutputLines.h"

#include <gtest/gtest.h>

#include <string>

using namespace glyph;

namespace {

// "A" (record line 1) and "B" (record line 4), 3 × 1 each.
const std::string TwoBlocks = ";CHAR [A]\n;EC:IAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\nRETLW B'100'\n"
                              ";CHAR [B]\n;EC:EAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\nRETLW B'010'\n";
// The same shape as the data lines of TwoBlocks, so writing a block back leaves its number of
// lines as it was.
const GridWindow Narrow{3, 1};

} // namespace

TEST(EditSession, AChangeIsUnwrittenOnlyWhileTheOutputHoldsItNowhere)
{
    MemoryOutputLines output(TwoBlocks);
    EditSession session(output);
    EXPECT_FALSE(session.HasUnwrittenChange()) << "a dark grid";
    session.Grid().SetCell(1, 1, true);
    EXPECT_TRUE(session.HasUnwrittenChange()) << "a dot drawn";
    session.AppendBlock(Narrow, {});
    EXPECT_FALSE(session.HasUnwrittenChange()) << "what KÉSZ wrote";
    session.Grid().ClearGrid();
    // The grid is dark again, and a dark grid has nothing to lose, as at the start.
    EXPECT_FALSE(session.HasUnwrittenChange()) << "TÖRLÉS after KÉSZ";
    ASSERT_TRUE(session.LoadAt(4, {}).loaded);
    EXPECT_FALSE(session.HasUnwrittenChange()) << "as it was loaded";
    session.Grid().ToggleCell(3);
    EXPECT_TRUE(session.HasUnwrittenChange()) << "the loaded character changed";
    // The cells are compared, not the edits counted, so a second toggle leaves nothing unwritten.
    session.Grid().ToggleCell(3);
    EXPECT_FALSE(session.HasUnwrittenChange()) << "changed back";
}

TEST(EditSession, TheLoadedBlockFollowsEditsAndIsWrittenBackOnlyWhereItStands)
{
    MemoryOutputLines output(TwoBlocks);
    EditSession session(output);
    EXPECT_EQ(session.WriteLoadedBlock(Narrow, {}), EditSession::WriteRefusal::NothingLoaded);
    ASSERT_TRUE(session.LoadNext({}).loaded);
    ASSERT_TRUE(session.LoadNext({}).loaded);
    EXPECT_EQ(session.LoadedRecordLine(), 4);
    // Replacing no lines at 0 inserts the two above everything, which moves the loaded record from
    // 4 to 6.
    output.ReplaceLines(0, 0, {"; two lines", "; put in above"});
    EXPECT_EQ(session.LoadedRecordLine(), 6);
    EXPECT_EQ(session.LoadedBlockLines({}), std::pair(5, 7));

    session.Grid().SetCell(1, 3, true);
    // No refusal means it was written. B had 010 and gained its third dot, hence 011 in the data
    // line.
    EXPECT_EQ(session.WriteLoadedBlock(Narrow, {}), std::nullopt);
    EXPECT_EQ(output.Line(5), ";CHAR [B]") << "the header is kept";
    EXPECT_EQ(output.Line(7), "RETLW B'011'");
    EXPECT_EQ(output.Count(), 8);
    EXPECT_FALSE(session.HasUnwrittenChange());
    EXPECT_EQ(session.LoadedRecordLine(), 6) << "its new record is the one loaded now";

    // Takes out the header, record and data line of B, leaving 5 of the 8 lines. The session must
    // then refuse, not write over what now stands there.
    output.ReplaceLines(5, 3, {});
    EXPECT_EQ(session.LoadedRecordLine(), std::nullopt);
    EXPECT_EQ(session.WriteLoadedBlock(Narrow, {}), EditSession::WriteRefusal::BlockGone);
    EXPECT_EQ(output.Count(), 5) << "nothing was written";
}

TEST(EditSession, UndoingALoadTakesBackWhichBlockWasLoaded)
{
    MemoryOutputLines output(TwoBlocks);
    EditSession session(output);
    ASSERT_TRUE(session.LoadAt(1, {}).loaded);
    ASSERT_TRUE(session.LoadAt(4, {}).loaded);
    // Takes back only the second load, so both the line and the dots are those of A again.
    session.History().Undo();
    EXPECT_EQ(session.LoadedRecordLine(), 1);
    EXPECT_TRUE(session.Grid().Cell(1, 1));
}

TEST(EditSession, APastedRecordFromTheOutputLoadsItsBlock)
{
    MemoryOutputLines output(TwoBlocks);
    EditSession session(output);
    // Only the record's text is pasted, with no line number, so the session has to find the block
    // by that text. Its "E" is 0100, the dot at (1, 2).
    PastedCharacter pasted = ReadPastedCharacter(output.Line(4), {}, Narrow, {});
    session.Paste(pasted);
    EXPECT_EQ(session.LoadedRecordLine(), 4);
    EXPECT_TRUE(session.Grid().Cell(1, 2));

    // A record the output does not hold only draws its dots.
    MemoryOutputLines other(TwoBlocks);
    EditSession elsewhere(other);
    // "P" is 1111, which lights cells 1 to 4; neither block has this record.
    pasted = ReadPastedCharacter(";EC:PAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", {}, Narrow, {});
    elsewhere.Paste(pasted);
    EXPECT_EQ(elsewhere.LoadedRecordLine(), std::nullopt);
    EXPECT_TRUE(elsewhere.Grid().Cell(1, 4));
}

TEST(EditSession, TheGridFollowsARewriteOnlyWhenItShowedTheLoadedBlockAsItStood)
{
    const OutputSettings c{.commentSign = "//", .dataLineStart = "0b", .dataLineEnd = ",", .characterName = ""};
    // One column to the right turns A's first group from 1000 into 0100, so its record goes from
    // "I" to "E" in both rounds.
    const Reshape right{.columns = 1, .rows = 0, .size = std::nullopt};
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "a change not written" : "the block as it stood");
        MemoryOutputLines output(TwoBlocks);
        EditSession session(output);
        ASSERT_TRUE(session.LoadAt(1, {}).loaded);
        // This dot is in the grid alone, so the grid no longer shows the block as it stands in the
        // output.
        if (changed)
            session.Grid().SetCell(1, 3, true);
        const auto plan = PlanRewrite(output, {.from = {}, .to = c, .reshape = right});
        ASSERT_TRUE(plan);
        session.Rewrite(plan->Edits(true), c, right);
        EXPECT_EQ(output.Line(1), "//EC:EAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
        EXPECT_EQ(session.LoadedRecordLine(), 1) << "the loaded block is followed into the new texts";
        // With the unwritten dot the grid stays put, lit at (1, 1) and (1, 3). Without it the only
        // dot moves along to (1, 2).
        EXPECT_EQ(session.Grid().Cell(1, 1), changed) << "the grid moved with its block";
        EXPECT_EQ(session.Grid().Cell(1, 2), !changed);
        EXPECT_EQ(session.Grid().Cell(1, 3), changed);
    }
}
