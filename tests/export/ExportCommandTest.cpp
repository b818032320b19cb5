#include "ExportCommand.h"
#include "block/BlockCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string LetterA
    = ";CHAR [A]\r\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\r\nRETLW B'01110'\r\nRETLW B'10001'\r\n"
      "RETLW B'10001'\r\nRETLW B'11111'\r\nRETLW B'10001'\r\nRETLW B'10001'\r\nRETLW B'10001'\r\n";

// A dark 5 × 1 block for each letter of names, which is UTF-8.
std::string Blocks(const std::string& names)
{
    std::string text;
    for (std::size_t at = 0; at < names.size();) {
        std::size_t end = at + 1;
        while (end < names.size() && (static_cast<unsigned char>(names[end]) & 0xC0) == 0x80)
            ++end;
        text += ";CHAR [" + names.substr(at, end - at) + "]\n;EC:" + std::string(36, 'A') + "\nRETLW B'00000'\n";
        at = end;
    }
    return text;
}

struct Ran {
    int status;
    std::string output;
    std::string errors;
};

Ran Call(const std::vector<std::string>& args, const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunExport(args, in, out, err);
    return {status, out.str(), err.str()};
}

} // namespace

TEST(ExportCommand, AnswersEachCallWithItsStatusAndText)
{
    const struct {
        std::vector<std::string> args;
        std::string input;
        int status;
        // Found in the standard output, or with an empty output expected,
        // in the standard error, which is then one line.
        std::string said;
    } cases[] = {
        // A clean output comes back as it was, with its breaks: CR LF from
        // the editor, LF from a file written elsewhere.
        {{}, LetterA, 0, ";CHAR [A]\r\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\r\nRETLW B'01110'\r\n"},
        {{}, ";CHAR [x]\n;EC:" + std::string(36, 'P') + "\nRETLW B'111'\n", 0,
            ";CHAR [x]\n;EC:" + std::string(36, 'P') + "\nRETLW B'111'\n"},
        {{"--format", "pic"}, LetterA, 0, "\tRETLW B'11111'\n"},
        {{"--format", "pic", "--radix", "16"}, LetterA, 0, "\tRETLW 0x1F\n"},
        {{"--format", "pic", "--radix", "10"}, LetterA, 0, "\tRETLW D'31'\n"},
        {{"--format", "c", "--name", "glyphs"}, LetterA, 0, "static const uint8_t glyphs[] = {"},
        {{"--format", "c", "--columns", "--lsb"}, LetterA, 0, "0x7E, 0x09, 0x09, 0x09, 0x7E,"},
        {{"--format", "c", "--columns"}, LetterA, 0, "0x7E, 0x90, 0x90, 0x90, 0x7E,"},
        {{"--format", "c", "--columns", "--msb"}, LetterA, 0, "0x7E, 0x90, 0x90, 0x90, 0x7E,"},
        {{"--format", "c", "--lsb"}, LetterA, 0, "0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11,"},
        // The defaults said out loud, and said twice, are the defaults.
        {{"--format", "c", "--rows", "--msb", "--msb"}, LetterA, 0, "0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11,"},
        {{"--format", "c", "--columns", "--rows"}, LetterA, 2, "a --columns és a --rows közül csak az egyik"},
        {{"--format", "c", "--msb", "--lsb"}, LetterA, 2, "a --msb és a --lsb közül csak az egyik"},
        // C has no binary numbers before C23: hexadecimal, with the dots
        // drawn beside.
        {{"--format", "c", "--radix", "2"}, LetterA, 0, "    0x0E, // .###.\n    0x11, // #...#\n"},
        {{"--format", "c", "--pictures", "--radix", "10"}, LetterA, 0, "    14, // .###.\n"},
        {{"--format", "c", "--flash", "progmem"}, LetterA, 0,
            "#include <avr/pgmspace.h>\n\n// font: 1 karakter, soronként, a bal szélső pont a legmagasabb helyi értékű "
            "bit\n"
            "#define FONT_FIRST 0x41\n#define FONT_LAST 0x41\n#define FONT_WIDTH 5\n#define FONT_HEIGHT 7\n"
            "#define FONT_ITEMS 7\n\nstatic const uint8_t font[] PROGMEM = {"},
        {{"--format", "c", "--flash", "flash"}, LetterA, 0, "static const __flash uint8_t font[] = {"},
        {{"--format", "c"}, LetterA, 0, "#ifndef FONT_H\n#define FONT_H\n\n#include <stdint.h>\n"},
        {{"--flash", "rom"}, LetterA, 2, "a --flash értéke"},
        // By code, the codes filled blank are told, each run once.
        {{"--check", "--by-code", "--format", "c"}, Blocks("ABDEH"), 0,
            "U+0043: nincs ilyen karakter, üres karakter áll a helyén a kód szerinti táblázatban\n"
            "U+0046–U+0047: nincs ilyen karakter"},
        // A table of one size: a block of another size is told, by name.
        {{"--check", "--format", "c"},
            Blocks("AB") + ";CHAR [C]\n;EC:" + std::string(36, 'A') + "\nRETLW B'00000'\nRETLW B'00000'\n", 1,
            "„C”: 5 × 2 pont, a betűkészlet többi része 5 × 1; az egy méretű táblázatban utána minden karakter "
            "elcsúszik"},
        // A code page places each character at its code there, and tells
        // what it has no place for.
        {{"--check", "--format", "c", "--codepage", "latin1"}, Blocks("AŐ"), 1,
            "„Ő” (U+0150): nincs helye a latin1 kódlapban, kimarad"},
        {{"--format", "c", "--codepage", "cp852", "--by-code"}, Blocks("ŐÁ"), 0,
            "#define FONT_FIRST 0x8A\n#define FONT_LAST 0xB5\n"},
        {{"--check", "--format", "c", "--codepage", "cp852", "--by-code"}, Blocks("ŐÁ"), 0,
            "0x8B–0xB4: nincs ilyen karakter"},
        // Codes filled blank were asked for: no fault, even when strict.
        {{"--strict", "--format", "c", "--by-code"}, Blocks("AC"), 0, "static const uint8_t font[] = {"},
        {{"--format", "c", "--codepage", "latin2"}, Blocks("Ő"), 0,
            "static inline int font_NextIndex(const char **utf8)"},
        {{"--format", "c", "--codepage", "latin1"}, Blocks("Ő"), 2, "egy karakternek sincs helye a latin1 kódlapban"},
        // CP437's pictures stand at its control codes, as its screens draw them.
        {{"--format", "c", "--codepage", "cp437", "--by-code"}, Blocks("☺A⌂"), 0,
            "#define FONT_FIRST 0x01\n#define FONT_LAST 0x7F\n"},
        // A repeated code is told as the page's.
        {{"--check", "--format", "c", "--codepage", "latin2"}, Blocks("ŐŐ"), 1, "ugyanaz a kódjuk (0xD5)"},
        {{"--codepage", "ebcdic"}, LetterA, 2,
            "ismeretlen kódlap: ebcdic (unicode, latin1, latin2, cp437, cp852, cp1250)"},
        {{"--codepage", "latin2", "--format", "bdf"}, LetterA, 2, "a --codepage"},
        {{"--by-code", "--format", "pic"}, Blocks("AC"), 0, "; U+0042: üres, ilyen karakter nincs a betűkészletben\n"},
        {{"--format", "bdf", "--by-code"}, LetterA, 2, "a --by-code"},
        {{"--format", "c", "--widths"}, LetterA, 0, "static const uint8_t font_widths[] = {5};"},
        {{"--format", "gfx", "--name", "Small"}, LetterA, 0, "const GFXfont Small PROGMEM"},
        {{"--format", "bdf", "--baseline", "6"}, LetterA, 0, "BBX 5 7 0 -1\n"},
        {{"--format", "cgram"}, LetterA, 0, "{0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0x00},"},
        {{"--format", "max7219"}, LetterA, 0, "    'F', 2, 0x00, 0x41, 0x00, 0x41, 7,\n"},
        {{"--format", "max7219"}, LetterA, 0, "\n    5, 0x7E, 0x09, 0x09, 0x09, 0x7E,\n};\n"},
        // One module is 8 rows: a taller character is told.
        {{"--check", "--format", "max7219"},
            ";CHAR [A]\n;EC:" + std::string(36, 'A') + "\n" +
                [] {
                    std::string rows;
                    for (int r = 0; r < 9; ++r)
                        rows += "RETLW B'00000'\n";
                    return rows;
                }(),
            1, "„A”: 5 × 9 pont, nagyobb, mint a MAX7219 12 × 8 pontos karaktere"},
        // Found with other texts: a C table pasted back.
        {{"--comment", "//", "--start", "0b", "--end", ","}, "//CHAR [x]\n//EC:" + std::string(36, 'P') + "\n0b111,\n",
            0, "//CHAR [x]\n//EC:" + std::string(36, 'P') + "\n0b111,\n"},
        // A name that is no code takes its place after the first code.
        {{"--format", "bdf", "--first", "0x30"}, ";EC:" + std::string(36, 'A') + "\nRETLW B'000'\n", 0,
            "ENCODING 48\n"},
        {{"--check"}, LetterA, 0, ""},
        {{"--check"}, ";CHAR [A]\n;EC:" + std::string(36, 'A') + "\nRETLW B'1'\n", 1, "eltérnek a rekordjától"},
        {{"--help"}, "", 0, "--format asm|pic|c|gfx|bdf|cgram"},
        {{"--format", "svg"}, LetterA, 2, "ismeretlen forma: svg"},
        {{"--frobnicate"}, LetterA, 2, "ismeretlen kapcsoló: --frobnicate"},
        {{"--radix", "8"}, LetterA, 2, "az alap 2, 10 vagy 16 lehet"},
        {{"--name", "2fonts"}, LetterA, 2, "C-azonosító"},
        // Names the compiler would refuse, or the library's own.
        {{"--name", "static"}, LetterA, 2, "kulcsszava"},
        {{"--name", "uint8_t"}, LetterA, 2, "kulcsszava"},
        {{"--name", "class"}, LetterA, 2, "kulcsszava"},
        {{"--name", "__font"}, LetterA, 2, "foglalt"},
        {{"--name", "_Font"}, LetterA, 2, "foglalt"},
        {{"--format", "c", "--name", "font_5x7"}, LetterA, 0, "static const uint8_t font_5x7[]"},
        // A first code in every form the README names.
        {{"--format", "bdf", "--first", "0"}, ";EC:" + std::string(36, 'A') + "\nRETLW B'000'\n", 0, "ENCODING 0\n"},
        {{"--format", "bdf", "--first", "5"}, ";EC:" + std::string(36, 'A') + "\nRETLW B'000'\n", 0, "ENCODING 5\n"},
        {{"--format", "bdf", "--first", "05"}, ";EC:" + std::string(36, 'A') + "\nRETLW B'000'\n", 0, "ENCODING 5\n"},
        {{"--format", "bdf", "--first", "U+0020"}, ";EC:" + std::string(36, 'A') + "\nRETLW B'000'\n", 0,
            "ENCODING 32\n"},
        {{"--first", "-5"}, LetterA, 2, "az első kód"},
        {{"--first", "0x110000"}, LetterA, 2, "az első kód"},
        {{"--version"}, "", 0, "pontmatrix-export 0."},
        {{"--help"}, "", 0, "Példák:\n"},
        {{"--strict"}, LetterA, 0, "RETLW B'11111'"},
        {{"/tmp"}, "", 2, "ez mappa, nem fájl: /tmp"},
        {{"/dev/null"}, "", 2, "ez nem közönséges fájl: /dev/null"},
        {{"-o", ""}, LetterA, 2, "fájlnév kell"},
        {{"--format"}, LetterA, 2, "kapcsoló után érték kell"},
        {{"--size", "13x7"}, LetterA, 2, "a méret"},
        {{}, "", 2, "nincs karakterrekord"},
        {{}, "RETLW B'01110'\n", 2, "nincs karakterrekord (;EC:"},
        {{"/nonexistent/font.inc"}, "", 2, "a fájl nem nyitható meg: /nonexistent/font.inc"},
        // Tables in, read with the same layout options as they are written.
        {{"--from", "table", "--size", "5x7", "--first", "0x41"}, "0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11", 0,
            ";CHAR [A]\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\nRETLW B'01110'\n"},
        {{"--from", "table", "--size", "5x7", "--columns", "--lsb", "--first", "0x41"},
            "const uint8_t a[] = {0x7E, 0x09, 0x09, 0x09, 0x7E};", 0,
            ";CHAR [A]\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\n"},
        {{"--from", "table", "--size", "5x7", "--format", "c", "--columns", "--lsb"},
            "\tRETLW 0x7E\n\tRETLW 9\n\tRETLW 9\n\tRETLW 9\n\tRETLW 126\n", 0, "0x7E, 0x09, 0x09, 0x09, 0x7E,"},
        // A text with records is read as its blocks.
        {{"--from", "table", "--size", "3x3"}, LetterA, 0, "RETLW B'11111'\n"},
        {{"--from", "table", "--size", "5x7"}, "1, 2, 3", 2, "a táblázatban 3 szám van, de egy karakterhez 7 kell"},
        {{"--from", "table", "--size", "5x7"}, "1, 2, 3, 4, 5, 6, 7, 8", 2, "így 1 nem ad ki egész karaktert"},
        {{"--from", "table"}, "1", 2, "--size"},
        {{"--from", "svg"}, "1", 2, "a --from értéke"},
        // Characters straight from a font.
        {{"--from", "font", "/usr/share/fonts/X11/misc/5x7.pcf.gz", "--size", "5x7", "--chars", "A"}, "", 0,
            ";CHAR [A]\r\n;EC:GAAJAAJAAPAAJAAJAAAAAAAAAAAAAAAAAAAA\r\n"},
        {{"--from", "font", "/usr/share/fonts/X11/misc/5x7.pcf.gz", "--size", "5x7"}, "", 2, "--range"},
        {{"--from", "font", "--size", "5x7", "--chars", "A"}, "", 2, "betűkészletfájlt"},
        {{"--from", "font", "/usr/share/fonts/X11/misc/5x7.pcf.gz", "--chars", "A"}, "", 2, "--size"},
        {{"--from", "font", "/usr/share/fonts/X11/misc/5x7.pcf.gz", "--size", "5x7", "--chars", "A", "--offset", "1"},
            "", 2, "az eltolás X,Y alakú"},
        {{"--from", "font", "/usr/share/fonts/X11/misc/5x7.pcf.gz", "--size", "5x7", "--chars", "A", "--pixel-size",
             "9"},
            "", 2, "nem adja a 9 képpontos"},
        {{"--from", "font", "/nonexistent.bdf", "--size", "5x7", "--chars", "A"}, "", 2, "/nonexistent.bdf"},
    };
    for (const auto& each : cases) {
        std::string call;
        for (const std::string& arg : each.args)
            call += arg + " ";
        SCOPED_TRACE(call);
        const Ran ran = Call(each.args, each.input);
        EXPECT_EQ(ran.status, each.status) << ran.errors;
        if (each.status == 2) {
            EXPECT_EQ(ran.output, "");
            EXPECT_NE(ran.errors.find(each.said), std::string::npos) << ran.errors;
            EXPECT_EQ(ran.errors.find('\n'), ran.errors.size() - 1) << ran.errors;
        } else {
            EXPECT_NE(ran.output.find(each.said), std::string::npos) << ran.output;
        }
    }
}

TEST(ExportCommand, WarnsOfProblemsButWritesTheExport)
{
    std::string nine;
    for (char name = 'A'; name < 'A' + 9; ++name)
        nine += ";CHAR [" + std::string(1, name) + "]\n;EC:" + std::string(36, 'A') + "\nRETLW B'00000'\n";
    const Ran ran = Call({"--format", "cgram"}, nine);
    EXPECT_EQ(ran.status, 0);
    EXPECT_NE(ran.errors.find("figyelmeztetés: HD44780: 9 karakter"), std::string::npos) << ran.errors;
    EXPECT_NE(ran.output.find("// 2. készlet"), std::string::npos) << ran.output;
}

// A Makefile's rule trusts what it is told: a problem under --strict, a
// failed export or a failed write leaves nothing behind and says so.
TEST(ExportCommand, WritesItsOutputWholeOrNotAtAll)
{
    const std::string handEdited = ";CHAR [A]\n;EC:" + std::string(36, 'A') + "\nRETLW B'1'\n";
    const Ran strict = Call({"--strict", "--format", "c"}, handEdited);
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.output, "");
    EXPECT_NE(strict.errors.find("hiba: „A”: az adatsorai eltérnek"), std::string::npos) << strict.errors;

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pontmatrix-export-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string target = (folder / "font.h").string();
    const auto contents = [&target] {
        std::ifstream file(target, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    {
        std::ofstream older(target, std::ios::binary);
        older << "older\n";
    }
    for (const auto& [args, input] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--format", "c", "-o", target, "/nonexistent/font.inc"}, ""},
             {{"--format", "c", "-o", target}, "no records"},
             {{"--format", "c", "--strict", "-o", target}, handEdited},
         }) {
        const Ran failed = Call(args, input);
        EXPECT_NE(failed.status, 0);
        EXPECT_EQ(contents(), "older\n") << "a failed export keeps the older file";
    }
    const Ran written = Call({"--format", "c", "-o", target}, LetterA);
    EXPECT_EQ(written.status, 0) << written.errors;
    EXPECT_EQ(written.output, "");
    EXPECT_NE(contents().find("0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11,"), std::string::npos) << contents();
    // Nothing of the file written on the way is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    // Through a link, the file it names is written, and the link stays.
    const std::string real = (folder / "real.h").string();
    const std::string link = (folder / "link.h").string();
    std::filesystem::create_symlink(real, link);
    EXPECT_EQ(Call({"--format", "c", "-o", link}, LetterA).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_regular_file(real));
    std::filesystem::remove(link);
    std::filesystem::remove(real);

    // Standard input without a last line break ends before the next file.
    const std::string next = (folder / "next.inc").string();
    {
        std::ofstream file(next, std::ios::binary);
        file << LetterA;
    }
    const std::string unended = ";CHAR [@]\n;EC:" + std::string(36, 'A') + "\nRETLW B'00000'";
    const Ran joined = Call({"-", next}, unended);
    EXPECT_EQ(joined.status, 0) << joined.errors;
    EXPECT_NE(joined.output.find("RETLW B'00000'\n;CHAR [A]\n"), std::string::npos) << joined.output;
    std::filesystem::remove(next);

    const Ran unwritable = Call({"-o", (folder / "missing" / "font.h").string()}, LetterA);
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.errors.find("a kimenet nem hozható létre"), std::string::npos) << unwritable.errors;
    std::filesystem::remove_all(folder);
}

TEST(ExportCommand, SaysWhenItsOutputCannotBeWritten)
{
    // A stream whose every write fails, as a full disk's does.
    struct Full : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
        std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    } full;
    std::ostream output(&full);
    std::istringstream input(LetterA);
    std::ostringstream errors;
    EXPECT_EQ(RunExport({"--format", "c"}, input, output, errors), 2);
    EXPECT_EQ(errors.str(), "pontmatrix-export: a kimenet nem írható (betelt a lemez, vagy be van zárva?)\n");
}

// What the C export writes by default reads back with no layout options:
// a 12 × 12 font's rows are 16-bit words there, which no table of bytes
// holds.
TEST(ExportCommand, ACExportReadsBackAsTheSameCharacters)
{
    std::mt19937 random(3);
    std::string font;
    std::vector<std::string> records;
    const glyph::BlockCodec codec({});
    for (char name = 'A'; name < 'A' + 24; ++name) {
        glyph::DotGrid::CellSet cells;
        for (int k = 0; k < glyph::DotGrid::CellCount; ++k)
            cells[static_cast<std::size_t>(k)] = random() % 2 != 0;
        records.push_back(codec.RecordLine(cells));
        for (const std::string& line : codec.Block(cells, {12, 12}, std::string(1, name)))
            font += line + "\n";
    }
    const Ran c = Call({"--format", "c"}, font);
    ASSERT_EQ(c.status, 0) << c.errors;
    ASSERT_NE(c.output.find("uint16_t"), std::string::npos);
    const Ran back = Call({"--from", "table", "--size", "12x12", "--first", "0x41"}, c.output);
    ASSERT_EQ(back.status, 0) << back.errors;
    EXPECT_EQ(back.errors.find("szélesebb"), std::string::npos) << "no number is taken for wider than its item";
    // Each record line read back is the one written.
    for (const std::string& record : records)
        EXPECT_NE(back.output.find(record + "\n"), std::string::npos) << record;

    // Told to read bytes, the numbers past a byte point at words.
    const Ran bytes = Call({"--from", "table", "--size", "12x12", "--wide", "high"}, c.output);
    EXPECT_NE(bytes.errors.find("16 bites szavak táblázata? (--wide word)"), std::string::npos) << bytes.errors;
}

// A display library's font needs no size or layout: read as its library
// reads it, said in one line, and written again as it was, its name,
// baseline and proportional widths kept; a table still asks for its size.
TEST(ExportCommand, ReadsALibraryFontWithoutBeingToldItsLayout)
{
    std::string font;
    const glyph::BlockCodec codec({});
    std::mt19937 random(8);
    for (char name = 'a'; name <= 'k'; ++name) {
        glyph::DotGrid::CellSet cells;
        for (int k = 0; k < glyph::DotGrid::CellCount; ++k)
            cells[static_cast<std::size_t>(k)] = random() % 3 == 0;
        for (const std::string& line : codec.Block(cells, {6, 9}, std::string(1, name)))
            font += line + "\n";
    }
    const Ran gfx = Call({"--format", "gfx", "--name", "small", "--proportional", "--baseline", "7"}, font);
    ASSERT_EQ(gfx.status, 0) << gfx.errors;
    const Ran back = Call({"--from", "table", "--format", "gfx"}, gfx.output);
    ASSERT_EQ(back.status, 0) << back.errors;
    EXPECT_EQ(back.errors, "pontmatrix-export: Adafruit GFX betűkészlet (small): 11 karakter\n");
    const auto data = [](const std::string& text) {
        std::string kept;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            kept += line.starts_with("//") ? "" : line + "\n";
        return kept;
    };
    EXPECT_EQ(data(back.output), data(gfx.output));

    // Of a code page, its characters come back to their own codes, and the
    // font written again in that page is the same.
    std::string accented = LetterA;
    accented.replace(accented.find("[A]"), 3, "[Ő]");
    const Ran paged = Call({"--format", "max7219", "--codepage", "latin2"}, accented);
    ASSERT_EQ(paged.status, 0) << paged.errors;
    const Ran pagedBack = Call({"--from", "table", "--format", "max7219", "--codepage", "latin2"}, paged.output);
    ASSERT_EQ(pagedBack.status, 0) << pagedBack.errors;
    EXPECT_EQ(data(pagedBack.output), data(paged.output)) << pagedBack.errors;

    // A table named is read as a table, beside a library's font.
    const Ran named = Call({"--from", "table", "--table", "extra", "--size", "5x7"},
        gfx.output + "const uint8_t extra[] = {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};\n");
    ASSERT_EQ(named.status, 0) << named.errors;
    EXPECT_NE(named.output.find(";EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA"), std::string::npos) << named.output;

    const Ran table = Call({"--from", "table"}, "0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11");
    EXPECT_EQ(table.status, 2);
    EXPECT_EQ(table.errors, "pontmatrix-export: a --from table mellé a karakterek mérete is kell: --size SZxM\n");
}

// A table's layout and size guessed as the table dialog guesses them, said
// in one line a build can check; of several tables the one named; a
// number no item holds stops the reading.
TEST(ExportCommand, GuessesATablesLayoutAndReadsTheTableNamed)
{
    const std::string letters = "const uint8_t digits[] = {0x01, 0x02};\n"
                                "const uint8_t letters5x7[] = {\n"
                                "  0x7F, 0x09, 0x09, 0x09, 0x01, // F\n"
                                "  0x7F, 0x40, 0x40, 0x40, 0x40, // L\n"
                                "  0x01, 0x71, 0x09, 0x05, 0x03, // 7\n"
                                "};\n";
    const Ran guessed = Call({"--from", "table", "--guess", "--first", "0x46"}, letters);
    ASSERT_EQ(guessed.status, 0) << guessed.errors;
    EXPECT_NE(guessed.errors.find("pontmatrix-export: javaslat: 5 × 7, oszloponként, 8 soros lapokban, a felső pont a "
                                  "0. bit (--size 5x7 --columns --lsb)\n"),
        std::string::npos)
        << guessed.errors;
    // F: its stem on the left, its bars at the top and the middle.
    EXPECT_NE(guessed.output.find(";CHAR [F]\n;EC:PIAIAAIAAPAAIAAIAAIAAAAAAAAAAAAAAAAA\n"), std::string::npos)
        << guessed.output;

    const Ran named = Call({"--from", "table", "--size", "3x3", "--table", "digits"}, letters);
    ASSERT_EQ(named.status, 2);
    EXPECT_NE(named.errors.find("a táblázatban 2 szám van, de egy karakterhez 3 kell"), std::string::npos)
        << named.errors;
    const Ran missing = Call({"--from", "table", "--size", "3x3", "--table", "nothing"}, letters);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.errors, "pontmatrix-export: nincs nothing nevű táblázat a szövegben (van: digits, letters5x7)\n");

    // A header written with a code page holds look-up tables beside the
    // font's: the font, the largest, is read, and they are named.
    const Ran paged = Call({"--format", "c", "--codepage", "latin2"}, LetterA);
    ASSERT_EQ(paged.status, 0) << paged.errors;
    const Ran pagedBack = Call({"--from", "table", "--size", "5x7", "--first", "0x41"}, paged.output);
    ASSERT_EQ(pagedBack.status, 0) << pagedBack.errors;
    std::string letterA = LetterA;
    std::erase(letterA, '\r');
    EXPECT_EQ(pagedBack.output, letterA);
    EXPECT_NE(pagedBack.errors.find("táblázat van a szövegben: font ("), std::string::npos) << pagedBack.errors;

    const Ran negative = Call({"--from", "table", "--size", "5x7"}, "const int8_t t[] = {1, 2, -3, 4, 5, 6, 7};");
    EXPECT_EQ(negative.status, 2);
    EXPECT_EQ(negative.errors, "pontmatrix-export: Az 1. sor -3 száma negatív: egy táblázat sora sem ilyen.\n");
}

// The classic 5 × 7 column font of 256 characters (five bytes a code from
// 0 on, the top dot in bit 0, the eighth row the descenders'), read in and
// written out again in its layout, gives the same bytes.
TEST(ExportCommand, TheClassicColumnFontComesBackByteForByte)
{
    std::mt19937 random(5);
    std::string table = "static const unsigned char font[] PROGMEM = {\n";
    std::vector<unsigned> bytes;
    for (int k = 0; k < 256 * 5; ++k) {
        bytes.push_back(static_cast<unsigned>(random() % 256));
        table += "0x" + std::string(1, "0123456789ABCDEF"[bytes.back() >> 4])
            + std::string(1, "0123456789ABCDEF"[bytes.back() & 15]) + (k % 5 == 4 ? ",\n" : ", ");
    }
    table += "};\n";
    const Ran blocks = Call({"--from", "table", "--size", "5x8", "--columns", "--lsb", "--first", "0"}, table);
    ASSERT_EQ(blocks.status, 0) << blocks.errors;
    const Ran c = Call({"--format", "c", "--columns", "--lsb"}, blocks.output);
    ASSERT_EQ(c.status, 0) << c.errors;
    std::vector<unsigned> written;
    std::istringstream lines(c.output.substr(c.output.find("font[] = {")));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("//"))
            continue;
        for (std::size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2))
            written.push_back(static_cast<unsigned>(std::stoul(line.substr(at + 2, 2), nullptr, 16)));
    }
    EXPECT_EQ(written, bytes);
}

// What each format's target cannot hold is told, and fails the check.
TEST(ExportCommand, TellsWhatTheTargetCannotHold)
{
    // 4,000 12 × 11 glyphs are 68,000 bytes of bitmap, each glyph's 132
    // dots rounded up to 17 whole bytes: past what GFX's 16-bit offsets
    // reach (and within them, were the bytes not rounded up).
    std::string many;
    for (unsigned code = 0x100; code < 0x100 + 4000; ++code) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", code);
        many += ";CHAR [" + std::string(name) + "]\n;EC:" + std::string(33, 'P') + std::string(3, 'A') + "\n";
        for (int r = 0; r < 11; ++r)
            many += "RETLW B'111111111111'\n";
    }
    const Ran gfx = Call({"--check", "--format", "gfx"}, many);
    EXPECT_EQ(gfx.status, 1);
    EXPECT_NE(
        gfx.output.find("Adafruit GFX: 68000 bájt bitkép, de a betűkészlet csak 65535 bájtot címez"), std::string::npos)
        << gfx.output.substr(0, 500);

    // A code past Unicode's last has no place in BDF.
    const std::string nameless = ";EC:" + std::string(36, 'A') + "\nRETLW B'000'\n";
    const Ran bdf = Call({"--check", "--format", "bdf", "--first", "0x10FFFF"}, nameless + nameless);
    EXPECT_EQ(bdf.status, 1);
    EXPECT_NE(
        bdf.output.find("a 2. karakter: a kódja (U+110000) nagyobb, mint amit a BDF betűkészlete tárol (U+10FFFF)"),
        std::string::npos)
        << bdf.output;
    // u8g2 draws from the space on.
    const Ran u8g2 = Call({"--check", "--format", "u8g2", "--first", "0x1F"}, nameless + nameless);
    EXPECT_EQ(u8g2.status, 1);
    EXPECT_NE(u8g2.output.find("az 1. karakter: a kódja (U+001F) kisebb, mint amit az u8g2 betűkészlete tárol "
                               "(legalább U+0020), kimarad"),
        std::string::npos)
        << u8g2.output;

    // 60,000 lit 12 × 12 glyphs are 1,080,000 bytes of bitmap: past what
    // LVGL's 20-bit bitmap_index reaches.
    std::string lit;
    for (int k = 0; k < 60000; ++k)
        lit += ";EC:" + std::string(36, 'P') + "\n";
    const Ran lvgl = Call({"--check", "--format", "lvgl", "--size", "12x12", "--first", "0x100"}, lit);
    EXPECT_EQ(lvgl.status, 1);
    EXPECT_NE(
        lvgl.output.find("LVGL: 1080000 bájt bitkép, de a betűkészlet csak 1048576 bájtot címez"), std::string::npos)
        << lvgl.output.substr(0, 500);
}
