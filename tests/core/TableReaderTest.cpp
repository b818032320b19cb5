#include "block/BlockCodec.h"
#include "formats/FontExport.h"
#include "tables/LayoutGuess.h"
#include "tables/TableCharacters.h"
#include "tables/TableNumbers.h"
#include "text/MemoryOutputLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace glyph;

namespace {

std::vector<std::uint32_t> Values(std::string_view text)
{
    std::vector<std::uint32_t> values;
    for (const TableNumber& number : TableNumbers(text))
        values.push_back(number.value);
    return values;
}

// Turns rows of text into cells, '#' for lit and anything else for dark. CellIndex counts rows,
// columns and cells from 1 while the set counts from 0, hence the ones added and subtracted: the
// first character of the second row is cell 13 and bit 12.
DotGrid::CellSet Picture(const std::vector<std::string>& rows)
{
    DotGrid::CellSet cells;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] == '#')
                cells.set(
                    static_cast<std::size_t>(DotGrid::CellIndex(static_cast<int>(r) + 1, static_cast<int>(c) + 1) - 1));
        }
    }
    return cells;
}

// The four layouts small fonts are kept in: rows and columns, either bit
// first.
std::vector<ExportLayout> CommonLayouts()
{
    using Order = ExportLayout::Order;
    return {
        {.order = Order::Rows, .lsbFirst = false, .radix = 16},
        {.order = Order::Rows, .lsbFirst = true, .radix = 16},
        {.order = Order::ColumnPages, .lsbFirst = true, .radix = 16},
        {.order = Order::ColumnPages, .lsbFirst = false, .radix = 16},
    };
}

} // namespace

// A table's numbers as they were put, through the growth of their room,
// copies, moves and assignments.
TEST(TableReader, NumberListsKeepTheirNumbersInOrder)
{
    NumberList grown;
    std::vector<TableNumber> put;
    for (std::uint32_t k = 0; k < 5000; ++k) {
        const TableNumber number{k * 7919U, static_cast<int>(k / 3)};
        grown.push_back(number);
        put.push_back(number);
    }
    const auto same = [](const NumberList& list, const std::vector<TableNumber>& numbers) {
        return std::equal(list.begin(), list.end(), numbers.begin(), numbers.end(),
            [](const TableNumber& one, const TableNumber& other) {
                return one.value == other.value && one.line == other.line;
            });
    };
    EXPECT_TRUE(same(grown, put));
    NumberList copied(grown);
    NumberList assigned;
    assigned = copied;
    NumberList moved(std::move(grown));
    EXPECT_TRUE(same(copied, put));
    EXPECT_TRUE(same(assigned, put));
    EXPECT_TRUE(same(moved, put));
    moved = {};
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(std::span<const TableNumber>(copied).size(), put.size());
}

TEST(TableReader, ReadsEveryFormOfNumber)
{
    const struct {
        const char* text;
        std::vector<std::uint32_t> values;
    } cases[] = {
        {"0x7E, 0x7e,0X7E", {126, 126, 126}},
        {"7Eh 0FFh 7EH", {126, 255, 126}},
        {"$7E", {126}},
        {"0b01111110", {126}},
        {"B'01111110' b'1' H'7E' D'126' O'176'", {126, 1, 126, 126, 126}},
        {".126", {126}},
        {"126\n127\n\n128", {126, 127, 128}},
        {"\tRETLW B'01110'\n\tRETLW 0x11", {14, 17}},
        {"  DB 7Eh, 09h ; a comment 5", {126, 9}},
        {"static const uint8_t font5x7[95][5] PROGMEM = { 0x7E, /* 8 */ 9 }; // 10", {126, 9}},
        {"#define WIDTH 5\n#include \"font.h\"\n{1,2}", {1, 2}},
        {"table:\n  ORG 0x100\nvalue EQU 3\n  dt 4, 5", {4, 5}},
        {"char s[] = \"12\"; x = 'A';", {}},
        {"/* a\n 5\n */ 6", {6}},
        {"5x7 8u 0x 0b2 12G", {}},
        // Refused: told with its line as written, never read as another.
        {"0x123456789", {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Values(each.text), each.values) << each.text;
    // Lines are counted for the messages.
    const std::vector<TableNumber> numbers = TableNumbers("/* a\nb */ 1\n\n2");
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0].line, 1);
    EXPECT_EQ(numbers[1].line, 3);
}

// Every format's export of a random font, read as a table with the layout
// it was written in, gives the same cells: across every layout and window.
TEST(TableReader, ReadsBackEveryExportInItsOwnLayout)
{
    std::mt19937 random(20);
    using Order = ExportLayout::Order;
    using Wide = ExportLayout::WideRows;
    for (const Order order : {Order::Rows, Order::ColumnPages}) {
        for (const bool lsb : {false, true}) {
            for (const Wide wide : {Wide::HighByteFirst, Wide::LowByteFirst, Wide::Word}) {
                for (const int radix : {2, 10, 16}) {
                    // Both sides are random from 3 to 12, so a row or a column may fit in one byte
                    // or need more.
                    const GridWindow window(3 + static_cast<int>(random() % 10), 3 + static_cast<int>(random() % 10));
                    const BlockCodec codec({});
                    std::string output;
                    std::vector<DotGrid::CellSet> drawn;
                    for (int k = 0; k < 5; ++k) {
                        DotGrid::CellSet cells;
                        // Dots are drawn inside the window alone. The table carries no others, so
                        // a lit cell beyond it would be missing when the sets are compared.
                        for (int r = 1; r <= window.Rows(); ++r) {
                            for (int c = 1; c <= window.Columns(); ++c)
                                cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)] = random() % 2 != 0;
                        }
                        drawn.push_back(cells);
                        for (const std::string& line :
                            codec.Block(cells, window, std::string(1, static_cast<char>('A' + k))))
                            output += line + "\n";
                    }
                    // The same layout goes into the export and into the reading. The numbers do
                    // not say how they were ordered, so reading them with another layout could
                    // give other cells without any problem being told.
                    const ExportLayout layout{.order = order, .lsbFirst = lsb, .wideRows = wide, .radix = radix};
                    for (const ExportFormat* format : {FindFormat("pic"), FindFormat("c")}) {
                        if (format == FindFormat("pic") && wide == Wide::Word)
                            continue;
                        ExportOptions options;
                        options.format = format;
                        options.layout = layout;
                        const std::string text
                            = ExportText(ExportCharacters(MemoryOutputLines(output), options), options);
                        const TableRead read = ReadTable(TableNumbers(text), window, layout);
                        EXPECT_EQ(read.leftOver, 0);
                        EXPECT_TRUE(read.problems.empty());
                        EXPECT_EQ(read.characters, drawn) << text;
                    }
                }
            }
        }
    }
}

TEST(TableReader, TellsWhatDoesNotFit)
{
    // A 5 × 7 character takes seven numbers here, one for each row, so ten numbers make one
    // character and leave three.
    const TableRead read = ReadTable(TableNumbers("1, 2, 3, 4, 5, 6, 7, 0x100, 9, 10"), {5, 7}, {});
    EXPECT_EQ(read.characters.size(), 1u);
    EXPECT_EQ(read.leftOver, 3);
    // 0x100 was the eighth number, in the left-over part: not read, so not
    // told; the one within a character is.
    EXPECT_TRUE(read.problems.empty());
    // Now 0x100 is the seventh number and so part of the character. It does not fit a byte, and
    // the message names it in decimal as 256.
    const TableRead wide = ReadTable(TableNumbers("1, 2, 3, 4, 5, 6, 0x100"), {5, 7}, {});
    ASSERT_EQ(wide.problems.size(), 1u);
    EXPECT_NE(wide.problems[0].find("256"), std::string::npos);
}

// Real glyph data in each common layout, written here from pictures of
// letters whose mirror images differ, is guessed right at its size.
TEST(TableReader, GuessesTheCommonLayouts)
{
    const std::vector<DotGrid::CellSet> letters = {
        Picture({"#####", "#....", "#....", "####.", "#....", "#....", "#...."}),
        Picture({"#....", "#....", "#....", "#....", "#....", "#....", "#####"}),
        Picture({"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}),
        Picture({"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}),
        Picture({"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}),
    };
    const BlockCodec codec({});
    std::string output;
    for (const DotGrid::CellSet& cells : letters) {
        for (const std::string& line : codec.Block(cells, {5, 7}, "x"))
            output += line + "\n";
    }
    const std::vector<ExportLayout> layouts = CommonLayouts();
    const GridWindow window(5, 7);
    for (const ExportLayout& layout : layouts) {
        ExportOptions options;
        options.format = FindFormat("c");
        options.layout = layout;
        const std::string table = ExportText(ExportCharacters(MemoryOutputLines(output), options), options);
        const std::vector<TableGuess> guesses = GuessTableLayouts(TableNumbers(table), &window);
        ASSERT_FALSE(guesses.empty());
        EXPECT_EQ(guesses[0].layout.order, layout.order) << table;
        EXPECT_EQ(guesses[0].layout.lsbFirst, layout.lsbFirst) << table;
        EXPECT_LE(guesses.size(), 3u);
    }
}

// A bit no dot of the window fills tells of a wrong size or layout: above a
// row's width, below a page's last row, and in a wide row's high byte above
// the dots it holds.
TEST(TableReader, FindsBitsBeyondTheWindowWhereTheLayoutPutsNone)
{
    using Order = ExportLayout::Order;
    using Wide = ExportLayout::WideRows;
    const ExportLayout rows{.order = Order::Rows};
    const ExportLayout rowsLsb{.order = Order::Rows, .lsbFirst = true};
    const ExportLayout columns{.order = Order::ColumnPages};
    const ExportLayout columnsLsb{.order = Order::ColumnPages, .lsbFirst = true};
    const ExportLayout lowFirst{.order = Order::Rows, .wideRows = Wide::LowByteFirst};
    const ExportLayout words{.order = Order::Rows, .wideRows = Wide::Word};
    // The free bits follow from the layout. Five dots of a row take bits 0 to 4 in either bit
    // order, so 0x20 is beyond. Seven rows of a column fill bits 7 to 1 with the top bit first,
    // leaving 0x01, and bits 0 to 6 with bit 0 first, leaving 0x80. Of twelve dots the high byte
    // holds four, 0x0F, whichever byte comes first.
    const struct {
        const char* what;
        GridWindow window;
        ExportLayout layout;
        std::vector<std::uint32_t> values;
        bool beyond;
    } cases[] = {
        {"5 wide, every dot", {5, 7}, rows, {0x1F}, false},
        {"5 wide, a sixth bit", {5, 7}, rows, {0x20}, true},
        {"5 wide, lsb, a sixth bit", {5, 7}, rowsLsb, {0x20}, true},
        {"7 rows of a page, top bit first", {5, 7}, columns, {0xFE}, false},
        {"an eighth row, top bit first", {5, 7}, columns, {0x01}, true},
        {"an eighth row, bit 0 first", {5, 7}, columnsLsb, {0x80}, true},
        {"12 wide, high byte first, every dot", {12, 8}, rows, {0x0F, 0xFF}, false},
        {"12 wide, a fifth bit in the high byte", {12, 8}, rows, {0x10, 0x00}, true},
        {"12 wide, low byte first, a fifth bit in the high byte", {12, 8}, lowFirst, {0x00, 0x10}, true},
        {"12 wide, low byte first, every dot", {12, 8}, lowFirst, {0xFF, 0x0F}, false},
        {"12 wide, lsb, a fifth bit in the high byte", {12, 8}, {.order = Order::Rows, .lsbFirst = true}, {0x10, 0x00},
            true},
        {"12 wide words, every dot", {12, 8}, words, {0xFFF}, false},
        {"12 wide words, a 13th bit", {12, 8}, words, {0x1000}, true},
    };
    for (const auto& each : cases) {
        std::vector<TableNumber> numbers;
        // The line number is a filler 0, as these values come from no text.
        for (const std::uint32_t value : each.values)
            numbers.push_back({value, 0});
        EXPECT_EQ(BitsBeyondWindow(numbers, each.window, each.layout), each.beyond) << each.what;
    }
}

namespace {

std::vector<std::uint32_t> ValuesOf(const FoundTable& table)
{
    std::vector<std::uint32_t> values;
    for (const TableNumber& number : table.numbers)
        values.push_back(number.value);
    return values;
}

} // namespace

// Numbers are read from a table's data only: array initializers and data
// directives, never instruction operands, calls, #defines or sizes; string
// and character literals are passed with their escapes, and what a
// file's own #defines leave out of a table is left out.
TEST(TableReader, ReadsNumbersFromATablesDataOnly)
{
    const struct {
        const char* what;
        const char* text;
        std::vector<std::uint32_t> values;
        std::size_t passedOver;
    } cases[] = {
        {"a PIC table in two halves, an instruction between",
            "table   ADDWF PCL, F\n        RETLW 0x11\n        RETLW 0x22\n        MOVLW 0x08\n        RETLW 0x33\n",
            {0x11, 0x22, 0x33}, 1},
        {"AVR data beside LDI",
            "        ldi r16, 0x08\n        ldi r17, 12\nfont:   .DB 0b01110, 0b10001\n        .db 0x1F, 0x11\n",
            {14, 17, 31, 17}, 2},
        {"an Arduino sketch's character among pin numbers and calls",
            "byte smiley[8] = {\n  B00000,\n  B01010,\n  B00000,\n  B10001,\n  B01110,\n  B00000,\n  B00000,\n  "
            "B00000\n};\n"
            "void setup() {\n  lcd.createChar(0, smiley);\n  pinMode(13, OUTPUT);\n}\n",
            {0, 10, 0, 17, 14, 0, 0, 0}, 2},
        {"escaped quotes in literals", "const char *s = \"\\\"5\";\nconst uint8_t t[] = {1, '\\'', 2, '\\\\'};\n",
            {1, 39, 2, 92}, 0},
        {"a #define's value and an array's size", "#define ROWS 7\nconst uint8_t f[ROWS * 2] = {1, 2};\n", {1, 2}, 0},
        {"the branch the file's own #define selects",
            "#define NEW_FONT 1\nconst uint8_t f[] = {\n#if NEW_FONT\n  1, 2,\n#else\n  3, 4,\n#endif\n};\n", {1, 2},
            0},
        {"a condition of || and &&",
            "#define ZERO 0\n#define NEW 1\nconst uint8_t f[] = {\n#if ZERO || NEW && defined(NEW)\n  1, 2,\n#else\n"
            "  3, 4,\n#endif\n};\n",
            {1, 2}, 0},
        {"a #define continued past CR LF",
            "#define OLD \\\r\n 0\r\nconst uint8_t f[] = {\r\n#if OLD\r\n  1, 2,\r\n#else\r\n  3, "
            "4,\r\n#endif\r\n};\r\n",
            {3, 4}, 0},
        {"an undefined name selects #else",
            "const uint8_t f[] = {\n#if NEW_FONT\n  1, 2,\n#else\n  3, 4,\n#endif\n};\n", {3, 4}, 0},
        {"a bare list, no table around it", "0x0E, 0x11,\n0x1F", {14, 17, 31}, 0},
        {"C's escapes, octal numbers and suffixes", "const uint8_t t[] = {'\\0', '\\x41', '\\101', 010, 0x41U, 7ul};",
            {0, 65, 65, 8, 65, 7}, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const TableScan scan = ScanTable(each.text);
        const FoundTable* table = ChosenTable(scan);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(ValuesOf(*table), each.values);
        EXPECT_EQ(scan.passedOver, each.passedOver);
        EXPECT_TRUE(scan.refused.empty());
    }

    // What was passed over is said in one line, by its line and as written.
    const TextCharacters pic = CharactersOfText(cases[0].text, {3, 3}, {}, {}, 0x20);
    ASSERT_EQ(pic.notes.size(), 1U);
    EXPECT_EQ(pic.notes[0], "A 4. sor MOVLW utasításának 0x08 értékét kihagytam, mert nem táblázat adata.");
    const TextCharacters branch = CharactersOfText(cases[5].text, {3, 3}, {}, {}, 0x20);
    ASSERT_EQ(branch.notes.size(), 1U);
    EXPECT_EQ(branch.notes[0], "Az 5. sor ágát kihagytam: a fájl saját #define-jai szerint nem ez érvényes.");
}

// Several tables are offered each by name, line and count, the largest
// read first, any other by its name; a negative number or one past 32
// bits, or one wider than its item, is refused with its line, as written.
TEST(TableReader, OffersEachTableAndRefusesWhatNoItemHolds)
{
    const std::string text = "const uint8_t digits[] = {1, 2, 3};\nconst uint8_t letters[] = {4, 5, 6, 7, 8, 9};\n";
    const TableScan scan = ScanTable(text);
    ASSERT_EQ(scan.tables.size(), 2U);
    EXPECT_EQ(scan.tables[0].name, "digits");
    EXPECT_EQ(scan.tables[1].name, "letters");
    EXPECT_EQ(scan.tables[1].line, 1);
    EXPECT_EQ(ChosenTable(scan)->name, "letters");
    EXPECT_EQ(ValuesOf(*ChosenTable(scan, "digits")), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(ChosenTable(scan, "nothing"), nullptr);
    // Two declarations on one line are two tables.
    const TableScan oneLine = ScanTable("const unsigned char a[] = {1, 2}; const unsigned char b[] = {3, 4, 5};");
    ASSERT_EQ(oneLine.tables.size(), 2U);
    EXPECT_EQ(ValuesOf(*ChosenTable(oneLine, "b")), (std::vector<std::uint32_t>{3, 4, 5}));
    const TextCharacters read = CharactersOfText(text, {3, 3}, {}, {}, 0x20);
    ASSERT_EQ(read.notes.size(), 1U);
    EXPECT_EQ(read.notes[0],
        "2 táblázat van a szövegben: digits (1. sor, 3 szám), letters (2. sor, 6 szám); a letters számai jönnek.");

    const TextCharacters refused = CharactersOfText("const int8_t t[] = {1,\n -1, 0x123456789};", {3, 3}, {}, {}, 0x20);
    EXPECT_EQ(refused.refused,
        (std::vector<std::string>{"A 2. sor -1 száma negatív: egy táblázat sora sem ilyen.",
            "A 2. sor 0x123456789 száma nagyobb 32 bitnél: egy táblázat sora sem ilyen."}));
    const TextCharacters wide
        = CharactersOfText("const uint8_t t[] = {1, 2, 3, 4, 5, 6,\n 0x100};", {5, 7}, {}, {}, 0x20);
    EXPECT_EQ(wide.refused,
        (std::vector<std::string>{"A 2. sor 0x100 száma szélesebb 8 bitnél: ilyen sora egy táblázatnak sincs."}));
}

namespace {

// Letters as small fonts draw them, 5 wide at the left of the window:
// capitals 7 high, small letters from row 3, descenders to row 8.
std::vector<DotGrid::CellSet> Letters(GridWindow window)
{
    std::vector<std::vector<std::string>> drawn = {
        {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},
        {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},
        {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},
        {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
        {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"},
        {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."},
        {"..#..", "..#..", ".###.", "..#..", "..#..", "..#.#", "...#."},
    };
    if (window.Rows() >= 8) {
        drawn.push_back({".....", ".....", ".####", "#...#", "#...#", ".####", "....#", ".###."});
        drawn.push_back({".....", ".....", "####.", "#...#", "#...#", "####.", "#....", "#...."});
    }
    std::vector<DotGrid::CellSet> letters;
    for (const std::vector<std::string>& rows : drawn)
        letters.push_back(Picture(rows));
    return letters;
}

std::string TableOf(const std::vector<DotGrid::CellSet>& letters, GridWindow window, const ExportLayout& layout)
{
    const BlockCodec codec({});
    std::string output;
    for (const DotGrid::CellSet& cells : letters) {
        for (const std::string& line : codec.Block(cells, window, "x"))
            output += line + "\n";
    }
    ExportOptions options;
    options.format = FindFormat("c");
    options.layout = layout;
    return ExportText(ExportCharacters(MemoryOutputLines(output), options), options);
}

} // namespace

// The four common layouts at the common sizes, each against its upside-down
// and mirrored twins (which join their dots as well): how the letters sit
// puts the right one first, at the size and across every size the count
// of numbers allows.
// Three 5 × 7 letters pasted while the matrix is 8 × 8 come in at 5 × 7.
TEST(TableReader, GuessesTheCommonLayoutsBeforeTheirTwinsAtEverySize)
{
    using Order = ExportLayout::Order;
    const std::vector<ExportLayout> layouts = CommonLayouts();
    for (const GridWindow window : {GridWindow(5, 7), GridWindow(5, 8), GridWindow(6, 8), GridWindow(8, 8)}) {
        for (const ExportLayout& layout : layouts) {
            SCOPED_TRACE(std::to_string(window.Columns()) + " x " + std::to_string(window.Rows())
                + (layout.order == Order::Rows ? " rows" : " columns") + (layout.lsbFirst ? " lsb" : " msb"));
            const std::vector<TableNumber> numbers = TableNumbers(TableOf(Letters(window), window, layout));
            const std::vector<TableGuess> atSize = GuessTableLayouts(numbers, &window);
            ASSERT_FALSE(atSize.empty());
            EXPECT_EQ(atSize[0].layout.order, layout.order);
            EXPECT_EQ(atSize[0].layout.lsbFirst, layout.lsbFirst);
            const std::vector<TableGuess> anySize = GuessTableLayouts(numbers, nullptr, 3, GridWindow(8, 8));
            ASSERT_FALSE(anySize.empty());
            // Read as proposed, the letters come out: where the table cannot
            // tell a size from another (blank columns at the right of rows
            // read from bit 0), either is right.
            EXPECT_TRUE(ReadTable(numbers, anySize[0].window, anySize[0].layout).characters == Letters(window));
        }
    }
    const std::vector<DotGrid::CellSet> letters = Letters({5, 7});
    const std::vector<DotGrid::CellSet> three(letters.begin(), letters.begin() + 3);
    const std::vector<TableGuess> pasted
        = GuessTableLayouts(TableNumbers(TableOf(three, {5, 7}, layouts[2])), nullptr, 3, GridWindow(8, 8));
    ASSERT_FALSE(pasted.empty());
    EXPECT_EQ(pasted[0].window, GridWindow(5, 7));
    EXPECT_EQ(pasted[0].layout.order, Order::ColumnPages);
    EXPECT_TRUE(pasted[0].layout.lsbFirst);
}

// A header of width, height, first code and count before the characters
// (one byte more may end the table) is read for the size and the codes
// and passed over; a table in which each character starts with its own
// width, as LED-matrix libraries keep proportional fonts, is read so.
TEST(TableReader, ReadsAHeaderAndWidthsBeforeTheCharacters)
{
    // Two 5 × 7 letters, F and L, in columns, the top dot in bit 0, after
    // the header 5, 7, 'F' and 2, and a 0 after them.
    const std::string headed = "const uint8_t font[] = {5, 7, 0x46, 2,\n"
                               "  0x7F, 0x09, 0x09, 0x09, 0x01,\n"
                               "  0x7F, 0x40, 0x40, 0x40, 0x40,\n"
                               "  0};\n";
    const ExportLayout columns{.order = ExportLayout::Order::ColumnPages, .lsbFirst = true};
    // The size set is not the table's: the header's is read.
    const TextCharacters read = CharactersOfText(headed, {8, 8}, columns, {}, 0x20);
    EXPECT_TRUE(read.sized);
    ASSERT_EQ(read.characters.size(), 2U);
    EXPECT_EQ(read.characters[0].block.name, "F");
    EXPECT_EQ(read.characters[1].block.name, "G");
    EXPECT_EQ(read.characters[0].window, GridWindow(5, 7));
    EXPECT_EQ(read.characters[1].cells, Picture({"#....", "#....", "#....", "#....", "#....", "#....", "#####"}));
    ASSERT_FALSE(read.notes.empty());
    EXPECT_EQ(read.notes.back(),
        "4 szám fejléc áll a táblázat elején: 5 × 7 pont, első kód U+0046, 2 karakter; ezek szerint olvastam, és nem "
        "karakterként.");

    // !, a space 2 wide, and A 5 wide: width, then the columns, bit 0 on top.
    const std::string widths = "const uint8_t font[] = {1, 0x5F, 2, 0x00, 0x00, 5, 0x7E, 0x11, 0x11, 0x11, 0x7E};";
    const TextCharacters led = CharactersOfText(widths, {5, 8}, {}, {}, 0x21);
    EXPECT_TRUE(led.sized);
    ASSERT_EQ(led.characters.size(), 3U);
    EXPECT_EQ(led.characters[0].cells, Picture({"#", "#", "#", "#", "#", ".", "#"}));
    EXPECT_EQ(led.characters[2].window, GridWindow(5, 8));
    EXPECT_EQ(
        led.characters[2].cells, Picture({".###.", "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "....."}));
    EXPECT_EQ(led.characters[2].block.name, "#");
    // A table the size set reads whole is read so, even where its first
    // numbers could be a header (5 wide, 5 high, from 'A', 3 of them).
    const TextCharacters letters
        = CharactersOfText("const uint8_t t[] = {5, 5, 0x41, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};",
            {5, 5}, {}, {}, 0x20);
    EXPECT_FALSE(letters.sized);
    EXPECT_EQ(letters.characters.size(), 4U);
    // A table the size set reads whole is read so, widths or not.
    const TextCharacters plain = CharactersOfText(widths, {5, 11}, {}, {}, 0x21);
    EXPECT_FALSE(plain.sized);
}

// A table large enough to be read in many parts on any machine, each on a
// thread of its own: each character from its own rows, and every number
// too wide for its byte told, in the order of the table's lines.
TEST(TableReader, ReadsALargeTableInOrder)
{
    constexpr std::size_t Characters = 20000;
    constexpr GridWindow Window{5, 7};
    const ExportLayout layout{};
    std::mt19937 random(67);
    std::vector<TableNumber> numbers;
    std::vector<DotGrid::CellSet> drawn;
    std::vector<int> wideLines;
    for (std::size_t k = 0; k < Characters; ++k) {
        DotGrid::CellSet cells;
        for (int r = 1; r <= Window.Rows(); ++r) {
            unsigned row = random() % 32;
            const int line = static_cast<int>(numbers.size());
            if (k % 997 == 5 && r == 3) {
                // Told, and read by its low byte.
                row |= 0x100;
                wideLines.push_back(line + 1);
            }
            numbers.push_back({row, line});
            for (int c = 1; c <= Window.Columns(); ++c) {
                if ((row >> (Window.Columns() - c) & 1) != 0)
                    cells.set(static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1));
            }
        }
        drawn.push_back(cells);
    }
    const TableRead read = ReadTable(numbers, Window, layout);
    EXPECT_EQ(read.leftOver, 0);
    ASSERT_EQ(read.characters.size(), drawn.size());
    for (std::size_t k = 0; k < drawn.size(); ++k)
        ASSERT_EQ(read.characters[k], drawn[k]) << k;
    ASSERT_EQ(read.problems.size(), wideLines.size());
    for (std::size_t k = 0; k < wideLines.size(); ++k)
        EXPECT_NE(read.problems[k].find(" " + std::to_string(wideLines[k]) + ". sor "), std::string::npos)
            << read.problems[k];
}

namespace {

// A text made line by line, and what a scan of it must find.
struct MadeTable {
    std::string text;
    int line = 0;
    std::vector<std::string> names;
    std::vector<int> tableLines;
    std::vector<std::vector<std::pair<std::uint32_t, int>>> numbers;
    // Table, line and as written, and the value for a wide one.
    std::vector<std::tuple<std::size_t, int, std::string, std::uint32_t>> wide;
    std::vector<std::tuple<std::size_t, int, std::string>> refused;
    std::vector<int> branchesLeftOut;

    void Put(const std::string& lines)
    {
        text += lines;
        line += static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
    }
    void Number(std::uint32_t value, int onLine) { numbers.back().emplace_back(value, onLine); }
};

void ExpectFound(const TableScan& scan, const MadeTable& made, std::string_view instruction)
{
    ASSERT_EQ(scan.tables.size(), made.names.size());
    for (std::size_t t = 0; t < made.names.size(); ++t) {
        SCOPED_TRACE(made.names[t]);
        EXPECT_EQ(scan.tables[t].name, made.names[t]);
        EXPECT_EQ(scan.tables[t].line, made.tableLines[t]);
        ASSERT_EQ(scan.tables[t].numbers.size(), made.numbers[t].size());
        for (std::size_t k = 0; k < made.numbers[t].size(); ++k) {
            const TableNumber& number = scan.tables[t].numbers[k];
            ASSERT_EQ(std::make_pair(number.value, number.line), made.numbers[t][k]) << k;
        }
    }
    ASSERT_EQ(scan.wide.size(), made.wide.size());
    for (std::size_t k = 0; k < made.wide.size(); ++k) {
        const WideNumber& wide = scan.wide[k];
        EXPECT_EQ(std::make_tuple(wide.table, wide.number.line, wide.number.written, wide.value), made.wide[k]) << k;
        EXPECT_EQ(wide.number.after, instruction);
    }
    ASSERT_EQ(scan.refused.size(), made.refused.size());
    for (std::size_t k = 0; k < made.refused.size(); ++k) {
        const WideNumber& refused = scan.refused[k];
        EXPECT_EQ(std::make_tuple(refused.table, refused.number.line, refused.number.written), made.refused[k]) << k;
    }
    EXPECT_EQ(scan.branchesLeftOut, made.branchesLeftOut);
}

} // namespace

// A text of megabytes is read in pieces on the threads, each as if from
// where the one before it ends: whether it is cut inside a comment of many
// lines, a branch left out, or between tables, in as many pieces as any
// machine has threads, it reads as it does whole.
TEST(TableReader, ReadsALargeTextInPiecesAsWhole)
{
    std::mt19937 random(83);
    const auto below = [&random](unsigned most) { return static_cast<unsigned>(random() % most); };
    const auto hex = [](std::uint32_t value) {
        std::array<char, 16> digits{};
        std::snprintf(digits.data(), digits.size(), "0x%02X", value);
        return std::string(digits.data());
    };
    MadeTable c;
    c.Put("#define ROWS 7\n");
    // The one number outside the tables, past the first.
    int unusedLine = 0;
    for (int t = 0; t < 3; ++t) {
        c.names.push_back("table" + std::to_string(t));
        c.tableLines.push_back(c.line);
        c.numbers.emplace_back();
        c.Put("static const uint8_t table" + std::to_string(t) + "[] = {\n");
        while (c.text.size() < static_cast<std::size_t>(t + 1) * (1200U << 10)) {
            const unsigned kind = below(40);
            const std::uint32_t value = below(256);
            if (kind < 30) {
                c.Number(value, c.line);
                c.Number(value / 2, c.line);
                c.Number('A', c.line);
                c.Number(5, c.line);
                c.Put("  " + hex(value) + ", " + std::to_string(value / 2) + ", 'A', B101,\n");
            } else if (kind == 30) {
                c.Put("// } not a brace { 9\n");
            } else if (kind == 31) {
                std::string comment = "/* 1, }\n";
                for (unsigned k = below(8); k > 0; --k)
                    comment += "   2 {\n";
                c.Put(comment + "*/ ");
                c.Number(value, c.line);
                c.Put(std::to_string(value) + ",\n");
            } else if (kind == 32) {
                c.branchesLeftOut.push_back(c.line);
                std::string branch = "#ifdef OLD_ROWS\n";
                for (unsigned k = below(8); k > 0; --k)
                    branch += "  1, 0x1FF, -2,\n";
                c.Put(branch + "#endif\n");
            } else if (kind == 33) {
                c.Put("  \"}{\", ");
                c.Number(value, c.line);
                c.Put(std::to_string(value) + ",\n");
            } else if (kind < 37) {
                const std::uint32_t wide = 0x100 + value;
                c.Number(wide, c.line);
                c.wide.emplace_back(t, c.line, hex(wide), wide);
                c.Put("  " + hex(wide) + ",\n");
            } else {
                c.refused.emplace_back(t, c.line, "-" + std::to_string(value));
                c.Put("  -" + std::to_string(value) + ",\n");
            }
        }
        c.Put("};\nconst char* note = \"{ 1, 2 }\";\n");
        if (t == 0) {
            unusedLine = c.line;
            c.Put("int unused = 7;\n");
        }
    }

    // An assembler's tables under their labels, every line alike but for
    // a label now and then; a short one first.
    MadeTable assembler;
    while (assembler.text.size() < (2500U << 10)) {
        if (assembler.names.empty() || (assembler.names.size() == 1 && assembler.line > 20) || below(30000) == 0) {
            assembler.names.push_back("font" + std::to_string(assembler.names.size()));
            assembler.tableLines.push_back(assembler.line + 1);
            assembler.numbers.emplace_back();
            assembler.Put(assembler.names.back() + ":\n");
        }
        const std::uint32_t value = below(0x180);
        assembler.Number(value, assembler.line);
        if (value > 0xFF)
            assembler.wide.emplace_back(assembler.names.size() - 1, assembler.line, hex(value), value);
        assembler.Put("    RETLW " + hex(value) + " ; a row\n");
    }

    // Numbers and no table: all of them are read, the negative ones
    // refused, and the wide ones told.
    MadeTable bare;
    bare.names.emplace_back();
    bare.tableLines.push_back(0);
    bare.numbers.emplace_back();
    while (bare.text.size() < (1500U << 10)) {
        const std::uint32_t value = below(0x120);
        if (below(50) == 0) {
            bare.refused.emplace_back(0, bare.line, "-" + std::to_string(value));
            bare.Put("-" + std::to_string(value) + ",\n");
            continue;
        }
        bare.Number(value, bare.line);
        if (value > 0xFF)
            bare.wide.emplace_back(0, bare.line, std::to_string(value), value);
        bare.Put(std::to_string(value) + ",\n");
    }

    for (const std::size_t pieces : {1, 2, 5, 16, 61}) {
        SCOPED_TRACE(pieces);
        {
            SCOPED_TRACE("C");
            const TableScan scan = ScanTable(c.text, pieces);
            ExpectFound(scan, c, "");
            EXPECT_TRUE(scan.c);
            EXPECT_EQ(scan.passedOver, 1U);
            ASSERT_TRUE(scan.firstPassedOver);
            EXPECT_EQ(scan.firstPassedOver->line, unusedLine);
            EXPECT_EQ(scan.firstPassedOver->written, "7");
        }
        {
            SCOPED_TRACE("assembler");
            const TableScan scan = ScanTable(assembler.text, pieces);
            ExpectFound(scan, assembler, "RETLW");
            EXPECT_FALSE(scan.c);
        }
        {
            SCOPED_TRACE("numbers");
            ExpectFound(ScanTable(bare.text, pieces), bare, "");
        }
    }
}
