// The fonts written for the display libraries, read back by readers of the
// test's own, written from each library's description of its format (how
// its drawing code finds a glyph and walks its bits), not from the writers.

#include "block/BlockCodec.h"
#include "block/CharacterCode.h"
#include "formats/FontExport.h"
#include "text/MemoryOutputLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace glyph;

namespace {

bool Lit(const DotGrid::CellSet& cells, int r, int c)
{
    return cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)];
}

// A font whose characters have their own codes: every window 3 … 12 wide
// and 3 … tallest high, once at codes from 0x21 on and three times from 0x400
// on, of random dots in a random part of the window, some with none.
struct TestFont {
    std::string output;
    std::map<char32_t, std::pair<GridWindow, DotGrid::CellSet>> drawn;
};

TestFont FontOfEveryWindow(unsigned seed, int tallest = 12)
{
    std::mt19937 random(seed);
    const BlockCodec codec({});
    TestFont font;
    char32_t narrow = 0x21;
    char32_t wide = 0x400;
    for (int round = 0; round < 4; ++round) {
        for (int width = 3; width <= 12; ++width) {
            for (int height = 3; height <= tallest; ++height) {
                const char32_t code = round == 0 ? narrow++ : wide++;
                const int top = 1 + static_cast<int>(random() % static_cast<unsigned>(height));
                const int left = 1 + static_cast<int>(random() % static_cast<unsigned>(width));
                const bool dark = random() % 9 == 0;
                DotGrid::CellSet cells;
                for (int r = top; r <= height; ++r) {
                    for (int c = left; c <= width; ++c)
                        cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)] = !dark && random() % 3 != 0;
                }
                font.drawn[code] = {{width, height}, cells};
                for (const std::string& line : codec.Block(cells, {width, height}, CodeText(code)))
                    font.output += line + "\n";
            }
        }
    }
    return font;
}

std::string Exported(const std::string& output, const ExportOptions& options)
{
    const MemoryOutputLines lines(output);
    return ExportText(ExportCharacters(lines, options), options);
}

// Where the drawn dots are expected: as they stand, or from the pen on for
// a proportional font, each character's ink moved to the left edge.
DotGrid::CellSet FromThePen(const DotGrid::CellSet& cells, GridWindow window, bool proportional)
{
    int first = window.Columns() + 1;
    for (int r = 1; r <= window.Rows(); ++r) {
        for (int c = 1; c <= window.Columns(); ++c) {
            if (Lit(cells, r, c))
                first = std::min(first, c);
        }
    }
    if (!proportional || first > window.Columns())
        return cells;
    DotGrid::CellSet moved;
    for (int r = 1; r <= window.Rows(); ++r) {
        for (int c = first; c <= window.Columns(); ++c) {
            if (Lit(cells, r, c))
                moved.set(static_cast<std::size_t>(DotGrid::CellIndex(r, c - first + 1) - 1));
        }
    }
    return moved;
}

int InkWidth(const DotGrid::CellSet& cells, GridWindow window)
{
    int first = 0;
    int last = 0;
    for (int c = 1; c <= window.Columns(); ++c) {
        for (int r = 1; r <= window.Rows(); ++r) {
            if (Lit(cells, r, c)) {
                first = first == 0 ? c : first;
                last = c;
            }
        }
    }
    return first == 0 ? window.Columns() : last - first + 1;
}

// The bytes of the C string after text's first "=", its pieces joined
// across the comments between them, and the zero that ends it.
std::vector<std::uint8_t> CString(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    std::size_t at = text.find('=');
    while (at < text.size() && text[at] != ';') {
        if (text.compare(at, 2, "//") == 0) {
            at = text.find('\n', at);
            continue;
        }
        if (text[at++] != '"')
            continue;
        while (text[at] != '"') {
            if (text[at] != '\\') {
                bytes.push_back(static_cast<std::uint8_t>(text[at++]));
                continue;
            }
            ++at;
            unsigned value = 0;
            int digits = 0;
            for (; digits < 3 && text[at] >= '0' && text[at] <= '7'; ++digits)
                value = value * 8 + static_cast<unsigned>(text[at++] - '0');
            if (digits == 0)
                value = static_cast<unsigned char>(text[at++]);
            bytes.push_back(static_cast<std::uint8_t>(value));
        }
        ++at;
    }
    bytes.push_back(0);
    return bytes;
}

// A u8g2 font as the library reads it: a 23-byte header, the glyphs below
// 256 (code, length, bit stream) up to a length of 0, a table of Unicode
// search starts (offset, code; a code above the sought one ends it), then
// the glyphs with two-byte codes up to code 0.
class U8g2Reader {
public:
    explicit U8g2Reader(std::vector<std::uint8_t> font)
        : m_font(std::move(font))
    {
    }

    unsigned Byte(std::size_t at) const { return m_font.at(at); }
    unsigned Word(std::size_t at) const { return Byte(at) << 8 | Byte(at + 1); }

    // Where the glyph's bits start, found as the library's search finds it.
    std::optional<std::size_t> Find(char32_t code) const
    {
        std::size_t at = 23;
        if (code <= 0xFF) {
            if (code >= 'a')
                at += Word(19);
            else if (code >= 'A')
                at += Word(17);
            for (; Byte(at + 1) != 0; at += Byte(at + 1)) {
                if (Byte(at) == code)
                    return at + 2;
            }
            return std::nullopt;
        }
        at += Word(21);
        std::size_t entry = at;
        unsigned last = 0;
        do {
            at += Word(entry);
            last = Word(entry + 2);
            entry += 4;
        } while (last < code);
        for (; Word(at) != 0; at += Byte(at + 2)) {
            if (Word(at) == code)
                return at + 3;
        }
        return std::nullopt;
    }

    struct Drawn {
        int width = 0, height = 0, x = 0, y = 0, advance = 0;
        DotGrid::CellSet cells;
        // The box's dots in the order the runs give them.
        std::vector<bool> dots;
    };
    // The glyph drawn with the pen at the window's left edge and the
    // baseline under row baseline: its fields, then runs of dark and lit
    // dots from the top left, a 1 bit repeating the pair before.
    Drawn Draw(std::size_t at, int baseline) const
    {
        std::size_t bit = at * 8;
        const auto take = [&](unsigned count) {
            unsigned value = 0;
            for (unsigned k = 0; k < count; ++k, ++bit)
                value |= (Byte(bit / 8) >> (bit % 8) & 1U) << k;
            return value;
        };
        const auto takeSigned
            = [&](unsigned count) { return static_cast<int>(take(count)) - static_cast<int>(1U << count >> 1); };
        Drawn drawn;
        drawn.width = static_cast<int>(take(Byte(4)));
        drawn.height = static_cast<int>(take(Byte(5)));
        drawn.x = takeSigned(Byte(6));
        drawn.y = takeSigned(Byte(7));
        drawn.advance = takeSigned(Byte(8));
        if (drawn.width == 0)
            return drawn;
        int x = 0;
        int y = 0;
        const auto run = [&](unsigned count, bool lit) {
            for (; count > 0 && y < drawn.height; --count) {
                drawn.dots.push_back(lit);
                if (lit) {
                    const int r = baseline - (drawn.height + drawn.y) + 1 + y;
                    drawn.cells.set(static_cast<std::size_t>(DotGrid::CellIndex(r, drawn.x + 1 + x) - 1));
                }
                if (++x == drawn.width) {
                    x = 0;
                    ++y;
                }
            }
        };
        while (y < drawn.height) {
            const unsigned dark = take(Byte(2));
            const unsigned lit = take(Byte(3));
            do {
                run(dark, false);
                run(lit, true);
            } while (take(1) != 0);
        }
        return drawn;
    }

private:
    std::vector<std::uint8_t> m_font;
};

// The numbers between the "{" after from and the "};" that closes it, the
// comment lines left out.
std::vector<long> NumbersIn(const std::string& text, const std::string& from)
{
    std::vector<long> numbers;
    const std::size_t start = text.find(from);
    if (start == std::string::npos)
        return numbers;
    std::size_t at = text.find('{', start) + 1;
    const std::size_t end = text.find("};", at);
    while (at < end) {
        if (text.compare(at, 2, "//") == 0) {
            at = text.find('\n', at);
        } else if (std::isdigit(static_cast<unsigned char>(text[at])) != 0 || text[at] == '-') {
            std::size_t used = 0;
            numbers.push_back(std::stol(text.substr(at, 24), &used, 0));
            at += used;
        } else {
            ++at;
        }
    }
    return numbers;
}

// Each "{.field = value, …}" of the array from on, as its fields; a value
// that is a name (unicode_list_0, NULL, a constant) kept as its text.
std::vector<std::map<std::string, std::string>> EntriesIn(const std::string& text, const std::string& from)
{
    std::vector<std::map<std::string, std::string>> entries;
    std::size_t at = text.find('{', text.find(from)) + 1;
    const std::size_t end = text.find("};", at);
    while ((at = text.find("{.", at)) < end) {
        const std::size_t close = text.find('}', at);
        std::map<std::string, std::string> fields;
        std::istringstream words(text.substr(at + 1, close - at - 1));
        for (std::string field; std::getline(words, field, ',');) {
            const std::size_t dot = field.find('.');
            const std::size_t equals = field.find('=');
            auto trimmed = [](std::string word) {
                word.erase(0, word.find_first_not_of(' '));
                word.erase(word.find_last_not_of(' ') + 1);
                return word;
            };
            fields[trimmed(field.substr(dot + 1, equals - dot - 1))] = trimmed(field.substr(equals + 1));
        }
        entries.push_back(fields);
        at = close;
    }
    return entries;
}

long Field(const std::string& text, const std::string& name)
{
    const std::size_t at = text.find("." + name + " = ");
    return at == std::string::npos ? -1 : std::stol(text.substr(at + name.size() + 4));
}

// An LVGL lv_font_fmt_txt font as LVGL reads it: the first code map whose
// range holds a code gives its glyph id (a range's ids run on from its
// first, a list's in the list's order), the glyph's description its box,
// and its bitmap its dots, row by row, the first in the top bit.
class LvglReader {
public:
    explicit LvglReader(const std::string& text)
        : m_bitmap(NumbersIn(text, "glyph_bitmap[]"))
        , m_glyphs(EntriesIn(text, "glyph_dsc[]"))
        , m_cmaps(EntriesIn(text, "cmaps[]"))
        , m_lineHeight(Field(text, "line_height"))
        , m_baseLine(Field(text, "base_line"))
        , m_text(text)
    {
    }

    long Id(char32_t code) const
    {
        for (const auto& cmap : m_cmaps) {
            const long offset = static_cast<long>(code) - std::stol(cmap.at("range_start"), nullptr, 0);
            if (offset < 0 || offset >= std::stol(cmap.at("range_length")))
                continue;
            const long first = std::stol(cmap.at("glyph_id_start"));
            if (cmap.at("type") == "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY")
                return first + offset;
            const std::vector<long> list = NumbersIn(m_text, cmap.at("unicode_list") + "[]");
            EXPECT_EQ(static_cast<long>(list.size()), std::stol(cmap.at("list_length")));
            EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
            const auto found = std::lower_bound(list.begin(), list.end(), offset);
            return found != list.end() && *found == offset ? first + (found - list.begin()) : 0;
        }
        return 0;
    }

    struct Drawn {
        long advance = 0;
        DotGrid::CellSet cells;
    };
    // The glyph drawn with the pen at the window's left edge and the line's
    // top above row 1.
    Drawn Draw(long id) const
    {
        const auto& glyph = m_glyphs.at(static_cast<std::size_t>(id));
        const auto number = [&glyph](const char* field) { return std::stol(glyph.at(field)); };
        const long width = number("box_w");
        const long height = number("box_h");
        const long top = m_lineHeight - m_baseLine - height - number("ofs_y");
        Drawn drawn{number("adv_w"), {}};
        auto bit = static_cast<std::size_t>(number("bitmap_index")) * 8;
        for (long y = 0; y < height; ++y) {
            for (long x = 0; x < width; ++x, ++bit) {
                if ((m_bitmap.at(bit / 8) >> (7 - bit % 8) & 1) != 0) {
                    const auto r = static_cast<int>(top + y + 1);
                    const auto c = static_cast<int>(number("ofs_x") + x + 1);
                    drawn.cells.set(static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1));
                }
            }
        }
        return drawn;
    }

    std::size_t Glyphs() const { return m_glyphs.size(); }

private:
    std::vector<long> m_bitmap;
    std::vector<std::map<std::string, std::string>> m_glyphs;
    std::vector<std::map<std::string, std::string>> m_cmaps;
    long m_lineHeight;
    long m_baseLine;
    std::string m_text;
};

} // namespace

// Every character of a font of every window, 8-bit codes and more than a
// hundred from 256 on (so that the Unicode table has entries to pass),
// found as u8g2 finds it and drawn where the block has its dots, fixed and
// proportional, on the tallest characters' bottom and on a baseline above.
TEST(LibraryFont, U8g2FindsAndDrawsEveryCharacterWhereItsDotsAre)
{
    const TestFont font = FontOfEveryWindow(41);
    for (const bool proportional : {false, true}) {
        for (const int baseline : {0, 9}) {
            SCOPED_TRACE(
                std::string(proportional ? "proportional" : "fixed") + ", baseline " + std::to_string(baseline));
            ExportOptions options;
            options.format = FindFormat("u8g2");
            options.proportional = proportional;
            options.baseline = baseline;
            const std::string text = Exported(font.output, options);
            const std::vector<std::uint8_t> bytes = CString(text);
            EXPECT_NE(text.find("const uint8_t font[" + std::to_string(bytes.size()) + "] U8G2_FONT_SECTION(\"font\")"),
                std::string::npos);
            const U8g2Reader reader(bytes);
            EXPECT_EQ(reader.Byte(0), font.drawn.size() % 256);
            for (const auto& [code, drawn] : font.drawn) {
                const auto& [window, cells] = drawn;
                const auto at = reader.Find(code);
                ASSERT_TRUE(at.has_value()) << CodeText(code);
                const U8g2Reader::Drawn glyph = reader.Draw(*at, baseline > 0 ? baseline : 12);
                ASSERT_EQ(glyph.cells, FromThePen(cells, window, proportional)) << CodeText(code);
                EXPECT_EQ(glyph.advance, (proportional ? InkWidth(cells, window) : window.Columns()) + 1)
                    << CodeText(code);
            }
            EXPECT_FALSE(reader.Find(0x20).has_value());
            EXPECT_FALSE(reader.Find(0x1000).has_value());
        }
    }
}

// The bits of a glyph's run-length stream at run counts of dark and lit
// bits, as u8g2's converter writes it: the dots parted into runs of dark
// dots, each followed by lit ones; a count too large for its field goes
// out in full fields (a dark field full with no lit dots, then the dark
// dots left before each full lit field); each pair takes its two fields,
// or one 1 bit where it is the pair before, every new one after the first
// a 0 bit before it, and a 0 bit ends the stream.
std::size_t StreamBits(const std::vector<bool>& dots, unsigned dark, unsigned lit)
{
    std::vector<std::pair<unsigned, unsigned>> counts;
    for (std::size_t at = 0; at < dots.size();) {
        std::pair<unsigned, unsigned> run{0, 0};
        for (; at < dots.size() && !dots[at]; ++at)
            ++run.first;
        for (; at < dots.size() && dots[at]; ++at)
            ++run.second;
        counts.push_back(run);
    }
    const unsigned fullDark = (1U << dark) - 1;
    const unsigned fullLit = (1U << lit) - 1;
    std::vector<std::pair<unsigned, unsigned>> pairs;
    for (auto [darkDots, litDots] : counts) {
        for (; darkDots >= fullDark; darkDots -= fullDark)
            pairs.emplace_back(fullDark, 0);
        for (; litDots >= fullLit; litDots -= fullLit, darkDots = 0)
            pairs.emplace_back(darkDots, fullLit);
        if (darkDots + litDots > 0)
            pairs.emplace_back(darkDots, litDots);
    }
    std::size_t bits = 1;
    for (std::size_t k = 0; k < pairs.size(); ++k)
        bits += k > 0 && pairs[k] == pairs[k - 1] ? 1 : dark + lit + (k > 0 ? 1 : 0);
    return bits;
}

// u8g2's converter tries every run width from 2 to 8 bits for dark dots
// and 2 to 6 for lit ones, and keeps the first that makes the font
// smallest; each glyph's length is its code and length bytes and its
// fields and stream, in whole bytes.
TEST(LibraryFont, U8g2TakesTheRunWidthsOfTheSmallestFont)
{
    // Large fonts of every window, and many small ones of stripes, runs
    // and scattered dots, where a bit more or less in one glyph's stream
    // decides between two widths; the last of them large enough to be
    // weighed in many parts, each on a thread of its own.
    std::vector<TestFont> fonts{FontOfEveryWindow(41), FontOfEveryWindow(2027)};
    std::mt19937 random(5);
    const BlockCodec codec({});
    for (int k = 0; k < 301; ++k) {
        TestFont& font = fonts.emplace_back();
        const int glyphs = k == 300 ? 6000 : 1 + static_cast<int>(random() % 4);
        for (int g = 0; g < glyphs; ++g) {
            const GridWindow window(3 + static_cast<int>(random() % 10), 3 + static_cast<int>(random() % 10));
            // The large font's last glyphs all lit, after glyphs of no dot,
            // which every width writes alike: the last part weighed alone
            // decides its widths.
            const bool large = k == 300;
            const bool allLit = large && g >= 5700;
            const unsigned period = 1 + random() % 6;
            const unsigned litEvery = 1 + random() % period;
            const bool striped = random() % 2 == 0;
            DotGrid::CellSet cells;
            for (int r = 1; r <= window.Rows(); ++r) {
                for (int c = 1; c <= window.Columns(); ++c) {
                    const auto place = static_cast<unsigned>((r - 1) * window.Columns() + c - 1);
                    cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)]
                        = large ? allLit : (striped ? place % period < litEvery : random() % period == 0);
                }
            }
            const char32_t code = (k == 300 ? 0x100 : 0x41) + static_cast<char32_t>(g);
            font.drawn[code] = {window, cells};
            for (const std::string& line : codec.Block(cells, window, CodeText(code)))
                font.output += line + "\n";
        }
    }
    for (std::size_t which = 0; which < fonts.size(); ++which) {
        const TestFont& font = fonts[which];
        ExportOptions options;
        options.format = FindFormat("u8g2");
        const U8g2Reader reader(CString(Exported(font.output, options)));
        const unsigned fieldBits = reader.Byte(4) + reader.Byte(5) + reader.Byte(6) + reader.Byte(7) + reader.Byte(8);
        std::map<std::pair<unsigned, unsigned>, std::size_t> sizes;
        for (const auto& [code, drawn] : font.drawn) {
            const auto at = reader.Find(code);
            ASSERT_TRUE(at.has_value()) << CodeText(code);
            const U8g2Reader::Drawn glyph = reader.Draw(*at, 12);
            const std::size_t codeBytes = code > 0xFF ? 3 : 2;
            for (unsigned dark = 2; dark <= 8; ++dark) {
                for (unsigned lit = 2; lit <= 6; ++lit)
                    sizes[{dark, lit}] += codeBytes + (fieldBits + StreamBits(glyph.dots, dark, lit) + 7) / 8;
            }
            EXPECT_EQ(reader.Byte(*at - 1),
                codeBytes + (fieldBits + StreamBits(glyph.dots, reader.Byte(2), reader.Byte(3)) + 7) / 8)
                << CodeText(code);
        }
        auto smallest = sizes.begin();
        for (auto each = sizes.begin(); each != sizes.end(); ++each) {
            if (each->second < smallest->second)
                smallest = each;
        }
        EXPECT_EQ(std::pair(reader.Byte(2), reader.Byte(3)), smallest->first) << "font " << which << font.output;
    }
}

// The letter A as u8g2 keeps it: its box, its place on the baseline, its
// advance, and the header's ascent of 'A' and the start of its glyph.
TEST(LibraryFont, U8g2KeepsTheLetterAOnTheBaseline)
{
    const std::string letterA
        = ";CHAR [A]\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\nRETLW B'01110'\nRETLW "
          "B'10001'\nRETLW B'10001'\nRETLW B'11111'\nRETLW B'10001'\nRETLW B'10001'\nRETLW B'10001'\n";
    ExportOptions options;
    options.format = FindFormat("u8g2");
    const U8g2Reader reader(CString(Exported(letterA, options)));
    EXPECT_EQ(reader.Byte(13), 7U);
    EXPECT_EQ(reader.Word(17), 0U);
    const auto at = reader.Find('A');
    ASSERT_TRUE(at.has_value());
    const U8g2Reader::Drawn glyph = reader.Draw(*at, 7);
    EXPECT_EQ(glyph.width, 5);
    EXPECT_EQ(glyph.height, 7);
    EXPECT_EQ(glyph.x, 0);
    EXPECT_EQ(glyph.y, 0);
    EXPECT_EQ(glyph.advance, 6);
    const char* rows[] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    for (int r = 1; r <= 7; ++r) {
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(Lit(glyph.cells, r, c), rows[r - 1][c - 1] == '#') << r << "," << c;
    }
}

// Every character of a font of every window found through LVGL's code
// maps (ranges where the codes run on, lists where they do not) and drawn
// where the block has its dots, fixed and proportional, on the tallest
// characters' bottom and on a baseline above; the advance in sixteenths.
TEST(LibraryFont, LvglFindsAndDrawsEveryCharacterWhereItsDotsAre)
{
    TestFont font = FontOfEveryWindow(43);
    // Codes that do not run on, among those that do.
    const BlockCodec codec({});
    for (const char32_t code : {0x2000U, 0x2003U, 0x2010U, 0x12000U}) {
        DotGrid::CellSet cells;
        cells.set(static_cast<std::size_t>(DotGrid::CellIndex(2, 3) - 1));
        font.drawn[code] = {{4, 5}, cells};
        for (const std::string& line : codec.Block(cells, {4, 5}, CodeText(code)))
            font.output += line + "\n";
    }
    for (const bool proportional : {false, true}) {
        for (const int baseline : {0, 9}) {
            SCOPED_TRACE(
                std::string(proportional ? "proportional" : "fixed") + ", baseline " + std::to_string(baseline));
            ExportOptions options;
            options.format = FindFormat("lvgl");
            options.proportional = proportional;
            options.baseline = baseline;
            const std::string text = Exported(font.output, options);
            EXPECT_NE(text.find("const lv_font_t font = {"), std::string::npos);
            EXPECT_NE(text.find("LV_FONT_FMT_TXT_CMAP_SPARSE_TINY"), std::string::npos);
            EXPECT_NE(text.find("LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY"), std::string::npos);
            const LvglReader reader(text);
            EXPECT_EQ(reader.Glyphs(), font.drawn.size() + 1);
            for (const auto& [code, drawn] : font.drawn) {
                const auto& [window, cells] = drawn;
                const long id = reader.Id(code);
                ASSERT_GT(id, 0) << CodeText(code);
                const LvglReader::Drawn glyph = reader.Draw(id);
                ASSERT_EQ(glyph.cells, FromThePen(cells, window, proportional)) << CodeText(code);
                EXPECT_EQ(glyph.advance, 16 * ((proportional ? InkWidth(cells, window) : window.Columns()) + 1))
                    << CodeText(code);
            }
            for (const char32_t absent : {0x20U, 0x2001U, 0x2011U, 0x10FFFFU})
                EXPECT_EQ(reader.Id(absent), 0) << CodeText(absent);
        }
    }
}

namespace {

// The export's text without its comment lines: the bytes a library reads.
std::string DataOf(const std::string& text)
{
    std::string data;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("//"))
            data += line + "\n";
    }
    return data;
}

} // namespace

// Each display library's font, as this program writes it, read back into
// characters and written again with what the reading gives (the name, the
// baseline, proportional or not) is the same font byte for byte, fixed and
// proportional, on the default baseline and above it; and nothing is told
// of it.
TEST(LibraryFont, EveryLibraryFontReadBackIsWrittenAgainByteForByte)
{
    const TestFont font = FontOfEveryWindow(47);
    // A MAX7219 module is 8 rows: its font has no taller character.
    const TestFont low = FontOfEveryWindow(47, 8);
    for (const char* id : {"gfx", "u8g2", "lvgl", "max7219"}) {
        for (const bool proportional : {false, true}) {
            for (const int baseline : {0, 6}) {
                SCOPED_TRACE(std::string(id) + (proportional ? ", proportional" : ", fixed") + ", baseline "
                    + std::to_string(baseline));
                ExportOptions options;
                options.format = FindFormat(id);
                options.layout = options.format->DefaultLayout();
                options.proportional = proportional;
                options.baseline = baseline;
                options.name = "mine";
                const std::string written = Exported(std::string(id) == "max7219" ? low.output : font.output, options);
                const auto read = options.format->ReadFont(written);
                ASSERT_TRUE(read.has_value());
                EXPECT_EQ(read->name, "mine");
                EXPECT_TRUE(read->problems.empty());
                ExportOptions again = options;
                again.baseline = read->baseline;
                again.proportional = read->proportional;
                // Compared whole, shown by its first differing line.
                const std::string data = DataOf(written);
                const std::string rewritten = DataOf(ExportText(read->characters, again));
                const auto apart = std::mismatch(data.begin(), data.end(), rewritten.begin(), rewritten.end());
                EXPECT_TRUE(apart.first == data.end() && apart.second == rewritten.end())
                    << std::string(apart.first, std::find(apart.first, data.end(), '\n')) << "\n  written again as\n"
                    << std::string(apart.second, std::find(apart.second, rewritten.end(), '\n'));
                EXPECT_TRUE(SourceDifferences(*options.format, *read).empty());
                // The font is found by its declarations among all formats.
                const auto found = FindLibraryFont(written);
                ASSERT_TRUE(found.has_value());
                EXPECT_EQ(found->format, options.format);
            }
        }
    }
}

// An empty glyph as wide as the widest character is a gap between the
// first and the last code; the first and the last themselves are the
// font's characters, since the range is written from their codes. The
// font read keeps them and is written again as it was.
TEST(LibraryFont, GfxEmptyGlyphsAtTheEndsOfTheRangeAreCharacters)
{
    const std::string gfx
        = "const uint8_t EndsBitmaps[] PROGMEM = {0xF8};\n"
          "const GFXglyph EndsGlyphs[] PROGMEM = {\n"
          "    {0, 0, 0, 6, 0, 1},\n"
          "    {0, 5, 1, 6, 0, -6},\n"
          "    {1, 0, 0, 6, 0, 1},\n"
          "    {1, 0, 0, 6, 0, 1},\n"
          "};\n"
          "const GFXfont Ends PROGMEM = {(uint8_t*)EndsBitmaps, (GFXglyph*)EndsGlyphs, 0x40, 0x43, 8};\n";
    ExportOptions options;
    options.format = FindFormat("gfx");
    options.name = "Ends";
    const auto codesOf = [&options](const std::string& text) {
        std::vector<char32_t> codes;
        if (const auto font = options.format->ReadFont(text)) {
            for (const ExportCharacter& character : font->characters)
                codes.push_back(character.code);
        }
        return codes;
    };
    const std::vector<char32_t> codes{U'@', U'A', U'C'};
    EXPECT_EQ(codesOf(gfx), codes);
    const auto read = options.format->ReadFont(gfx);
    ASSERT_TRUE(read.has_value());
    options.baseline = read->baseline;
    options.proportional = read->proportional;
    EXPECT_EQ(codesOf(ExportText(read->characters, options)), codes);
}

// Fonts written as the libraries' own tools write them, read right: an
// Adafruit GFX font as its converter lays it out (a glyph left of the pen,
// advances narrower than the grid's narrowest, a glyph past the grid), and
// a proportional MD_MAX72XX font of one-byte codes as its font builder
// writes it. What cannot come
// back byte for byte is said, glyph and field.
TEST(LibraryFont, FontsOfTheLibrariesOwnToolsReadRight)
{
    const std::string gfx = "const uint8_t TinyBitmaps[] PROGMEM = {\n"
                            "  0xFA, 0xB4, 0xFF, 0xFF, 0xFF, 0xFF };\n\n"
                            "const GFXglyph TinyGlyphs[] PROGMEM = {\n"
                            "  {     0,   0,   0,   3,    0,    1 },   // 0x20 ' '\n"
                            "  {     0,   1,   7,   3,    1,   -6 },   // 0x21 '!'\n"
                            "  {     1,   3,   2,   4,   -1,   -6 },   // 0x22 '\"'\n"
                            "  {     2,  16,   2,  17,    0,   -6 } }; // 0x23 '#'\n\n"
                            "const GFXfont Tiny PROGMEM = {\n"
                            "  (uint8_t  *)TinyBitmaps,\n"
                            "  (GFXglyph *)TinyGlyphs,\n"
                            "  0x20, 0x23, 8 };\n";
    const auto read = FindLibraryFont(gfx);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->format, FindFormat("gfx"));
    const LibraryFont& font = read->font;
    EXPECT_EQ(font.name, "Tiny");
    EXPECT_EQ(font.baseline, 7);
    ASSERT_EQ(font.characters.size(), 3U);
    // '!': one column, rows 1 to 5 and 7, one right of the pen.
    const ExportCharacter& bang = font.characters[1];
    EXPECT_EQ(bang.block.name, "!");
    EXPECT_EQ(bang.window, GridWindow(3, 8));
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(Lit(bang.cells, r, 2), r != 6) << r;
    // '"' one left of the pen: moved to it, 1 0 1 over 1 0 1.
    const ExportCharacter& quote = font.characters[2];
    EXPECT_TRUE(Lit(quote.cells, 1, 1) && !Lit(quote.cells, 1, 2) && Lit(quote.cells, 1, 3));
    std::vector<std::string> told;
    for (const Problem& problem : font.problems)
        told.push_back(ExportProblemText(problem, font.characters));
    for (const Problem& problem : SourceDifferences(*read->format, font))
        told.push_back(ExportProblemText(problem, font.characters));
    const std::vector<std::string> expected{"U+0023: 16 × 8 pontos, nagyobb a 12 × 12-es rácsnál, kimarad",
        "a betűkészlet: a last értéke a forrásban 35, újraírva 34",
        // The grid's narrowest character is 3 wide, its advance 4.
        "U+0020: az xAdvance értéke a forrásban 3, újraírva 4", "U+0021: az xAdvance értéke a forrásban 3, újraírva 4",
        "U+0022: az xOffset értéke a forrásban -1, újraírva 0"};
    EXPECT_EQ(told, expected);

    // A glyph past what GFXglyph's bytes hold is no GFX font.
    const std::string huge
        = "const uint8_t HBitmaps[] = {0};\nconst GFXglyph HGlyphs[] = {{0, 8000, 8000, 6, 0, -6}};\n"
          "const GFXfont H = {(uint8_t*)HBitmaps, (GFXglyph*)HGlyphs, 0x41, 0x41, 8};\n";
    EXPECT_FALSE(FindFormat("gfx")->ReadFont(huge).has_value());

    const std::string matrix = "MD_MAX72XX::fontType_t myFont[] PROGMEM = \n{\n"
                               "\t'F', 1, 'A', 'C', 8,\n"
                               "\t5, 0x7e, 0x11, 0x11, 0x11, 0x7e,\t// 65 - 'A'\n"
                               "\t0,\t// 66 - 'B'\n"
                               "\t1, 0x5f,\t// 67 - 'C'\n"
                               "};\n";
    const auto led = FindLibraryFont(matrix);
    ASSERT_TRUE(led.has_value());
    EXPECT_EQ(led->format, FindFormat("max7219"));
    EXPECT_EQ(led->font.name, "myFont");
    ASSERT_EQ(led->font.characters.size(), 2U);
    const ExportCharacter& a = led->font.characters[0];
    EXPECT_EQ(a.code, U'A');
    EXPECT_EQ(a.window, GridWindow(5, 8));
    // Columns from the left, the top dot in bit 0: 0x7E is rows 2 to 7.
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(Lit(a.cells, r, 1), r >= 2 && r <= 7) << r;
    EXPECT_TRUE(Lit(a.cells, 1, 2) && Lit(a.cells, 5, 2) && !Lit(a.cells, 2, 2));
    EXPECT_EQ(led->font.characters[1].code, U'C');
    EXPECT_TRUE(led->font.proportional);
    // A table that is no font, however large, and a function are passed
    // over before the font is found; a header may stand after casts, and a
    // group's first numbers 'F', 1 make no font when the rest is none.
    std::string before = "static const uint8_t other[] = {0x00";
    for (int k = 0; k < 20000; ++k)
        before += ", 0x" + std::to_string(k % 90 + 10);
    before += "};\nvoid Show(void) { draw(x, y); }\nconst uint8_t pairs[][2] = {{'F', 1}, {3, 4}};\n";
    std::string cast = matrix;
    cast.replace(cast.find("'F', 1"), 6, "(uint8_t)'F', (uint8_t)1");
    for (const std::string& text : {before + matrix, before + cast}) {
        const auto found = FindLibraryFont(text);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->format, FindFormat("max7219"));
        EXPECT_EQ(found->font.name, "myFont");
        EXPECT_EQ(found->font.characters.size(), 2U);
    }
    EXPECT_FALSE(FindLibraryFont(before).has_value());
    // Written again, the header is version 2's, of two-byte codes.
    const std::vector<Problem> differences = SourceDifferences(*led->format, led->font);
    ASSERT_EQ(differences.size(), 1U);
    EXPECT_EQ(ExportProblemText(differences.front(), led->font.characters),
        "a betűkészlet: a header[1] értéke a forrásban 1, újraírva 2");
}

// A font large enough to be written in many parts on any machine, each on
// a thread of its own: every library still finds each character at its
// own place and draws its own dots, MAX7219's font holds each code's
// columns in turn, and the C table holds its rows in order. A gap now and then leaves codes without a character between
// parts.
TEST(LibraryFont, ALargeFontHasEveryCharacterInItsPlace)
{
    constexpr int Characters = 40000;
    constexpr GridWindow Window{5, 7};
    std::mt19937 random(53);
    const BlockCodec codec({});
    std::string output;
    std::map<char32_t, DotGrid::CellSet> drawn;
    char32_t code = 0x21;
    for (int k = 0; k < Characters; ++k, ++code) {
        if (random() % 500 == 0)
            code += 1 + random() % 300;
        DotGrid::CellSet cells;
        for (int r = 1; r <= Window.Rows(); ++r) {
            for (int c = 1; c <= Window.Columns(); ++c)
                cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)] = random() % 2 == 0;
        }
        drawn[code] = cells;
        for (const std::string& line : codec.Block(cells, Window, CodeText(code)))
            output += line + "\n";
    }
    const auto exported = [&output](const char* id) {
        ExportOptions options;
        options.format = FindFormat(id);
        options.layout = options.format->DefaultLayout();
        return Exported(output, options);
    };
    {
        SCOPED_TRACE("gfx");
        // Adafruit's drawChar: the glyph of code - first, its bits from its
        // offset on, the first in the top bit, row after row of its box,
        // from xOffset right of the pen and yOffset below the baseline.
        const std::string text = exported("gfx");
        const std::vector<long> bitmaps = NumbersIn(text, "fontBitmaps[]");
        const std::vector<long> glyphs = NumbersIn(text, "fontGlyphs[]");
        // The GFXfont ends in first, last and yAdvance.
        const std::vector<long> font = NumbersIn(text, "const GFXfont font");
        ASSERT_GE(font.size(), 3U);
        const long first = font[font.size() - 3];
        ASSERT_EQ(glyphs.size(), static_cast<std::size_t>(font[font.size() - 2] - first + 1) * 6);
        for (const auto& [at, cells] : drawn) {
            const auto entry = static_cast<std::size_t>(static_cast<long>(at) - first) * 6;
            const long offset = glyphs[entry];
            const long width = glyphs[entry + 1];
            const long height = glyphs[entry + 2];
            DotGrid::CellSet seen;
            for (long bit = 0; bit < width * height; ++bit) {
                const auto byte = static_cast<std::size_t>(offset + bit / 8);
                ASSERT_LT(byte, bitmaps.size()) << CodeText(at);
                if ((bitmaps[byte] >> (7 - bit % 8) & 1) != 0)
                    seen.set(static_cast<std::size_t>(
                        DotGrid::CellIndex(static_cast<int>(Window.Rows() + glyphs[entry + 5] + bit / width),
                            static_cast<int>(glyphs[entry + 4] + 1 + bit % width))
                        - 1));
            }
            ASSERT_EQ(seen, cells) << CodeText(at);
        }
    }
    {
        SCOPED_TRACE("lvgl");
        const LvglReader reader(exported("lvgl"));
        for (const auto& [at, cells] : drawn) {
            const long id = reader.Id(at);
            ASSERT_GT(id, 0) << CodeText(at);
            ASSERT_EQ(reader.Draw(id).cells, cells) << CodeText(at);
        }
    }
    {
        SCOPED_TRACE("u8g2");
        const U8g2Reader reader(CString(exported("u8g2")));
        for (const auto& [at, cells] : drawn) {
            const auto place = reader.Find(at);
            ASSERT_TRUE(place.has_value()) << CodeText(at);
            ASSERT_EQ(reader.Draw(*place, Window.Rows()).cells, cells) << CodeText(at);
        }
    }
    {
        SCOPED_TRACE("max7219");
        // MD_MAX72XX's font: 'F', 2, the first and last code in two bytes
        // each and the height; then for each code its width and as many
        // columns, the top dot in bit 0; a code without a character is 0
        // wide.
        const std::vector<long> bytes = NumbersIn(exported("max7219"), "font[]");
        ASSERT_GE(bytes.size(), 6U);
        const long first = bytes[1] << 8 | bytes[2];
        const long last = bytes[3] << 8 | bytes[4];
        EXPECT_EQ(first, static_cast<long>(drawn.begin()->first));
        EXPECT_EQ(last, static_cast<long>(drawn.rbegin()->first));
        std::size_t at = 6;
        for (long each = first; each <= last; ++each) {
            ASSERT_LT(at, bytes.size());
            const long width = bytes[at++];
            const auto found = drawn.find(static_cast<char32_t>(each));
            if (found == drawn.end()) {
                ASSERT_EQ(width, 0) << CodeText(static_cast<char32_t>(each));
                continue;
            }
            DotGrid::CellSet seen;
            for (long c = 1; c <= width; ++c, ++at) {
                for (int r = 1; r <= Window.Rows(); ++r) {
                    if ((bytes[at] >> (r - 1) & 1) != 0)
                        seen.set(static_cast<std::size_t>(DotGrid::CellIndex(r, static_cast<int>(c)) - 1));
                }
            }
            ASSERT_EQ(seen, found->second) << CodeText(found->first);
        }
        EXPECT_EQ(at, bytes.size());
    }
    {
        SCOPED_TRACE("c");
        // A row a byte, the leftmost dot in the top bit of the row's five.
        const std::vector<long> items = NumbersIn(exported("c"), "font[]");
        ASSERT_EQ(items.size(), drawn.size() * static_cast<std::size_t>(Window.Rows()));
        std::size_t next = 0;
        for (const auto& [at, cells] : drawn) {
            DotGrid::CellSet seen;
            for (int r = 1; r <= Window.Rows(); ++r, ++next) {
                for (int c = 1; c <= Window.Columns(); ++c) {
                    if ((items[next] >> (Window.Columns() - c) & 1) != 0)
                        seen.set(static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1));
                }
            }
            ASSERT_EQ(seen, cells) << CodeText(at);
        }
    }
}
