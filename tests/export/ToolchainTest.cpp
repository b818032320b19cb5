// The exports meet the toolchains they are for: gpasm and gpsim for the PIC
// table, gcc for the C array and the Adafruit GFX font. Each program's
// output is compared with the cells of the font it was made from.

#include "ExportCommand.h"
#include "Font.h"
#include "block/BlockCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

using namespace glyph;

namespace {

constexpr int Characters = 10;

struct Font {
    std::string output;
    std::vector<DotGrid::CellSet> cells;
};

// Ten 12 × 12 characters "A" … "J" of random dots.
Font RandomFont(GridWindow window)
{
    std::mt19937 random(12);
    Font font;
    const BlockCodec codec({});
    for (int k = 0; k < Characters; ++k) {
        DotGrid::CellSet cells;
        for (int r = 1; r <= window.Rows(); ++r) {
            for (int c = 1; c <= window.Columns(); ++c)
                cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)] = random() % 2 != 0;
        }
        font.cells.push_back(cells);
        for (const std::string& line : codec.Block(cells, window, std::string(1, static_cast<char>('A' + k))))
            font.output += line + "\r\n";
    }
    return font;
}

// Characters named after the letters of names, of random dots in window,
// as blocks, and the dots of each.
struct NamedFont {
    std::string output;
    std::map<char, DotGrid::CellSet> drawn;
};
NamedFont LetterFont(const std::string& names, GridWindow window, unsigned seed)
{
    std::mt19937 random(seed);
    const BlockCodec codec({});
    NamedFont font;
    for (const char name : names) {
        DotGrid::CellSet cells;
        for (int r = 1; r <= window.Rows(); ++r) {
            for (int c = 1; c <= window.Columns(); ++c)
                cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)] = random() % 2 != 0;
        }
        font.drawn[name] = cells;
        for (const std::string& line : codec.Block(cells, window, std::string(1, name)))
            font.output += line + "\r\n";
    }
    return font;
}

bool Lit(const DotGrid::CellSet& cells, int r, int c)
{
    return cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)];
}

// A row as a number, the leftmost dot the highest bit.
unsigned RowValue(const DotGrid::CellSet& cells, int r, int width)
{
    unsigned value = 0;
    for (int c = 1; c <= width; ++c)
        value = value << 1 | (Lit(cells, r, c) ? 1U : 0U);
    return value;
}

std::string Export(const std::string& output, const std::vector<std::string>& args)
{
    std::istringstream input(output);
    std::ostringstream exported;
    std::ostringstream errors;
    EXPECT_EQ(RunExport(args, input, exported, errors), 0) << errors.str();
    return exported.str();
}

// Runs command in the shell; its standard output and error, and whether it
// exited with 0.
std::pair<std::string, bool> Shell(const std::string& command)
{
    std::string said;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return {"cannot run: " + command, false};
    std::array<char, 4096> buffer{};
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        said.append(buffer.data(), got);
    return {said, pclose(pipe) == 0};
}

class Folder {
public:
    Folder()
    {
        char name[] = "/tmp/pontmatrix-toolchain-XXXXXX";
        m_path = mkdtemp(name) != nullptr ? name : "/tmp";
    }
    ~Folder() { std::filesystem::remove_all(m_path); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string Write(const std::string& file, const std::string& text) const
    {
        const std::string path = m_path + "/" + file;
        std::ofstream(path) << text;
        return path;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Builds program.c in folder with gcc, flags and every warning an error,
// and runs it; what it printed, after a failure has been reported.
std::string CompileAndRun(const Folder& folder, const std::string& flags = "-std=c11")
{
    const auto [built, ok]
        = Shell("cd '" + folder.Path() + "' && gcc " + flags + " -Wall -Wextra -Werror -o program program.c");
    EXPECT_TRUE(ok) << built;
    if (!ok)
        return {};
    const auto [printed, ran] = Shell("'" + folder.Path() + "/program'");
    EXPECT_TRUE(ran) << printed;
    return printed;
}

// The output exported with args as font.h beside program, a C file that
// includes it, built with flags and run; what it printed.
std::string RunWithExport(const std::string& output, const std::vector<std::string>& args, const std::string& program,
    const std::string& flags = "-std=c11")
{
    const Folder folder;
    folder.Write("font.h", Export(output, args));
    folder.Write("program.c", program);
    return CompileAndRun(folder, flags);
}

std::vector<unsigned> Numbers(const std::string& text)
{
    std::vector<unsigned> numbers;
    std::istringstream words(text);
    unsigned value = 0;
    while (words >> value)
        numbers.push_back(value);
    return numbers;
}

} // namespace

// A 12 × 12 font as a PIC table: two RETLW a row, high byte first, none in
// column 1; gpsim, running a computed jump through the table, reads every
// row back equal to the record.
TEST(Toolchain, APicTableOfTwelveWideRowsAssemblesAndReadsBackInGpsim)
{
    const Font font = RandomFont({12, 12});
    const std::string table = Export(font.output, {"--format", "pic"});
    const int items = Characters * 12 * 2;
    ASSERT_LE(items, 256);
    const Folder folder;
    folder.Write("table.inc", table);
    folder.Write("read.asm",
        "        PROCESSOR 16F877A\n"
        "        #include <p16f877a.inc>\n"
        "        __CONFIG _WDT_OFF & _LVP_OFF\n"
        "index   EQU 0x20\n"
        "        ORG 0\n"
        "        BANKSEL TRISB\n"
        "        CLRF TRISB\n"
        "        BANKSEL PORTB\n"
        "        CLRF index\n"
        "next:   CALL item\n"
        "        MOVWF PORTB\n"
        "        INCF index, F\n"
        "        MOVLW D'"
            + std::to_string(items % 256)
            + "'\n"
              "        SUBWF index, W\n"
              "        BTFSS STATUS, Z\n"
              "        GOTO next\n"
              "done:   GOTO done\n"
              "item:   MOVLW HIGH(table)\n"
              "        MOVWF PCLATH\n"
              "        MOVF index, W\n"
              "        MOVWF PCL\n"
              "        ORG 0x100\n"
              "table:\n"
              "        #include \"table.inc\"\n"
              "        END\n");
    // Of the table, not one warning: no opcode in column 1, no literal wider
    // than a byte. The reading program's own messages (bank bits) are left
    // out by assembling the table alone first.
    folder.Write(
        "alone.asm", "        PROCESSOR 16F877A\n        ORG 0x100\n        #include \"table.inc\"\n        END\n");
    const auto [tableSaid, alone] = Shell("cd '" + folder.Path() + "' && gpasm alone.asm");
    ASSERT_TRUE(alone) << tableSaid;
    EXPECT_EQ(tableSaid.find("Warning"), std::string::npos) << tableSaid;
    EXPECT_EQ(tableSaid.find("Message"), std::string::npos) << tableSaid;
    const auto [assembled, ok] = Shell("cd '" + folder.Path() + "' && gpasm read.asm");
    ASSERT_TRUE(ok) << assembled;
    std::string script = "load s read.cod\nbreak w portb\n";
    for (int k = 0; k < items; ++k)
        script += "run\n";
    script += "quit\n";
    folder.Write("read.stc", script);
    const auto [simulated, ran] = Shell("cd '" + folder.Path() + "' && timeout 120 gpsim -i -c read.stc");
    ASSERT_TRUE(ran) << simulated;
    // Each write to PORTB, as gpsim tells it: "Wrote: 0x000E to portb(0x0006)".
    std::vector<unsigned> read;
    constexpr std::string_view wrote = "Wrote: 0x";
    for (std::size_t at = simulated.find(wrote); at != std::string::npos; at = simulated.find(wrote, at + 1)) {
        const std::size_t value = at + wrote.size();
        const std::size_t end = simulated.find(' ', value);
        if (end != std::string::npos && simulated.compare(end, 9, " to portb") == 0)
            read.push_back(static_cast<unsigned>(std::stoul(simulated.substr(value, end - value), nullptr, 16)));
    }
    ASSERT_EQ(static_cast<int>(read.size()), items) << simulated.substr(0, 2000);
    std::size_t at = 0;
    for (int k = 0; k < Characters; ++k) {
        for (int r = 1; r <= 12; ++r) {
            const unsigned row = RowValue(font.cells[static_cast<std::size_t>(k)], r, 12);
            EXPECT_EQ(read[at++], row >> 8) << "character " << k << ", row " << r << ", high byte";
            EXPECT_EQ(read[at++], row & 0xFF) << "character " << k << ", row " << r << ", low byte";
        }
    }
}

// A C array of 12-bit rows is uint16_t; a program printing it with gcc's
// strictest warnings gives every row of every character.
TEST(Toolchain, ACArrayCompilesWithoutAWarningAndHoldsEveryRow)
{
    const Font font = RandomFont({12, 12});
    const std::vector<unsigned> values = Numbers(RunWithExport(font.output, {"--format", "c", "--name", "letters"},
        "#include <stdio.h>\n#include \"font.h\"\n"
        "int main(void)\n{\n"
        "    for (unsigned k = 0; k < sizeof letters / sizeof letters[0]; ++k)\n"
        "        printf(\"%u\\n\", (unsigned)letters[k]);\n"
        "    return 0;\n}\n"));
    ASSERT_EQ(values.size(), static_cast<std::size_t>(Characters * 12));
    for (int k = 0; k < Characters; ++k) {
        for (int r = 1; r <= 12; ++r)
            EXPECT_EQ(values[static_cast<std::size_t>(k * 12 + r - 1)],
                RowValue(font.cells[static_cast<std::size_t>(k)], r, 12))
                << "character " << k << ", row " << r;
    }
}

// The GFX font compiles beside the library's own structures, and a program
// drawing each glyph as Adafruit GFX draws it, from the cursor on the
// baseline at the cell's left edge, gives the cells back.
TEST(Toolchain, AnAdafruitGfxFontCompilesAndDrawsEveryGlyph)
{
    const Font font = RandomFont({7, 9});
    const std::string drawn = RunWithExport(font.output, {"--format", "gfx", "--name", "Test7x9"},
        "#include <stdint.h>\n#include <stdio.h>\n#define PROGMEM\n"
        "typedef struct { uint16_t bitmapOffset; uint8_t width, height, xAdvance; int8_t xOffset, yOffset; } "
        "GFXglyph;\n"
        "typedef struct { uint8_t *bitmap; GFXglyph *glyph; uint16_t first, last; uint8_t yAdvance; } GFXfont;\n"
        "#include \"font.h\"\n"
        "int main(void)\n{\n"
        "    for (unsigned code = Test7x9.first; code <= Test7x9.last; ++code) {\n"
        "        const GFXglyph *g = &Test7x9.glyph[code - Test7x9.first];\n"
        "        const uint8_t *bits = Test7x9.bitmap + g->bitmapOffset;\n"
        "        char cell[9][8];\n"
        "        for (int y = 0; y < 9; ++y)\n"
        "            snprintf(cell[y], sizeof cell[y], \".......\");\n"
        "        unsigned bit = 0;\n"
        "        // The cursor on the baseline, the cell's bottom row, 8 rows down.\n"
        "        for (int y = 0; y < g->height; ++y) {\n"
        "            for (int x = 0; x < g->width; ++x, ++bit) {\n"
        "                if (bits[bit / 8] & (0x80 >> (bit % 8)))\n"
        "                    cell[8 + g->yOffset + y][g->xOffset + x] = '#';\n"
        "            }\n"
        "        }\n"
        "        printf(\"%u %d\\n\", code, g->xAdvance);\n"
        "        for (int y = 0; y < 9; ++y)\n"
        "            printf(\"%s\\n\", cell[y]);\n"
        "    }\n"
        "    return 0;\n}\n");
    std::string expected;
    for (int k = 0; k < Characters; ++k) {
        expected += std::to_string('A' + k) + " 8\n";
        for (int r = 1; r <= 9; ++r) {
            for (int c = 1; c <= 7; ++c)
                expected += Lit(font.cells[static_cast<std::size_t>(k)], r, c) ? '#' : '.';
            expected += '\n';
        }
    }
    EXPECT_EQ(drawn, expected);
}

// A font by code with codes missing in its middle, in every radix: the C
// compiles as C99 and C11 with every warning an error, and a program that
// finds each character at (code - FIRST) * ITEMS prints its rows as the
// records hold them, the missing codes dark.
TEST(Toolchain, ACTableByCodeIsIndexedByCodeInEveryRadixAndStandard)
{
    const auto [output, drawn] = LetterFont("ABDEH", {5, 7}, 5);
    std::string expected;
    for (char code = 'A'; code <= 'H'; ++code) {
        expected += std::to_string(code);
        for (int r = 1; r <= 7; ++r)
            expected += " " + std::to_string(drawn.contains(code) ? RowValue(drawn.at(code), r, 5) : 0U);
        expected += "\n";
    }
    const std::string program = "#include <stdio.h>\n#include \"font.h\"\n"
                                "int main(void)\n{\n"
                                "    for (unsigned code = FONT_FIRST; code <= FONT_LAST; ++code) {\n"
                                "        printf(\"%u\", code);\n"
                                "        for (unsigned k = 0; k < FONT_ITEMS; ++k)\n"
                                "            printf(\" %u\", (unsigned)font[(code - FONT_FIRST) * FONT_ITEMS + k]);\n"
                                "        printf(\"\\n\");\n"
                                "    }\n"
                                "    return 0;\n}\n";
    for (const char* radix : {"2", "10", "16"}) {
        for (const char* standard : {"c99", "c11"}) {
            SCOPED_TRACE(std::string("radix ") + radix + ", " + standard);
            const Folder folder;
            folder.Write("font.h", Export(output, {"--format", "c", "--by-code", "--radix", radix}));
            folder.Write("program.c", program);
            EXPECT_EQ(CompileAndRun(folder, std::string("-std=") + standard + " -pedantic"), expected);
        }
    }
}

// Kept in an AVR's flash: avr-gcc takes the table with every warning an
// error, and puts it in the flash's own section, not among the constants
// copied into RAM.
TEST(Toolchain, ACTableInProgmemCompilesForAnAvrAndLandsInFlash)
{
    const Font font = RandomFont({5, 7});
    for (const char* radix : {"2", "10", "16"}) {
        SCOPED_TRACE(std::string("radix ") + radix);
        const Folder folder;
        folder.Write("font.h",
            Export(font.output,
                {"--format", "c", "--flash", "progmem", "--by-code", "--codepage", "latin2", "--radix", radix}));
        folder.Write("program.c",
            "#include <avr/io.h>\n#include \"font.h\"\n"
            "int main(void)\n{\n"
            "    const char text[2] = {(char)PIND, 0};\n"
            "    const char *at = text;\n"
            "    PORTB = pgm_read_byte(&font[font_NextIndex(&at) * FONT_ITEMS]);\n"
            "    return 0;\n}\n");
        const auto [built, ok] = Shell("cd '" + folder.Path()
            + "' && avr-gcc -mmcu=atmega328p -Os -std=c11 -pedantic -Wall -Wextra -Werror -c program.c"
              " && avr-objdump -h program.o");
        ASSERT_TRUE(ok) << built;
        EXPECT_NE(built.find(".progmem.data"), std::string::npos) << built;
        // What an AVR copies into RAM at start-up: a table without PROGMEM.
        EXPECT_EQ(built.find(".rodata"), std::string::npos) << built;
    }
}

// A Hungarian font in a code page: a program prints a pangram through the
// UTF-8 look-up, and each character's place is its code in the page, as
// the system's iconv converts the same text, less the first code; the
// font's characters stand at those places.
TEST(Toolchain, AHungarianPangramPrintsThroughTheCodePageLookUp)
{
    const std::string pangram = "ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP árvíztűrő tükörfúrógép?";
    // One character for each letter, its first row the letter's number in
    // the font, so that a place can be told by its dots.
    const BlockCodec codec({});
    std::string output;
    std::vector<std::string> letters;
    for (std::size_t at = 0; at < pangram.size();) {
        const std::size_t length = (static_cast<unsigned char>(pangram[at]) & 0x80) == 0 ? 1 : 2;
        const std::string letter = pangram.substr(at, length);
        at += length;
        if (letter == " " || std::find(letters.begin(), letters.end(), letter) != letters.end())
            continue;
        DotGrid::CellSet cells;
        for (int bit = 0; bit < 8; ++bit)
            cells[static_cast<std::size_t>(DotGrid::CellIndex(1, 8 - bit) - 1)]
                = ((letters.size() + 1) >> bit & 1) != 0;
        letters.push_back(letter);
        for (const std::string& line : codec.Block(cells, {8, 1}, letter))
            output += line + "\r\n";
    }
    for (const auto& [page, iconvName] :
        {std::pair{"latin2", "ISO-8859-2"}, std::pair{"cp852", "CP852"}, std::pair{"cp1250", "WINDOWS-1250"}}) {
        SCOPED_TRACE(page);
        const Folder folder;
        const std::string header = Export(output, {"--format", "c", "--by-code", "--codepage", page});
        folder.Write("font.h", header);
        folder.Write("pangram.txt", pangram);
        folder.Write("program.c",
            "#include <stdio.h>\n#include \"font.h\"\n"
            "int main(void)\n{\n"
            "    const char *text = \""
                + pangram
                + "\";\n"
                  "    while (*text) {\n"
                  "        const int place = font_NextIndex(&text);\n"
                  "        printf(\"%d %u\\n\", place, place < 0 ? 0u : (unsigned)font[place * FONT_ITEMS]);\n"
                  "    }\n"
                  "    return 0;\n}\n");
        const std::string printed = CompileAndRun(folder, "-std=c99 -pedantic");
        ASSERT_FALSE(printed.empty());
        const auto [converted, iconvOk] = Shell(
            "iconv -f UTF-8 -t " + std::string(iconvName) + " '" + folder.Path() + "/pangram.txt' | od -An -tu1 -v");
        ASSERT_TRUE(iconvOk) << converted;
        const std::vector<unsigned> codes = Numbers(converted);
        const std::size_t firstAt = header.find("#define FONT_FIRST 0x");
        ASSERT_NE(firstAt, std::string::npos) << header;
        const unsigned first = static_cast<unsigned>(std::stoul(header.substr(firstAt + 21), nullptr, 16));
        // The space is no character of the font: it takes the place of "?".
        const unsigned question = '?' - first;
        std::istringstream lines(printed);
        std::string line;
        std::size_t k = 0;
        for (std::size_t at = 0; std::getline(lines, line); ++k) {
            ASSERT_LT(k, codes.size()) << printed;
            const std::size_t length = (static_cast<unsigned char>(pangram[at]) & 0x80) == 0 ? 1 : 2;
            const std::string letter = codes[k] == ' ' ? "?" : pangram.substr(at, length);
            at += length;
            std::istringstream fields(line);
            int place = 0;
            unsigned row = 0;
            fields >> place >> row;
            EXPECT_EQ(place, static_cast<int>(codes[k] == ' ' ? question : codes[k] - first)) << k << ": " << letter;
            // The dots found there are the letter's own: its number.
            const auto number = std::find(letters.begin(), letters.end(), letter) - letters.begin() + 1;
            EXPECT_EQ(row, static_cast<unsigned>(number)) << k << ": " << letter;
        }
        EXPECT_EQ(k, codes.size());
    }
}

// A MAX7219 font as MD_MAX72XX reads it: a program written from the
// format's description walks the header and every code's width and columns,
// and finds each character's columns, the top dot in bit 0, and a width of
// 0 for the codes the font lacks.
TEST(Toolchain, AMax7219FontWalksAsTheLibraryReadsIt)
{
    const auto [output, drawn] = LetterFont("ACD", {6, 8}, 9);
    std::string expected = "65 68 8\n";
    for (char code = 'A'; code <= 'D'; ++code) {
        expected += std::to_string(code) + " " + (drawn.contains(code) ? "6" : "0");
        for (int c = 1; drawn.contains(code) && c <= 6; ++c) {
            unsigned column = 0;
            for (int r = 1; r <= 8; ++r)
                column |= Lit(drawn.at(code), r, c) ? 1U << (r - 1) : 0U;
            expected += " " + std::to_string(column);
        }
        expected += "\n";
    }
    const std::string drawnOut = RunWithExport(output, {"--format", "max7219", "--name", "matrix"},
        "#include <stdio.h>\n#include \"font.h\"\n"
        "int main(void)\n{\n"
        "    const uint8_t *at = matrix;\n"
        "    if (at[0] != 'F' || at[1] != 2)\n        return 1;\n"
        "    const unsigned first = at[2] << 8 | at[3], last = at[4] << 8 | at[5];\n"
        "    printf(\"%u %u %u\\n\", first, last, at[6]);\n"
        "    at += 7;\n"
        "    for (unsigned code = first; code <= last; ++code) {\n"
        "        const unsigned width = *at++;\n"
        "        printf(\"%u %u\", code, width);\n"
        "        for (unsigned k = 0; k < width; ++k)\n"
        "            printf(\" %u\", *at++);\n"
        "        printf(\"\\n\");\n"
        "    }\n"
        "    return at == matrix + sizeof matrix ? 0 : 2;\n}\n",
        // Off the AVR, as a library's font is built for a test.
        "-std=c11 -pedantic -DPROGMEM=");
    EXPECT_EQ(drawnOut, expected);
}

// The GFX font places each glyph as Adafruit's converter places the same
// glyph read by FreeType from the BDF export: its box, its left edge, and
// yOffset = 1 - top, for fonts standing on the baseline and below it.
TEST(Toolchain, GfxGlyphsStandWhereFreeTypePutsTheBdfExportsGlyphs)
{
    for (const char* baseline : {"0", "5"}) {
        SCOPED_TRACE(std::string("baseline ") + baseline);
        const Font font = RandomFont({6, 8});
        std::vector<std::string> args{"--baseline", baseline};
        if (std::string(baseline) == "0")
            args.clear();
        std::vector<std::string> bdfArgs = args;
        bdfArgs.insert(bdfArgs.end(), {"--format", "bdf"});
        const std::string bdf = Export(font.output, bdfArgs);
        std::string error;
        const auto read = fontread::Font::Open(std::vector<unsigned char>(bdf.begin(), bdf.end()), 0, error);
        ASSERT_NE(read, nullptr) << error;
        std::vector<std::string> gfxArgs = args;
        gfxArgs.insert(gfxArgs.end(), {"--format", "gfx"});
        // Its size in pixels is the font's height, as FreeType reads it.
        EXPECT_TRUE(read->SetPixelSize(8)) << bdf.substr(0, 200);
        const std::string gfx = Export(font.output, gfxArgs);
        for (int k = 0; k < Characters; ++k) {
            const char32_t code = U'A' + static_cast<char32_t>(k);
            const auto picture = read->Render(code);
            ASSERT_TRUE(picture.has_value());
            // {bitmapOffset, width, height, xAdvance, xOffset, yOffset}, // U+0041
            char comment[16];
            std::snprintf(comment, sizeof comment, "// U+%04X", static_cast<unsigned>(code));
            const std::size_t at = gfx.find(comment);
            ASSERT_NE(at, std::string::npos) << gfx;
            const std::size_t open = gfx.rfind('{', at);
            std::istringstream fields(gfx.substr(open + 1, gfx.find('}', open) - open - 1));
            std::vector<int> glyph;
            for (std::string field; std::getline(fields, field, ',');)
                glyph.push_back(std::stoi(field));
            ASSERT_EQ(glyph.size(), 6u);
            EXPECT_EQ(glyph[1], picture->width) << "width of " << k;
            EXPECT_EQ(glyph[2], picture->height) << "height of " << k;
            EXPECT_EQ(glyph[4], picture->left) << "xOffset of " << k;
            EXPECT_EQ(glyph[5], 1 - picture->top) << "yOffset of " << k;
        }
    }
}

// A name longer than bdftopcf reads in a line: the BDF names that glyph by
// its code, says so, and bdftopcf takes the font.
TEST(Toolchain, ABdfWithAVeryLongNameIsTakenByBdftopcf)
{
    const std::string name(1500, 'x');
    const std::string output = ";CHAR [" + name + "]\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\nRETLW B'01110'\n";
    std::istringstream input(output);
    std::ostringstream exported;
    std::ostringstream errors;
    ASSERT_EQ(RunExport({"--format", "bdf", "--first", "0x41"}, input, exported, errors), 0);
    EXPECT_NE(
        errors.str().find("a neve 1500 bájt, hosszabb, mint amit a BDF fájl sora elbír (1000)"), std::string::npos)
        << errors.str();
    const Folder folder;
    folder.Write("long.bdf", exported.str());
    const auto [converted, ok] = Shell("cd '" + folder.Path() + "' && bdftopcf -o long.pcf long.bdf");
    EXPECT_TRUE(ok) << converted;
}

// The look-up's UTF-8 reader takes what is no character for an unknown one,
// the place of "?": overlong forms, surrogates, codes past U+10FFFF, leads
// of nothing, and a sequence cut short.
TEST(Toolchain, TheCodePageLookUpTakesBrokenUtf8ForUnknown)
{
    const auto [letters, drawn] = LetterFont("?A", {5, 7}, 4);
    std::string output = letters;
    for (const std::string& line : BlockCodec({}).Block(drawn.at('A'), {5, 7}, "Á"))
        output += line + "\r\n";
    const Folder folder;
    folder.Write("font.h", Export(output, {"--format", "c", "--by-code", "--codepage", "latin2"}));
    folder.Write("program.c",
        "#include <stdio.h>\n#include \"font.h\"\n"
        "int main(void)\n{\n"
        "    const char *texts[] = {\"\\xC1\\x81\", \"\\xE0\\x81\\x81\", \"\\xED\\xA0\\x80\", "
        "\"\\xF4\\x90\\x80\\x80\", \"\\xF5\\x80\\x80\\x80\", \"\\x80\", \"\\xC3\", \"\\xC3\\x81\", \"A\"};\n"
        "    for (unsigned k = 0; k < sizeof texts / sizeof texts[0]; ++k) {\n"
        "        const char *at = texts[k];\n"
        "        printf(\"%d\\n\", font_NextIndex(&at));\n"
        "    }\n"
        "    return 0;\n}\n");
    // In latin2 by code from "?" (0x3F): A is 0x41, Á 0xC1.
    EXPECT_EQ(CompileAndRun(folder, "-std=c99 -pedantic"), "0\n0\n0\n0\n0\n0\n0\n130\n2\n");
}

// The table formats as their tools take them: the CGRAM arrays, binary
// drawn beside hexadecimal, compile with every warning an error and hold
// each character's rows; a PIC table by code, its missing code filled
// blank, assembles without a word from gpasm, a RETLW for every row.
TEST(Toolchain, CgramAndAPicTableByCodeMeetTheirTools)
{
    const auto [output, drawn] = LetterFont("AC", {5, 8}, 6);
    std::string expected;
    for (const char name : std::string("AC")) {
        for (int r = 1; r <= 8; ++r)
            expected += std::to_string(RowValue(drawn.at(name), r, 5)) + "\n";
    }
    EXPECT_EQ(RunWithExport(output, {"--format", "cgram", "--radix", "2"},
                  "#include <stdio.h>\n#include \"font.h\"\n"
                  "int main(void)\n{\n"
                  "    for (unsigned k = 0; k < sizeof font / sizeof font[0]; ++k)\n"
                  "        for (unsigned r = 0; r < 8; ++r)\n"
                  "            printf(\"%u\\n\", (unsigned)font[k][r]);\n"
                  "    return 0;\n}\n",
                  "-std=c11 -pedantic"),
        expected);

    const Folder folder;
    const std::string table = Export(output, {"--format", "pic", "--by-code"});
    folder.Write("table.inc", table);
    folder.Write(
        "alone.asm", "        PROCESSOR 16F877A\n        ORG 0x100\n        #include \"table.inc\"\n        END\n");
    const auto [said, assembled] = Shell("cd '" + folder.Path() + "' && gpasm alone.asm");
    ASSERT_TRUE(assembled) << said;
    EXPECT_EQ(said.find("Warning"), std::string::npos) << said;
    EXPECT_EQ(said.find("Message"), std::string::npos) << said;
    // A, the blank B and C: eight rows each.
    std::size_t rows = 0;
    for (std::size_t at = table.find("\tRETLW "); at != std::string::npos; at = table.find("\tRETLW ", at + 1))
        ++rows;
    EXPECT_EQ(rows, 3u * 8u) << table;
}

// The LVGL font compiles with gcc (C11, pedantic) and g++ (C++20, where the
// fields must stand in their declaration order) against LVGL 8's and 9's
// font types, and a program finding each glyph through the font's own code
// maps and drawing it as LVGL draws it, from the line's top, gives the
// cells back; codes the font lacks find no glyph.
TEST(Toolchain, AnLvglFontBuildsForLvgl8And9AndDrawsEveryGlyph)
{
    NamedFont font = LetterFont("ABCDEFGHIJKLMN", {6, 8}, 5);
    const BlockCodec codec({});
    std::map<unsigned, DotGrid::CellSet> drawn;
    for (const auto& [name, cells] : font.drawn)
        drawn[static_cast<unsigned>(name)] = cells;
    std::mt19937 random(6);
    for (const unsigned code : {0x2003U, 0x2010U, 0x1F600U}) {
        DotGrid::CellSet cells;
        for (int r = 1; r <= 8; ++r) {
            for (int c = 1; c <= 6; ++c)
                cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)] = random() % 2 != 0;
        }
        drawn[code] = cells;
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", code);
        for (const std::string& line : codec.Block(cells, {6, 8}, name))
            font.output += line + "\n";
    }
    std::string codes;
    std::string expected;
    for (const auto& [code, cells] : drawn) {
        codes += std::to_string(code) + "U, ";
        expected += std::to_string(code) + " 112";
        for (int r = 1; r <= 8; ++r) {
            unsigned row = 0;
            for (int c = 1; c <= 6; ++c)
                row |= Lit(cells, r, c) ? 1U << (c - 1) : 0U;
            expected += " " + std::to_string(row);
        }
        expected += "\n";
    }
    expected += "32 none\n8192 none\n";
    const std::string program
        = "#include \"font.c\"\n#include <stdio.h>\n"
          // The look-up as LVGL does it: the first map whose range holds the
          // code gives its id.
          "static uint32_t find(const lv_font_fmt_txt_dsc_t *dsc, uint32_t code)\n{\n"
          "    for (unsigned k = 0; k < dsc->cmap_num; ++k) {\n"
          "        const lv_font_fmt_txt_cmap_t *map = &dsc->cmaps[k];\n"
          "        const uint32_t offset = code - map->range_start;\n"
          "        if (code < map->range_start || offset >= map->range_length)\n            continue;\n"
          "        if (map->type == LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY)\n"
          "            return map->glyph_id_start + offset;\n"
          "        for (unsigned at = 0; at < map->list_length; ++at) {\n"
          "            if (map->unicode_list[at] == offset)\n                return map->glyph_id_start + at;\n"
          "        }\n        return 0;\n    }\n    return 0;\n}\n"
          "static const lv_font_fmt_txt_glyph_dsc_t *found;\n"
          "bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t *font, lv_font_glyph_dsc_t *out, uint32_t letter, "
          "uint32_t next)\n{\n"
          "    (void)next;\n"
          "    const lv_font_fmt_txt_dsc_t *dsc = font->dsc;\n"
          "    const uint32_t id = find(dsc, letter);\n"
          "    if (id == 0)\n        return false;\n"
          "    found = &dsc->glyph_dsc[id];\n"
          "    out->adv_w = found->adv_w;\n    out->box_w = found->box_w;\n    out->box_h = found->box_h;\n"
          "    out->ofs_x = found->ofs_x;\n    out->ofs_y = found->ofs_y;\n"
          "    return true;\n}\n"
          "#if LVGL_VERSION_MAJOR == 8\n"
          "const uint8_t *lv_font_get_bitmap_fmt_txt(const lv_font_t *font, uint32_t letter)\n{\n"
          "    (void)letter;\n"
          "    const lv_font_fmt_txt_dsc_t *dsc = font->dsc;\n"
          "    return &dsc->glyph_bitmap[found->bitmap_index];\n}\n"
          "#else\n"
          "const void *lv_font_get_bitmap_fmt_txt(lv_font_glyph_dsc_t *glyph, lv_draw_buf_t *buffer)\n{\n"
          "    (void)buffer;\n"
          "    const lv_font_fmt_txt_dsc_t *dsc = glyph->resolved_font->dsc;\n"
          "    return &dsc->glyph_bitmap[found->bitmap_index];\n}\n"
          "#endif\n"
          "int main(void)\n{\n"
          "    static const uint32_t codes[] = {"
        + codes
        + "32U, 8192U};\n"
          "    for (unsigned k = 0; k < sizeof codes / sizeof codes[0]; ++k) {\n"
          "        lv_font_glyph_dsc_t g;\n"
          "        if (!test.get_glyph_dsc(&test, &g, codes[k], 0)) {\n"
          "            printf(\"%u none\\n\", (unsigned)codes[k]);\n            continue;\n        }\n"
          "#if LVGL_VERSION_MAJOR == 8\n"
          "        const uint8_t *bits = test.get_glyph_bitmap(&test, codes[k]);\n"
          "#else\n"
          "        g.resolved_font = &test;\n"
          "        const uint8_t *bits = (const uint8_t *)test.get_glyph_bitmap(&g, NULL);\n"
          "#endif\n"
          "        unsigned rows[8] = {0};\n"
          // The box's top stands box_h + ofs_y above the baseline, which is
          // line_height - base_line below the line's top.
          "        const int top = test.line_height - test.base_line - g.box_h - g.ofs_y;\n"
          "        unsigned bit = 0;\n"
          "        for (int y = 0; y < g.box_h; ++y) {\n"
          "            for (int x = 0; x < g.box_w; ++x, ++bit) {\n"
          "                if (bits[bit / 8] & (0x80 >> (bit % 8)))\n"
          "                    rows[top + y] |= 1U << (g.ofs_x + x);\n"
          "            }\n        }\n"
          "        printf(\"%u %u\", (unsigned)codes[k], (unsigned)g.adv_w);\n"
          "        for (int r = 0; r < 8; ++r)\n            printf(\" %u\", rows[r]);\n"
          "        printf(\"\\n\");\n"
          "    }\n    return 0;\n}\n";
    const Folder folder;
    folder.Write("font.c", Export(font.output, {"--format", "lvgl", "--name", "test"}));
    folder.Write("program.c", program);
    for (const char* version : {"lvgl8", "lvgl9"}) {
        SCOPED_TRACE(version);
        const std::string headers = std::string(" -DLV_LVGL_H_INCLUDE_SIMPLE -I") + LVGL_HEADERS + "/" + version;
        EXPECT_EQ(CompileAndRun(folder, "-std=c11 -pedantic" + headers), expected);
        const auto [built, ok] = Shell("cd '" + folder.Path() + "' && g++ -std=c++20 -pedantic -Wall -Wextra -Werror"
            + headers + " -x c++ -c -o font.o font.c");
        EXPECT_TRUE(ok) << built;
    }
}

// The u8g2 font compiles as the library's own font files do, its array as
// long as the bytes its string holds.
TEST(Toolchain, AU8g2FontCompilesWithItsDeclaredLength)
{
    const Font font = RandomFont({9, 11});
    const std::string printed = RunWithExport(font.output, {"--format", "u8g2", "--name", "test"},
        "#include <stdint.h>\n#include <stdio.h>\n#define U8G2_FONT_SECTION(name)\n#include \"font.h\"\n"
        "int main(void)\n{\n"
        "    printf(\"%u %u\\n\", (unsigned)test[0], test[sizeof test - 1] == 0 && test[sizeof test - 2] == 0);\n"
        "    return 0;\n}\n",
        "-std=c11 -pedantic");
    EXPECT_EQ(printed, std::to_string(Characters) + " 1\n");
}
