#include "block/BlockCodec.h"
#include "formats/FormatRegistry.h"
#include "preview/PreviewTarget.h"
#include "text/MemoryOutputLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <string>

using namespace glyph;

namespace glyph {

// A failure shows the memory as rows of dots, as far as anything is lit.
void PrintTo(const DisplayFrame& frame, std::ostream* out)
{
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.Lit(x, y)) {
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    *out << frame.width << " × " << frame.height << "\n";
    for (int y = 0; y < bottom; ++y) {
        for (int x = 0; x < right; ++x)
            *out << (frame.Lit(x, y) ? '#' : '.');
        *out << "\n";
    }
}

} // namespace glyph

namespace {

// A seeded random 5 × 7 font of the capitals and a few more letters, each
// with its top left dot lit so that every one starts at the same top row
// and left column.
struct RandomFont {
    std::map<char32_t, DotGrid::CellSet> cells;
    MemoryOutputLines output;
};

bool Lit(const DotGrid::CellSet& cells, int r, int c)
{
    return cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)];
}

RandomFont MakeFont(unsigned seed)
{
    RandomFont font;
    std::mt19937 random(seed);
    std::string text;
    const BlockCodec codec(OutputSettings{});
    for (char32_t letter = U'A'; letter <= U'Z'; ++letter) {
        DotGrid::CellSet cells;
        for (int r = 1; r <= 7; ++r) {
            for (int c = 1; c <= 5; ++c)
                cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)] = (random() & 1) != 0;
        }
        cells.set(static_cast<std::size_t>(DotGrid::CellIndex(1, 1) - 1));
        font.cells[letter] = cells;
        for (const std::string& line : codec.Block(cells, {5, 7}, std::string(1, static_cast<char>(letter))))
            text += line + "\n";
    }
    font.output.SetText(text);
    return font;
}

// The memory the display holds after the text, from the records: each
// letter's columns one after another with a blank one between, at the
// display's rows from top; a letter the font lacks leaves its place.
using Placement = std::map<std::pair<int, int>, bool>;

DisplayFrame Expected(const RandomFont& font, const std::u32string& text, int width, int height, int perLine,
    int advance, bool mirrored = false, bool flipped = false)
{
    DisplayFrame frame(width, height);
    int at = 0;
    for (const char32_t letter : text) {
        const int left = at % perLine * advance;
        const int top = at / perLine * 8;
        ++at;
        const auto found = font.cells.find(letter);
        if (found == font.cells.end())
            continue;
        for (int r = 1; r <= 7; ++r) {
            for (int c = 1; c <= 5; ++c) {
                if (Lit(found->second, r, c))
                    frame.Light(left + (mirrored ? 5 - c : c - 1), top + (flipped ? 8 - r : r - 1));
            }
        }
    }
    return frame;
}

PreviewFrame Preview(const std::string& id, const RandomFont& font, const std::u32string& text, int size, bool lsbFirst)
{
    const PreviewTarget* target = FindPreviewTarget(id);
    EXPECT_NE(target, nullptr) << id;
    ExportOptions chosen;
    chosen.layout = target->DriverLayout();
    chosen.layout.lsbFirst = lsbFirst;
    return PreviewOf(*target, font.output, chosen, {text, size});
}

const std::u32string Sample = U"HELLO WORLD ÁRVÍZ";

} // namespace

// Each display's memory, filled by its driver from the exported numbers,
// is what the records give; a character the font lacks is named and left
// blank.
TEST(DisplayPreview, TheMemoryIsWhatTheRecordsGive)
{
    for (const unsigned seed : {1U, 2U, 3U}) {
        const RandomFont font = MakeFont(seed);

        // 21 letters of 6 columns to a 128-column line, a page each.
        const PreviewFrame oled = Preview("ssd1306", font, Sample, 64, true);
        EXPECT_EQ(oled.memory, Expected(font, Sample, 128, 64, 21, 6)) << seed;
        EXPECT_EQ(oled.missing, (std::vector<char32_t>{U'Á', U'Í'}));

        // The LED strip holds only the letters the font has.
        std::u32string drawn;
        for (const char32_t letter : Sample) {
            if (font.cells.contains(letter))
                drawn += letter;
        }
        const int drawnLength = static_cast<int>(drawn.size());
        const PreviewFrame leds = Preview("max7219", font, Sample, 4, true);
        EXPECT_EQ(leds.memory, Expected(font, drawn, drawnLength * 6, 8, drawnLength, 6)) << seed;
        EXPECT_EQ(leds.shownColumns, 32);

        // The sign's table by code starts at A: the space below it, as
        // the letters past Z, is outside it and takes no place.
        const PreviewFrame sign = Preview("sign", font, Sample, 48, false);
        EXPECT_EQ(sign.memory, Expected(font, drawn, drawnLength * 6, 7, drawnLength, 6)) << seed;

        // The TFT draws each glyph at its advance on one baseline; the
        // library passes over a code outside the font.
        const PreviewFrame tft = Preview("gfx", font, Sample, 240, false);
        EXPECT_EQ(tft.memory, Expected(font, drawn, 320, 240, drawnLength, 6)) << seed;
    }
}

// Only the first eight characters are in an HD44780's CGRAM: the others
// leave their cells blank and are named.
TEST(DisplayPreview, TheCharacterLcdShowsItsEightCharacters)
{
    const RandomFont font = MakeFont(4);
    // A to H are loaded; I, J and K are not.
    const std::u32string text = U"AHCIJK";
    const PreviewFrame lcd = Preview("hd44780", font, text, 2, false);
    const std::u32string shown = U"AHC   ";
    EXPECT_EQ(lcd.memory, Expected(font, shown, 80, 16, 16, 5));
    EXPECT_EQ(lcd.missing, (std::vector<char32_t>{U'I', U'J', U'K'}));
    const PreviewFrame big = Preview("hd44780", font, text, 4, false);
    EXPECT_EQ(big.memory.width, 100);
    EXPECT_EQ(big.memory.height, 32);
}

// The picture comes from the numbers: the bit order flipped in the options
// turns each page upside down on the OLED and mirrors each letter on the
// sign, as the hardware would show it.
TEST(DisplayPreview, AFlippedBitOrderShowsFlipped)
{
    const RandomFont font = MakeFont(5);
    const std::u32string text = U"ABC";
    struct Case {
        std::string target;
        bool lsbFirst;
        DisplayFrame expected;
    };
    const Case cases[] = {
        {"ssd1306", false, Expected(font, text, 128, 32, 21, 6, false, true)},
        {"sign", true, Expected(font, text, 18, 7, 3, 6, true, false)},
    };
    for (const Case& one : cases) {
        const PreviewFrame flipped = Preview(one.target, font, text, 32, one.lsbFirst);
        EXPECT_EQ(flipped.memory, one.expected) << one.target;
    }
}
