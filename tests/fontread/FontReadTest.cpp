/*
 * Checks the path from a font to lit cells: a font is opened from a path or from bytes, renders
 * one picture per character, and Place sets that picture into a grid window by the font's ascent.
 * Further cases send many codes through ImportBlocks, parse the text that asks for characters,
 * list the installed fonts and read a BDF export back in. The helpers turn cells into rows of text
 * and find the lowest lit row, so that shapes and baselines can be compared directly. Several
 * cases open fonts installed on the system and fail where those files are absent.
 */
#include "Font.h"
#include "FontList.h"
#include "RangeImport.h"

#include "block/BlockCodec.h"
#include "formats/FontExport.h"
#include "text/MemoryOutputLines.h"

#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace fontread;

namespace {

const std::string TestFont = std::string(FONTS_DIR) + "/pontmatrix-test.bdf";
const std::string Fixed5x7 = "/usr/share/fonts/X11/misc/5x7.pcf.gz";

// The window's rows as "1" / "0", top row first.
std::vector<std::string> Rows(const glyph::DotGrid::CellSet& cells, glyph::GridWindow window)
{
    std::vector<std::string> rows;
    // Rows and columns count from 1 and so does CellIndex, while the bits of a CellSet count from
    // 0; hence the minus one on each access.
    for (int r = 1; r <= window.Rows(); ++r) {
        std::string row;
        for (int c = 1; c <= window.Columns(); ++c)
            row += cells[static_cast<std::size_t>(glyph::DotGrid::CellIndex(r, c) - 1)] ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

std::unique_ptr<Font> OpenFont(const std::string& path)
{
    std::string error;
    auto font = Font::OpenFile(path, 0, error);
    // EXPECT records the failure but does not leave the function, so the caller may get null and
    // has to assert on the result before using it.
    EXPECT_TRUE(font != nullptr) << path << ": " << error;
    return font;
}

// The X11 5 × 7 font, Debian's xfonts-base, at its 7 pixels.
std::unique_ptr<Font> OpenFixed5x7()
{
    EXPECT_TRUE(std::filesystem::exists(Fixed5x7)) << "xfonts-base is not installed";
    auto font = OpenFont(Fixed5x7);
    // A refused size gives null as well, so a caller's one assertion covers both a font that did
    // not open and one at the wrong size.
    if (font && !font->SetPixelSize(7)) {
        ADD_FAILURE() << Fixed5x7 << " has no size of 7 pixels";
        return nullptr;
    }
    return font;
}

// The lowest row with a lit dot, 1-based; 0 for none.
int LowestLitRow(const glyph::DotGrid::CellSet& cells)
{
    int lowest = 0;
    // The cells are numbered row by row, so the last lit index is in the lowest lit row. On a grid
    // 12 cells wide, index 75 gives (75 - 1) / 12 + 1 = 7.
    for (int index = 1; index <= glyph::DotGrid::CellCount; ++index) {
        if (cells[static_cast<std::size_t>(index - 1)])
            lowest = (index - 1) / glyph::GridSide + 1;
    }
    return lowest;
}

} // namespace

TEST(FontRead, ReadsTheBitmapFontsPictures)
{
    const auto font = OpenFont(TestFont);
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->Scalable());
    EXPECT_EQ(font->Sizes(), std::vector<int>{9});
    EXPECT_EQ(font->PixelSize(), 9);
    EXPECT_EQ(font->Ascent(), 7);
    // The font has the single size 9, so 8 is refused, and the refusal must leave the chosen size
    // as it was.
    EXPECT_FALSE(font->SetPixelSize(8));
    EXPECT_EQ(font->PixelSize(), 9);

    const auto a = font->Render(U'A');
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->width, 5);
    EXPECT_EQ(a->height, 7);
    EXPECT_EQ(a->left, 0);
    // The top is counted up from the baseline: with 7 rows and a top of 7, the letter stands
    // exactly on the baseline.
    EXPECT_EQ(a->top, 7);
    const auto j = font->Render(U'j');
    ASSERT_TRUE(j.has_value());
    // A negative left puts the first column before the pen position, which is what makes the
    // unmoved "j" lose a column in the next test.
    EXPECT_EQ(j->left, -1);
    EXPECT_EQ(j->top, 6);
    // A character the font lacks gives no value, so a caller can tell it from one whose picture is
    // blank.
    EXPECT_FALSE(font->Render(U'z').has_value());
    EXPECT_FALSE(font->Render(U'Ő').has_value());
}

TEST(FontRead, PlacesEveryCharacterOnOneBaseline)
{
    const auto font = OpenFont(TestFont);
    ASSERT_TRUE(font);
    // The window is as tall as the ascent of 7, so its row 7 is the last one above the baseline
    // and nothing of a descender fits in.
    const glyph::GridWindow window(5, 7);
    const struct {
        char32_t code;
        std::vector<std::string> rows;
        bool cut;
    } cases[] = {
        {U'A', {"01110", "10001", "10001", "11111", "10001", "10001", "10001"}, false},
        {U'a', {"00000", "00000", "01110", "00001", "01111", "10001", "01111"}, false},
        // Left of the pen and below the baseline lie outside the window.
        {U'j', {"00000", "01000", "00000", "01000", "01000", "01000", "01000"}, true},
        // Taller than the ascent: its top rows lie above the window.
        {U'T', {"00100", "00100", "00100", "00100", "00100", "00100", "00100"}, true},
    };
    for (const auto& each : cases) {
        const auto picture = font->Render(each.code);
        ASSERT_TRUE(picture.has_value());
        // A picture's first row is expected at ascent - top + 1. For "j" that is 7 - 6 + 1 = 2,
        // the first row with a dot in its expected rows above.
        const Placed placed = Place(*picture, font->Ascent(), window, {});
        EXPECT_EQ(Rows(placed.cells, window), each.rows) << static_cast<char>(each.code);
        EXPECT_EQ(placed.cut, each.cut) << static_cast<char>(each.code);
    }
    // Moved one right and one up, the "j" fits; cells outside the window
    // keep what they had.
    glyph::DotGrid::CellSet around;
    // Bit 11 is cell (1, 12), outside the 5 columns, and must survive. Bit 0 is cell (1, 1),
    // inside the window, and must go dark: the window's cells are replaced, not merged with the
    // picture.
    around.set(11);
    around.set(0);
    // A negative down moves the picture up, so the dot of the "j" goes from row 2, column 2 to row
    // 1, column 3.
    const Placed moved = Place(*font->Render(U'j'), font->Ascent(), window, {.right = 1, .down = -1}, around);
    EXPECT_EQ(Rows(moved.cells, window),
        (std::vector<std::string>{"00100", "00000", "00100", "00100", "00100", "00100", "10100"}));
    EXPECT_TRUE(moved.cut); // the bottom row of its tail
    EXPECT_TRUE(moved.cells[11]);
}

TEST(FontRead, RefusesWhatIsNoFont)
{
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"nothing", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"a BDF cut short", {'S', 'T', 'A', 'R', 'T', 'F', 'O', 'N', 'T', ' ', '2', '.', '1', '\n'}},
    };
    for (const auto& each : cases) {
        std::string error;
        // Refusal has two signs that must come together: a null font and a text in error.
        EXPECT_EQ(Font::Open(each.bytes, 0, error), nullptr) << each.what;
        EXPECT_FALSE(error.empty()) << each.what;
    }
    std::string error;
    EXPECT_EQ(Font::OpenFile("/nonexistent/font.bdf", 0, error), nullptr);
    // The message has to name the path, so that the user learns which file could not be read.
    EXPECT_NE(error.find("/nonexistent/font.bdf"), std::string::npos);
}

// Only a regular file is read: a FIFO no program writes to, a device that
// never ends and a folder are each told at once, without waiting on them.
TEST(FontRead, RefusesWhatIsNoRegularFileAtOnce)
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/pontmatrix-fontread-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/font.bdf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        // The Hungarian word the message must contain: pipe, device and folder, in the order of
        // the cases.
        const char* told;
    } cases[] = {
        {fifo, "csővezeték"},
        {"/dev/zero", "eszköz"},
        {folder, "mappa"},
    };
    for (const auto& each : cases) {
        std::string error;
        // A plain blocking open of the FIFO would wait for a writer, so a lost check of the file's
        // kind would show here as a test that hangs, not as one that fails.
        EXPECT_EQ(Font::OpenFile(each.path, 0, error), nullptr) << each.path;
        EXPECT_NE(error.find(each.told), std::string::npos) << each.path << ": " << error;
    }
    // rmdir removes only an empty folder, so the FIFO has to go first.
    unlink(fifo.c_str());
    rmdir(folder);
}

TEST(FontRead, TheX11FixedFontGivesTheDigitsWhole)
{
    const auto font = OpenFixed5x7();
    ASSERT_TRUE(font);
    // Exactly the font's nominal size: each digit has to fit with no column or row to spare.
    const glyph::GridWindow window(5, 7);
    for (char32_t digit = U'0'; digit <= U'9'; ++digit) {
        const auto picture = font->Render(digit);
        ASSERT_TRUE(picture.has_value()) << static_cast<char>(digit);
        const Placed placed = Place(*picture, font->Ascent(), window, {});
        EXPECT_TRUE(placed.cells.any()) << static_cast<char>(digit);
        EXPECT_FALSE(placed.cut) << static_cast<char>(digit);
    }
    const Placed upper = Place(*font->Render(U'A'), font->Ascent(), window, {});
    const Placed lower = Place(*font->Render(U'a'), font->Ascent(), window, {});
    // Neither letter has a descender, so equal lowest rows mean a common baseline.
    EXPECT_EQ(LowestLitRow(upper.cells), LowestLitRow(lower.cells));
    // Two blank pictures would both give 0 and pass the comparison above; this rules that out.
    EXPECT_GT(LowestLitRow(upper.cells), 0);
}

// A range of thousands of characters brings in, in the range's order, the
// blocks, missing codes and cut codes its characters bring in one by one;
// a window smaller than the font's characters cuts some of them.
TEST(FontRead, ARangeBringsInWhatEachOfItsCharactersDoes)
{
    const auto font = OpenFixed5x7();
    ASSERT_TRUE(font);
    const glyph::GridWindow window(4, 6);
    const glyph::OutputSettings settings;
    std::vector<char32_t> codes;
    // Both ends are included, 12256 codes in all, among them many the font does not have.
    for (char32_t code = 0x20; code <= 0x2FFF; ++code)
        codes.push_back(code);
    const auto whole = ImportBlocks(*font, codes, window, {}, settings);
    ASSERT_TRUE(whole);
    ImportedBlocks oneByOne;
    // The results are appended in the order of the codes, so the comparisons at the end check the
    // order as well as the content.
    for (const char32_t code : codes) {
        const auto one = ImportBlocks(*font, {code}, window, {}, settings);
        ASSERT_TRUE(one);
        oneByOne.lines.insert(oneByOne.lines.end(), one->lines.begin(), one->lines.end());
        oneByOne.missing.insert(oneByOne.missing.end(), one->missing.begin(), one->missing.end());
        oneByOne.cut.insert(oneByOne.cut.end(), one->cut.begin(), one->cut.end());
    }
    // Counts a block as its rows and two more lines: 8 lines here, so over 8000 lines stand for
    // more than 1000 characters. With the two expectations below, it keeps the final comparisons
    // from passing on empty lists.
    EXPECT_GT(oneByOne.lines.size(), std::size_t{1000} * static_cast<std::size_t>(window.Rows() + 2));
    EXPECT_FALSE(oneByOne.missing.empty());
    EXPECT_FALSE(oneByOne.cut.empty());
    EXPECT_EQ(whole->lines, oneByOne.lines);
    EXPECT_EQ(whole->missing, oneByOne.missing);
    EXPECT_EQ(whole->cut, oneByOne.cut);
}

TEST(FontRead, AnEightBitFontIsReadByItsCharset)
{
    // No Unicode map: "ő" is looked up as 0xF5, its code in ISO 8859-2.
    const auto font = OpenFont("/usr/share/fonts/X11/misc/5x7-ISO8859-2.pcf.gz");
    ASSERT_TRUE(font);
    const auto o = font->Render(U'ő');
    ASSERT_TRUE(o.has_value());
    EXPECT_TRUE(Place(*o, font->Ascent(), {5, 7}, {}).cells.any());
    // ISO 8859-2 has no Cyrillic letters, so there is no code to look this one up by, and no other
    // character may be drawn in its place.
    EXPECT_FALSE(font->Render(U'ж').has_value());
}

TEST(FontRead, AScalableFontIsDrawnInDotsAtAPixelSize)
{
    const auto font = OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->Scalable());
    // Has to come before the ascent and the pictures are read, since both are in pixels of the
    // chosen size.
    ASSERT_TRUE(font->SetPixelSize(10));
    EXPECT_GT(font->Ascent(), 5);
    // An ascent of at most 10 lets the letters stand on a baseline within the 10-row window below.
    EXPECT_LE(font->Ascent(), 10);
    const glyph::GridWindow window(7, 10);
    const Placed upper = Place(*font->Render(U'A'), font->Ascent(), window, {});
    const Placed lower = Place(*font->Render(U'a'), font->Ascent(), window, {});
    EXPECT_TRUE(upper.cells.any());
    EXPECT_FALSE(upper.cut);
    EXPECT_EQ(LowestLitRow(upper.cells), LowestLitRow(lower.cells));
    // Both ends of the permitted sizes are tested from outside: 0 and one above the maximum.
    EXPECT_FALSE(font->SetPixelSize(0));
    EXPECT_FALSE(font->SetPixelSize(Font::MaximumPixelSize + 1));
}

TEST(FontRead, ReadsWhichCharactersATextAsksFor)
{
    // A range needs a 0x or U+ prefix at both ends; "0-9" is three characters of its own. Spaces
    // around a range, the case of the U and an en dash make no difference. Repeated characters
    // count once, at their first place.
    const struct {
        const char* text;
        std::u32string codes;
    } cases[] = {
        {"0123", U"0123"},
        {"0x41-0x44", U"ABCD"},
        {" U+41 – u+43 ", U"ABC"},
        {"0x30-0x30", U"0"},
        {"0-9", U"0-9"},
        {"AÁAÁ", U"AÁ"},
        {"9-0", U"9-0"},
        {"", U""},
    };
    for (const auto& each : cases) {
        std::string error;
        const std::vector<char32_t> codes = CharactersOf(each.text, error);
        EXPECT_EQ(std::u32string(codes.begin(), codes.end()), each.codes) << each.text;
        // An empty text also gives no codes, so only the error tells a refused text from an empty
        // one.
        EXPECT_EQ(error, "") << each.text;
    }

    // Six hexadecimal digits reach the last code of Unicode.
    std::string error;
    std::vector<char32_t> every = CharactersOf("0x0-0x10FFFF", error);
    // Both ends count, and the surrogate codes in between are not left out: 0x10FFFF + 1 =
    // 0x110000.
    ASSERT_EQ(every.size(), 0x110000u);
    EXPECT_EQ(every.back(), U'\U0010FFFF');
    EXPECT_EQ(CharactersOf("U+10FFF0-U+10FFFF", error).size(), 16u);

    // What begins as a range and is none is refused, not read as its own
    // characters "0", "x", "-" …
    for (const char* wrong : {"0x41-", "0x7E-0x20", "0x0-0x110000", "0x1000000-0x1000001", "U+41-U+4G", "0x41-65"}) {
        // Each text breaks another rule: no end, an end before the start, an end past 0x10FFFF,
        // seven digits, a digit that is not hexadecimal, and an end without its prefix.
        EXPECT_TRUE(CharactersOf(wrong, error).empty()) << wrong;
        EXPECT_NE(error.find("nem érvényes kódtartomány"), std::string::npos) << wrong;
    }
}

TEST(FontRead, ListsInstalledBitmapFonts)
{
    const std::vector<InstalledFont> fonts = InstalledFonts();
    const auto fixed = std::find_if(fonts.begin(), fonts.end(),
        [](const InstalledFont& font) { return font.file == "/usr/share/fonts/X11/misc/5x7.pcf.gz"; });
    // Stops the test before the end iterator would be dereferenced below.
    ASSERT_NE(fixed, fonts.end());
    EXPECT_FALSE(fixed->scalable);
    EXPECT_EQ(fixed->pixelSize, 7);
    EXPECT_EQ(fixed->Label(), fixed->family + " " + fixed->style + " (7 px)");
    // No two entries of the list read alike: Debian's X11 fonts have four
    // "Fixed Regular (13 px)".
    std::set<std::string> listed;
    // insert reports false in second when the label is in the set already, so the first repeated
    // label is named in the failure.
    for (const InstalledFont& font : fonts)
        EXPECT_TRUE(listed.insert(font.ListLabel()).second) << font.ListLabel();
    // Found at position 0: the list label starts with the plain label and may only add to its end.
    EXPECT_EQ(fixed->ListLabel().find(fixed->Label()), 0u);
}

// A BDF export, read back through the import, gives every character's
// cells again, at its code, on one baseline.
TEST(FontRead, ABdfExportReadsBackToTheSameCells)
{
    // A fixed seed gives the same cells on each run, so a failure can be repeated.
    std::mt19937 random(21);
    std::string output;
    std::vector<glyph::DotGrid::CellSet> drawn;
    const glyph::BlockCodec codec({});
    for (int k = 0; k < 20; ++k) {
        // Of every width and of two heights, so that some sit above others.
        const glyph::GridWindow window(3 + k % 10, k % 2 == 0 ? 7 : 9);
        glyph::DotGrid::CellSet cells;
        for (int r = 1; r <= window.Rows(); ++r) {
            for (int c = 1; c <= window.Columns(); ++c)
                cells[static_cast<std::size_t>(glyph::DotGrid::CellIndex(r, c) - 1)] = random() % 2 != 0;
        }
        drawn.push_back(cells);
        // The characters run from "a" to "t", one code for each k, and the import below finds them
        // by the same sum.
        for (const std::string& line : codec.Block(cells, window, std::string(1, static_cast<char>('a' + k))))
            output += line + "\n";
    }
    glyph::ExportOptions options;
    options.format = glyph::FindFormat("bdf");
    const std::string bdf
        = glyph::ExportText(glyph::ExportCharacters(glyph::MemoryOutputLines(output), options), options);
    std::string error;
    const auto font = Font::Open(std::vector<unsigned char>(bdf.begin(), bdf.end()), 0, error);
    ASSERT_NE(font, nullptr) << error << "\n" << bdf;
    for (int k = 0; k < 20; ++k) {
        const auto picture = font->Render(static_cast<char32_t>('a' + k));
        ASSERT_TRUE(picture) << "character " << k;
        // The window is the whole grid, so the cells must come back in their own places and not
        // just in the same shape: a character 7 rows high has to keep rows 1 to 7 beside those
        // with 9.
        const Placed placed = Place(*picture, font->Ascent(), {12, 12}, {});
        EXPECT_FALSE(placed.cut);
        EXPECT_EQ(placed.cells, drawn[static_cast<std::size_t>(k)]) << "character " << k;
    }
}
