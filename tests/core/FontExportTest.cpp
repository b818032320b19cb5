#include "formats/FontExport.h"
#include "block/BlockCodec.h"
#include "block/CharacterCode.h"
#include "support/Hungarian.h"
#include "support/InParallel.h"
#include "text/MemoryOutputLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace glyph;

namespace {

using Layout = ExportLayout;
using Order = ExportLayout::Order;
using Wide = ExportLayout::WideRows;

// CellIndex counts from 1 and the set from 0, hence the - 1 when a cell is addressed.
DotGrid::CellSet Dot(int r, int c)
{
    DotGrid::CellSet cells;
    cells.set(static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1));
    return cells;
}

// The test's own reading of a table, written from the layouts' definitions
// and not from the writer: the window's cells from its items.
DotGrid::CellSet ReadItems(const std::vector<ExportItem>& items, GridWindow window, const Layout& layout)
{
    DotGrid::CellSet cells;
    const auto set = [&cells](int r, int c) { cells.set(static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)); };
    const int width = window.Columns();
    // Moves on with each item taken. at() throws when a table is too short, so a missing item
    // fails the test instead of being read past the end.
    std::size_t next = 0;
    if (layout.order == Order::ColumnPages) {
        // A page is eight rows and an item is one column of it. With 12 rows the second page
        // starts at row 9, and its bits for rows 13 to 16 are skipped as they lie below the
        // window.
        for (int top = 1; top <= window.Rows(); top += 8) {
            for (int c = 1; c <= width; ++c) {
                const unsigned value = items.at(next++).value;
                for (int k = 0; k < 8; ++k) {
                    // k counts down from the page's top row, which is bit 0 with the lowest bit
                    // first and bit 7 otherwise.
                    const int bit = layout.lsbFirst ? k : 7 - k;
                    if ((value >> bit & 1) != 0 && top + k <= window.Rows())
                        set(top + k, c);
                }
            }
        }
        return cells;
    }
    for (int r = 1; r <= window.Rows(); ++r) {
        unsigned row = items.at(next++).value;
        // Rows wider than 8 take two bytes unless they are words. For the bytes 0x08 and 0x01,
        // high byte first gives 0x801 and low byte first 0x108.
        if (width > 8 && layout.wideRows != Wide::Word) {
            const unsigned second = items.at(next++).value;
            row = layout.wideRows == Wide::HighByteFirst ? row << 8 | second : second << 8 | row;
        }
        for (int c = 1; c <= width; ++c) {
            // A row is right-aligned: with the highest bit first the last column is bit 0 and
            // column 1 is bit width - 1, so bit 11 for 12 columns and bit 4 for 5.
            const int bit = layout.lsbFirst ? c - 1 : width - c;
            if ((row >> bit & 1) != 0)
                set(r, c);
        }
    }
    return cells;
}

// Two orders, two bit directions and three kinds of wide rows give 12 layouts. ReadItems looks at
// the last choice only for rows wider than 8, but all combinations are run.
std::vector<Layout> EveryLayout()
{
    std::vector<Layout> layouts;
    for (const Order order : {Order::Rows, Order::ColumnPages}) {
        for (const bool lsb : {false, true}) {
            for (const Wide wide : {Wide::HighByteFirst, Wide::LowByteFirst, Wide::Word})
                layouts.push_back({.order = order, .lsbFirst = lsb, .wideRows = wide, .radix = 16});
        }
    }
    return layouts;
}

// Lines end in LF alone here, and an export without a chosen format is expected to give back this
// very text.
const std::string LetterA = ";CHAR [A]\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\nRETLW B'01110'\nRETLW B'10001'\n"
                            "RETLW B'10001'\nRETLW B'11111'\nRETLW B'10001'\nRETLW B'10001'\nRETLW B'10001'\n";

// A block of random dots, one lit in every density, for every window from
// 3 to 12 wide, 3 to 12 high in steps of 3.
std::string EveryWindow(unsigned seed, unsigned density)
{
    std::mt19937 random(seed);
    std::string output;
    const BlockCodec codec({});
    for (int width = 3; width <= 12; ++width) {
        for (int height = 3; height <= 12; height += 3) {
            // Dots are drawn for the whole grid, one in density on average, so a block smaller
            // than the grid also has dots in its record that its window does not show.
            DotGrid::CellSet cells;
            for (int k = 0; k < DotGrid::CellCount; ++k)
                cells[static_cast<std::size_t>(k)] = random() % density == 0;
            for (const std::string& line : codec.Block(cells, {width, height}, "x"))
                output += line + "\n";
        }
    }
    return output;
}

// The same options serve both steps: finding the blocks goes by their settings, writing by their
// format.
std::string Exported(const std::string& output, ExportOptions options)
{
    const MemoryOutputLines lines(output);
    return ExportText(ExportCharacters(lines, options), options);
}

} // namespace

TEST(ExportLayout, ASingleDotGivesExactlyTheItemAndBitExpected)
{
    // Dot (r, c) of a 12 × 12 window: which item holds it, and which bit.
    const struct {
        const char* what;
        Layout layout;
        int r, c;
        std::size_t item;
        unsigned value;
    } cases[] = {
        {"rows, top left, high first", {.order = Order::Rows}, 1, 1, 0, 0x08},
        {"rows, column 9, high first", {.order = Order::Rows}, 1, 9, 1, 0x08},
        {"rows, column 12, high first", {.order = Order::Rows}, 2, 12, 3, 0x01},
        {"rows, column 1, low first", {.order = Order::Rows, .wideRows = Wide::LowByteFirst}, 1, 1, 1, 0x08},
        {"rows, word", {.order = Order::Rows, .wideRows = Wide::Word}, 3, 1, 2, 0x800},
        {"rows, lsb, column 1", {.order = Order::Rows, .lsbFirst = true}, 1, 1, 1, 0x01},
        {"rows, lsb, column 12", {.order = Order::Rows, .lsbFirst = true}, 1, 12, 0, 0x08},
        {"columns, top dot", {.order = Order::ColumnPages}, 1, 1, 0, 0x80},
        {"columns, lsb, top dot", {.order = Order::ColumnPages, .lsbFirst = true}, 1, 1, 0, 0x01},
        {"columns, row 8", {.order = Order::ColumnPages}, 8, 3, 2, 0x01},
        {"columns, second page", {.order = Order::ColumnPages}, 9, 1, 12, 0x80},
        {"columns, lsb, second page", {.order = Order::ColumnPages, .lsbFirst = true}, 12, 12, 23, 0x08},
    };
    // Column 9 is bit 3 of a 12-bit row, so it falls in the low byte, item 1 when the high byte
    // comes first. In columns, row 12 of column 12 is the fourth row of the second page: item 12 +
    // 11 = 23 and, with the lowest bit first, 1 << 3 = 0x08.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const std::vector<ExportItem> items = LayoutItems(Dot(each.r, each.c), {12, 12}, each.layout);
        ASSERT_EQ(static_cast<int>(items.size()), ItemsPerCharacter({12, 12}, each.layout));
        // The items without the dot must be 0, so a dot written twice fails as well as one in the
        // wrong place.
        for (std::size_t k = 0; k < items.size(); ++k)
            EXPECT_EQ(items[k].value, k == each.item ? each.value : 0u) << "item " << k;
    }
}

// The items are decoded twice, by LayoutCells and by ReadItems. A mistake made alike by the writer
// and its own reader would cancel out, and the second reading is there to show it.
TEST(ExportLayout, EveryLayoutReadsBackToTheSameCellsInEveryWindow)
{
    std::mt19937 random(19);
    for (const Layout& layout : EveryLayout()) {
        for (int width = 3; width <= 12; ++width) {
            for (int height = 3; height <= 12; ++height) {
                DotGrid::CellSet cells;
                for (int k = 0; k < DotGrid::CellCount; ++k)
                    cells[static_cast<std::size_t>(k)] = random() % 2 != 0;
                const GridWindow window(width, height);
                // Cells outside the window are lit too and must not reach the items, so the
                // expected set is cut to the window.
                DotGrid::CellSet inside;
                for (int r = 1; r <= height; ++r) {
                    for (int c = 1; c <= width; ++c)
                        inside[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)]
                            = cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)];
                }
                const std::vector<ExportItem> items = LayoutItems(cells, window, layout);
                ASSERT_EQ(static_cast<int>(items.size()), ItemsPerCharacter(window, layout));
                // A value must fit the bits its item claims; 12 bits allow at most 0xFFF.
                for (const ExportItem item : items)
                    ASSERT_LT(item.value, 1U << item.bits);
                ASSERT_EQ(LayoutCells(items, window, layout), inside);
                ASSERT_EQ(ReadItems(items, window, layout), inside)
                    << width << " x " << height << ", columns " << (layout.order == Order::ColumnPages) << ", lsb "
                    << layout.lsbFirst << ", wide " << static_cast<int>(layout.wideRows);
            }
        }
    }
}

// The worked example's letter A in every format, checked by hand: rows
// 01110 10001 10001 11111 10001 10001 10001.
TEST(FontExport, TheLetterAInEveryFormat)
{
    ExportOptions options;
    EXPECT_EQ(Exported(LetterA, options), LetterA);

    options.format = FindFormat("pic");
    const std::string pic = Exported(LetterA, options);
    EXPECT_NE(pic.find(";CHAR [A]\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\n\tRETLW B'01110'\n\tRETLW B'10001'\n"),
        std::string::npos)
        << pic;

    options.format = FindFormat("c");
    options.layout.radix = 16;
    const std::string c = Exported(LetterA, options);
    EXPECT_NE(c.find("static const uint8_t font[] = {\n//CHAR [A]\n"), std::string::npos) << c;
    EXPECT_NE(c.find("    0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11,\n};"), std::string::npos) << c;

    // The style of small graphic displays: columns, the top dot in bit 0.
    options.layout.order = Order::ColumnPages;
    options.layout.lsbFirst = true;
    EXPECT_NE(Exported(LetterA, options).find("    0x7E, 0x09, 0x09, 0x09, 0x7E,\n"), std::string::npos);

    // GFX runs the rows on: 01110100 01100011 11111000 11000110 001.
    options.format = FindFormat("gfx");
    const std::string gfx = Exported(LetterA, options);
    EXPECT_NE(gfx.find("    0x74, 0x63, 0xF8, 0xC6, 0x20,\n"), std::string::npos) << gfx;
    // Its bottom row on the cursor's row, as the library's own fonts stand.
    EXPECT_NE(gfx.find("{0, 5, 7, 6, 0, -6}, // U+0041"), std::string::npos) << gfx;
    // The line is the font's height, as Adafruit's converter takes it.
    EXPECT_NE(gfx.find("fontGlyphs, 0x41, 0x41, 7};"), std::string::npos) << gfx;

    // BDF rows are left-aligned bytes: 01110 is 0x70.
    options.format = FindFormat("bdf");
    const std::string bdf = Exported(LetterA, options);
    EXPECT_NE(bdf.find("ENCODING 65\n"), std::string::npos) << bdf;
    EXPECT_NE(bdf.find("BBX 5 7 0 0\nBITMAP\n70\n88\n88\nF8\n88\n88\n88\nENDCHAR\n"), std::string::npos) << bdf;
    EXPECT_NE(bdf.find("COMMENT EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\n"), std::string::npos) << bdf;

    options.format = FindFormat("cgram");
    EXPECT_NE(Exported(LetterA, options).find("{0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0x00},"), std::string::npos);

    // LVGL runs the rows on as GFX does; its advance in sixteenths, its
    // box's bottom on the baseline, the line 7 high above it.
    options.format = FindFormat("lvgl");
    const std::string lvgl = Exported(LetterA, options);
    EXPECT_NE(lvgl.find("    0x74, 0x63, 0xF8, 0xC6, 0x20,\n"), std::string::npos) << lvgl;
    EXPECT_NE(lvgl.find("{.bitmap_index = 0, .adv_w = 96, .box_w = 5, .box_h = 7, .ofs_x = 0, .ofs_y = 0}, // U+0041"),
        std::string::npos)
        << lvgl;
    EXPECT_NE(lvgl.find(".line_height = 7,\n    .base_line = 0,\n"), std::string::npos) << lvgl;

    // The bytes u8g2's own converter (bdfconv -f 1) wrote from the BDF
    // export of this letter: the header (fields of 3, 3, 1, 1 and 4 bits,
    // runs of 3 and 3, a 5 × 7 box, 'A' 7 high), the glyph, the end of
    // the 8-bit part, and the Unicode table's one entry.
    options.format = FindFormat("u8g2");
    const std::string u8g2 = Exported(LetterA, options);
    EXPECT_NE(u8g2.find("const uint8_t font[40] U8G2_FONT_SECTION(\"font\") =\n"
                        "  \"\\1\\0\\3\\3\\3\\3\\1\\1\\4\\5\\7\\0\\0\\7\\0\\7\\0\\0\\0\\0\\0\\0\\13\"\n"),
        std::string::npos)
        << u8g2;
    EXPECT_NE(u8g2.find("//EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\n  \"A\\11\\375\\236ILvS\\13\"\n  "
                        "\"\\0\\0\\0\\4\\377\\377\\0\";\n"),
        std::string::npos)
        << u8g2;
}

// The numbers of the C table are not data lines to the reader. The dots come from the record kept
// in a // comment, so the reader must be given that sign to find it.
TEST(FontExport, AnExportPastedBackWalksWithItsCommentSign)
{
    ExportOptions options;
    options.format = FindFormat("c");
    const MemoryOutputLines pasted(Exported(LetterA, options));
    ExportOptions walked;
    walked.settings.commentSign = "//";
    const std::vector<ExportCharacter> characters = ExportCharacters(pasted, walked);
    // Exactly one: nothing else in the C text may be taken for a record.
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0].block.name, "A");
    EXPECT_EQ(characters[0].block.cells, ExportCharacters(MemoryOutputLines(LetterA), {})[0].block.cells);
}

TEST(FontExport, CodesAndProblems)
{
    EXPECT_EQ(CodeOfName("A"), U'A');
    EXPECT_EQ(CodeOfName("Ő"), U'Ő');
    EXPECT_EQ(CodeOfName("0x41"), U'A');
    EXPECT_EQ(CodeOfName("U+0150"), U'Ő');
    EXPECT_EQ(CodeOfName("u+00e9"), U'é');
    // A code is hexadecimal to its end, and names a character.
    for (const char* none : {"AB", "", "U+", "U+41G", "0x-41", "0x+41", "U+ 41", "0x110000"})
        EXPECT_EQ(CodeOfName(none), std::nullopt) << none;

    // C, E, E: a gap after C and a code used twice; the last block's row
    // is 12 bits wide and its data lines edited by hand.
    std::string output;
    for (const char* name : {"C", "E", "E"})
        output += ";CHAR [" + std::string(name) + "]\n;EC:" + std::string(36, 'A') + "\nRETLW B'00000'\n";
    output += ";CHAR [wide]\n;EC:" + std::string(36, 'A') + "\nRETLW B'000000000001'\n";
    ExportOptions options;
    const std::vector<std::string> problems
        = ExportProblemTexts(ExportCharacters(MemoryOutputLines(output), options), options);
    const auto told = [&problems](const std::string& part) {
        return std::any_of(problems.begin(), problems.end(),
            [&part](const std::string& problem) { return problem.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(told("„C” után „E” jön")) << ::testing::PrintToString(problems);
    EXPECT_TRUE(told("ugyanaz a kódjuk (U+0045)"));
    EXPECT_TRUE(told("„wide”: 12 bites sorai"));
    EXPECT_TRUE(told("„wide”: az adatsorai eltérnek"));
    EXPECT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);

    std::string nine;
    for (char name = 'A'; name < 'A' + 9; ++name)
        nine += ";CHAR [" + std::string(1, name) + "]\n;EC:" + std::string(36, 'A') + "\nRETLW B'00000'\n";
    options.format = FindFormat("cgram");
    const std::vector<std::string> cgram
        = ExportProblemTexts(ExportCharacters(MemoryOutputLines(nine), options), options);
    ASSERT_EQ(cgram.size(), 1u);
    EXPECT_NE(cgram[0].find("9 karakter"), std::string::npos);
}

// What each format's numbers give back is the character's own dots, for
// every format and window; a format of one window (CGRAM's 5 × 8) keeps
// only what fits it.
TEST(FontExport, EveryFormatReadsBackToTheCharactersDots)
{
    const std::string output = EveryWindow(7, 2);
    for (const ExportFormat* format : ExportFormats()) {
        for (const Layout& layout : EveryLayout()) {
            ExportOptions options;
            options.format = format;
            options.layout = layout;
            for (const ExportCharacter& character : ExportCharacters(MemoryOutputLines(output), options)) {
                DotGrid::CellSet expected = character.cells;
                // For CGRAM the dots past row 8 or column 5 are taken out of the expected set;
                // without a fixed window the character's cells are expected as they are.
                if (const auto fixed = format->FixedWindow()) {
                    for (int r = 1; r <= 12; ++r) {
                        for (int c = 1; c <= 12; ++c) {
                            if (r > fixed->Rows() || c > fixed->Columns())
                                expected.reset(static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1));
                        }
                    }
                }
                ASSERT_EQ(format->ReadBack(character, options), expected)
                    << format->Id() << " " << character.window.Columns() << " x " << character.window.Rows();
            }
        }
    }
}

// A header is one line, so control codes and the line separators U+0085, U+2028 and U+2029 cannot
// stand in it. U+D800 is half of a surrogate pair and has no valid UTF-8 form. Such codes are
// written with four hex digits, 0xA as U+000A. A character beyond U+FFFF still stands as itself,
// here in four bytes.
TEST(FontExport, NamesACharacterThatCannotStandInAHeaderByItsCode)
{
    const struct {
        char32_t code;
        const char* name;
    } cases[] = {
        {U'A', "A"},
        {U'Ő', "Ő"},
        {U'\U0001F600', "\xF0\x9F\x98\x80"},
        {0x0, "U+0000"},
        {0xA, "U+000A"},
        {0xD, "U+000D"},
        {0x1F, "U+001F"},
        {0x7F, "U+007F"},
        {0x85, "U+0085"},
        {0x2028, "U+2028"},
        {0x2029, "U+2029"},
        {0xD800, "U+D800"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(NameOfCode(each.code), each.name) << static_cast<unsigned>(each.code);
}

TEST(Hungarian, TheArticleFollowsHowTheWordIsRead)
{
    const struct {
        const char* word;
        const char* article;
    } cases[] = {
        {"„Ő”", "az"},
        {"„B”", "a"},
        {"„A”", "az"},
        {"„É”", "az"},
        {"„F”", "az"},
        {"„Sz”", "az"},
        {"„Fej”", "a"},
        {"„x”", "az"},
        {"„K”", "a"},
        {"„Ý”", "a"},
        {"„0x41”", "a"},
        {"„U+0041”", "az"},
        {"1.", "az"},
        {"5.", "az"},
        {"10.", "a"},
        {"12.", "a"},
        {"50.", "az"},
        {"100.", "a"},
        {"1000.", "az"},
        {"1500", "az"},
        {"10000.", "a"},
        {"2.", "a"},
        {"--width", "a"},
        {"xOffset", "az"},
        {"yAdvance", "az"},
        {"bitmapOffset", "a"},
        {"lvgl", "az"},
        {"gfx", "a"},
        {"u8g2", "az"},
        {"", "a"},
    };
    for (const auto& [word, article] : cases)
        EXPECT_EQ(Article(word), article) << word;
    EXPECT_EQ(SentenceArticle("„Ő”"), "Az");
    EXPECT_EQ(SentenceArticle("3."), "A");
}

// A glyph's box is its ink, placed so that every dot stays where it was;
// proportional, a character is as wide as its ink, from the pen on. One dot
// at row 3, column 4 of a 5 × 7 block, against each format's description.
TEST(FontExport, GlyphBoxesAreTheirInkAndProportionalWidthsTheirInksWidth)
{
    DotGrid grid;
    grid.SetCell(3, 4, true);
    std::string output;
    for (const std::string& line : BlockCodec({}).Block(grid.Cells(), {5, 7}, "A"))
        output += line + "\n";
    const struct {
        const char* format;
        bool proportional;
        const char* written;
    } cases[] = {
        // {bitmapOffset, width, height, xAdvance, xOffset, yOffset}: the
        // dot's row 3 is 5 rows above the baseline row 7, yOffset 3 - 7.
        {"gfx", false, "{0, 1, 1, 6, 3, -4}, // U+0041"},
        {"gfx", true, "{0, 1, 1, 2, 0, -4}, // U+0041"},
        {"gfx", false, "    0x80,\n"},
        // BBX width height x y: the dot 4 rows above the baseline's row.
        {"bdf", false, "DWIDTH 6 0\nBBX 1 1 3 4\nBITMAP\n80\nENDCHAR"},
        {"bdf", true, "DWIDTH 2 0\nBBX 1 1 0 4\nBITMAP\n80\nENDCHAR"},
        // Width, then columns, the top dot in bit 0: row 3 is bit 2.
        {"max7219", false, "    5, 0x00, 0x00, 0x00, 0x04, 0x00,\n"},
        {"max7219", true, "    1, 0x04,\n"},
        // The advance in sixteenths; ofs_y the box's bottom above the
        // baseline, as in BDF.
        {"lvgl", false, "{.bitmap_index = 0, .adv_w = 96, .box_w = 1, .box_h = 1, .ofs_x = 3, .ofs_y = 4}, // U+0041"},
        {"lvgl", true, "{.bitmap_index = 0, .adv_w = 32, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 4}, // U+0041"},
        {"lvgl", false, "    0x80,\n"},
    };
    for (const auto& each : cases) {
        ExportOptions options;
        options.format = FindFormat(each.format);
        options.proportional = each.proportional;
        const std::string text = Exported(output, options);
        EXPECT_NE(text.find(each.written), std::string::npos) << each.format << " " << each.proportional << "\n"
                                                              << text;
    }
    ExportOptions widths;
    widths.format = FindFormat("c");
    widths.widths = true;
    widths.proportional = true;
    EXPECT_NE(Exported(output, widths).find("font_widths[] = {1};"), std::string::npos);
    // No lit dot: an empty box that keeps its block's advance.
    const std::string dark = ";CHAR [A]\n;EC:" + std::string(36, 'A') + "\nRETLW B'00000'\n";
    ExportOptions gfx;
    gfx.format = FindFormat("gfx");
    gfx.proportional = true;
    // Its yOffset 1, as Adafruit's converter writes an empty glyph.
    EXPECT_NE(Exported(dark, gfx).find("{0, 0, 0, 6, 0, 1}, // U+0041"), std::string::npos);
}

// Proportional, the formats that set text from the pen read each
// character's dots back from the pen on: its ink moved to the window's left
// edge; every other format reads them where they were.
TEST(FontExport, EveryFormatReadsBackProportionalCharactersFromThePen)
{
    // Sparse, so that many have blank columns at their left.
    const std::string output = EveryWindow(23, 5);
    for (const ExportFormat* format : ExportFormats()) {
        const bool fromThePen = format == FindFormat("gfx") || format == FindFormat("bdf")
            || format == FindFormat("max7219") || format == FindFormat("c") || format == FindFormat("u8g2")
            || format == FindFormat("lvgl");
        ExportOptions options;
        options.format = format;
        options.layout = format->DefaultLayout();
        options.proportional = true;
        for (const ExportCharacter& character : ExportCharacters(MemoryOutputLines(output), options)) {
            const GridWindow kept = format->FixedWindow().value_or(character.window);
            int firstColumn = 0;
            for (int c = character.window.Columns(); c >= 1; --c) {
                for (int r = 1; r <= character.window.Rows(); ++r) {
                    if (character.cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)])
                        firstColumn = c;
                }
            }
            const int shift = fromThePen && firstColumn > 0 ? firstColumn - 1 : 0;
            DotGrid::CellSet expected;
            for (int r = 1; r <= std::min(kept.Rows(), character.window.Rows()); ++r) {
                for (int c = 1 + shift; c <= character.window.Columns(); ++c) {
                    if (c - shift <= kept.Columns()
                        && character.cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)])
                        expected.set(static_cast<std::size_t>(DotGrid::CellIndex(r, c - shift) - 1));
                }
            }
            ASSERT_EQ(format->ReadBack(character, options), expected)
                << format->Id() << " " << character.window.Columns() << " x " << character.window.Rows();
        }
    }
}

// A font large enough to be checked in many parts on any machine, each on
// a thread of its own: its problems come in the order of its characters,
// every one of them, a code used again told with the place it was first
// used at.
TEST(FontExport, ALargeFontsProblemsComeInOrder)
{
    constexpr std::size_t Characters = 30000;
    std::vector<ExportCharacter> characters(Characters);
    for (std::size_t k = 0; k < Characters; ++k) {
        characters[k].code = characters[k].character = 0x20 + static_cast<char32_t>(k % 7 == 3 ? k - 1 : k);
        characters[k].window = {5, 7};
        characters[k].block.malformed = k % 5 == 0;
    }
    ExportOptions options;
    options.format = FindFormat("c");
    std::vector<std::size_t> malformed;
    std::vector<std::pair<std::size_t, std::size_t>> repeated;
    for (const Problem& problem : ExportProblems(characters, options)) {
        if (const auto* each = std::get_if<problem::MalformedRecord>(&problem))
            malformed.push_back(each->character);
        if (const auto* each = std::get_if<problem::CodeRepeated>(&problem))
            repeated.emplace_back(each->character, each->first);
    }
    std::vector<std::size_t> everyFifth;
    std::vector<std::pair<std::size_t, std::size_t>> everySeventh;
    for (std::size_t k = 0; k < Characters; ++k) {
        if (k % 5 == 0)
            everyFifth.push_back(k);
        if (k % 7 == 3)
            everySeventh.emplace_back(k, k - 1);
    }
    EXPECT_EQ(malformed, everyFifth);
    EXPECT_EQ(repeated, everySeventh);
}

// A character the code page has no place for is left out of the codes:
// by code, no blank is filled up to it, whether it comes first or last.
TEST(FontExport, ByCodeACharacterOutsideThePageIsNoCodeOfTheTable)
{
    ExportOptions options;
    options.format = FindFormat("c");
    options.codePage = CodePage::Latin1;
    options.byCode = true;
    for (const std::u32string& codes : {std::u32string(U"AB\u0150"), std::u32string(U"\u0150AB")}) {
        std::vector<ExportCharacter> characters;
        for (const char32_t code : codes)
            characters.push_back(ReadCharacter(code, {5, 7}, {}));
        PlaceInCodePage(characters, options);
        EXPECT_EQ(ExportProblemTexts(characters, options),
            (std::vector<std::string>{"„Ő” (U+0150): nincs helye a latin1 kódlapban, kimarad"}));
    }
}

// A font in code order whose one repeated code stands where two threads'
// ranges meet has that code once. So many characters are cut into a range
// for each processor, however few a range may hold.
TEST(FontExport, ByCodeSeesARepeatWhereTwoRangesMeet)
{
    constexpr std::size_t Characters = std::size_t{1} << 17;
    const std::size_t ranges = ParallelParts();
    if (ranges < 2)
        GTEST_SKIP() << "one processor: one range";
    const std::size_t meet = RangeBegin(Characters, ranges, 1);
    std::vector<ExportCharacter> characters(Characters);
    for (std::size_t k = 0; k < Characters; ++k)
        characters[k].code = static_cast<char32_t>(k < meet ? k : k - 1);
    const std::vector<const ExportCharacter*> byCode = ByCode(characters, U'\U0010FFFF');
    ASSERT_EQ(byCode.size(), Characters - 1);
    EXPECT_EQ(byCode[meet - 1], &characters[meet - 1]);
    EXPECT_EQ(byCode[meet], &characters[meet + 1]);
}

// A character the code page has no place for is left out of the text,
// wherever it stands among the others.
TEST(FontExport, ACharacterOutsideThePageIsLeftOut)
{
    ExportOptions options;
    options.format = FindFormat("c");
    options.codePage = CodePage::Latin1;
    for (const std::u32string& codes : {std::u32string(U"AB\u0150"), std::u32string(U"\u0150AB")}) {
        std::vector<ExportCharacter> characters;
        for (const char32_t code : codes)
            characters.push_back(ReadCharacter(code, {5, 7}, {}));
        PlaceInCodePage(characters, options);
        const std::string text = ExportText(characters, options);
        EXPECT_NE(text.find("[A]"), std::string::npos);
        EXPECT_NE(text.find("[B]"), std::string::npos);
        EXPECT_EQ(text.find("\u0150"), std::string::npos) << text;
    }
}

// By code, each code once, its first character in the font's order: in a
// large font, codes repeated, codes out of order, and codes past the last
// asked for, as a plain stable sort of the whole font finds them, though a
// font in code order is not sorted.
TEST(FontExport, ALargeFontByCodeHasEachCodesFirstCharacter)
{
    constexpr std::size_t Characters = 40000;
    std::mt19937 random(61);
    // In order, each code two or three times, or twice with codes between
    // them left out; each half in order, the second's codes below the
    // first's; backwards; at random.
    const std::vector<std::function<char32_t(std::size_t)>> layouts{
        [](std::size_t k) { return static_cast<char32_t>(k / 2); },
        [](std::size_t k) { return static_cast<char32_t>(k / 3); },
        [](std::size_t k) { return static_cast<char32_t>(k / 2 * 3); },
        [](std::size_t k) { return static_cast<char32_t>((k + Characters / 2) % Characters / 2); },
        [](std::size_t k) { return static_cast<char32_t>(Characters - k / 5); },
        [&random](std::size_t) { return static_cast<char32_t>(random() % 9000); },
    };
    for (std::size_t which = 0; which < layouts.size(); ++which) {
        std::vector<ExportCharacter> characters(Characters);
        for (std::size_t k = 0; k < Characters; ++k)
            characters[k].code = layouts[which](k);
        constexpr char32_t Last = 12000;
        std::vector<const ExportCharacter*> expected;
        for (const ExportCharacter& character : characters) {
            if (character.code <= Last)
                expected.push_back(&character);
        }
        std::stable_sort(expected.begin(), expected.end(),
            [](const ExportCharacter* a, const ExportCharacter* b) { return a->code < b->code; });
        expected.erase(std::unique(expected.begin(), expected.end(),
                           [](const ExportCharacter* a, const ExportCharacter* b) { return a->code == b->code; }),
            expected.end());
        EXPECT_EQ(ByCode(characters, Last), expected) << "layout " << which;
    }
}
