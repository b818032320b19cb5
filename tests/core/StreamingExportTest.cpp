#include "block/BlockStream.h"
#include "block/FontIndex.h"
#include "formats/FontExport.h"
#include "text/MemoryOutputLines.h"
#include "text/TextSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

using namespace glyph;

namespace {

// An output as hands and programs leave it: blocks whole and broken, the
// longest among them, headers without records, records without headers or
// data lines, data lines of every width, stray text, and every kind of line
// break, mixed.
std::string RandomOutput(std::mt19937& random, const OutputSettings& settings)
{
    const std::string marker = RecordMarker(settings);
    const auto below = [&random](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    const auto bits = [&](int width) {
        std::string made;
        for (int k = 0; k < width; ++k)
            made += below(2) == 0 ? '0' : '1';
        return made;
    };
    const auto code = [&](int length) {
        std::string made;
        for (int k = 0; k < length; ++k)
            made += static_cast<char>('A' + below(below(8) == 0 ? 40 : 16));
        return made;
    };
    static const std::string names[] = {"A", "b", "0x41", "U+0150", "ő", "", "space", "0x7F", "%", "]"};
    static const std::string breaks[] = {"\n", "\r\n", "\r", "\n\r"};
    std::string text;
    const int lines = below(120);
    for (int line = 0; line < lines; ++line) {
        switch (below(10)) {
        case 0:
        case 1:
            text += settings.commentSign + "CHAR [" + names[below(std::size(names))] + "]";
            break;
        case 2:
        case 3:
            text += (below(6) == 0 ? "x " : "") + marker + code(below(6) == 0 ? below(40) : 36);
            break;
        case 4:
        case 5:
        case 6: {
            const int width = below(5) == 0 ? below(14) : 5 + below(4);
            text += settings.dataLineStart + bits(width) + (below(12) == 0 ? "2" : "") + settings.dataLineEnd;
            break;
        }
        case 7:
            // An empty line, or a record with all twelve data lines, the
            // longest block there is.
            if (below(2) == 0) {
                const int width = 5 + below(8);
                text += marker + code(36);
                for (int row = 0; row < 12; ++row)
                    text += breaks[below(std::size(breaks))] + settings.dataLineStart + bits(width)
                        + settings.dataLineEnd;
            }
            break;
        case 8:
            text += marker;
            break;
        default:
            text += settings.commentSign + " megjegyzés " + bits(3);
            break;
        }
        if (line + 1 < lines || below(2) == 0)
            text += breaks[below(std::size(breaks))];
    }
    return text;
}

// The characters as the index of the editor finds them, the reading the
// converter did before it read in one pass.
std::vector<FontCharacter> IndexedCharacters(const std::string& text, const OutputSettings& settings)
{
    const MemoryOutputLines lines(text);
    FontIndex index;
    index.Rebuild(lines, settings);
    return index.Characters();
}

// The text handed on in pieces of random sizes, some of a byte, so that
// every line and every break is cut somewhere in one round or another.
// Where room is given, now and then a piece is read into it as the
// converter reads a file, room is asked for and left unused, or more room
// is asked for than the piece fills.
void InPieces(std::mt19937& random, std::string_view text, const std::function<void(std::string_view)>& take,
    const std::function<std::span<char>(std::size_t)>& room = {})
{
    const int most = std::uniform_int_distribution<int>(1, 3)(random) == 1 ? 1 : 64;
    const auto below = [&random](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    for (std::size_t at = 0; at < text.size();) {
        const auto size
            = std::min(text.size() - at, static_cast<std::size_t>(std::uniform_int_distribution<int>(1, most)(random)));
        if (room && below(3) == 0) {
            const std::span<char> into = room(size + static_cast<std::size_t>(below(2) * below(100)));
            if (below(4) == 0)
                continue;
            std::copy_n(text.data() + at, size, into.data());
            take(std::string_view(into.data(), size));
        } else {
            take(text.substr(at, size));
        }
        at += size;
    }
}

// What a sink that drains in pieces of pieceSize hands on, put together.
std::string Drained(const std::vector<ExportCharacter>& characters, const ExportOptions& options, std::size_t pieceSize)
{
    std::string drained;
    TextSink sink([&drained](std::string_view piece) { drained += piece; }, pieceSize);
    WriteExport(sink, characters, options);
    return drained;
}

TEST(StreamingExport, ReadsTheCharactersTheIndexFinds)
{
    OutputSettings other;
    other.commentSign = "//";
    other.dataLineStart = "0b";
    other.dataLineEnd = ",";
    for (const OutputSettings& settings : {OutputSettings{}, other}) {
        std::mt19937 random(20270103);
        for (int round = 0; round < 400; ++round) {
            const std::string text = RandomOutput(random, settings);
            // Cut into ranges of any size, each read as a whole text is.
            const auto below = [&random](int bound) {
                return static_cast<std::size_t>(std::uniform_int_distribution<int>(0, bound - 1)(random));
            };
            const BlockStream::Cut cut{1 + below(5), below(3) * 8, below(3) * 300};
            std::vector<FontCharacter> read;
            BlockStream blocks(
                settings, [&read](FontCharacter&& character) { read.push_back(character); }, cut);
            InPieces(
                random, text, [&blocks](std::string_view piece) { blocks.Add(piece); },
                [&blocks](std::size_t most) { return blocks.Room(most); });
            blocks.End();
            ASSERT_EQ(read, IndexedCharacters(text, settings)) << "round " << round << ": " << text;
        }
    }
}

// A whole text handed on at once, as a table's text is, is read a part at
// a time: every part, and the blocks cut between two, must still be read.
TEST(StreamingExport, ReadsAWholeTextHandedOnAtOnce)
{
    std::mt19937 random(2027);
    std::string text;
    while (text.size() < std::size_t{900} << 10)
        text += RandomOutput(random, OutputSettings{}) + "\n";
    const std::vector<FontCharacter> indexed = IndexedCharacters(text, OutputSettings{});
    // As this machine cuts it, and in ranges of a fixed size.
    constexpr std::size_t Range = std::size_t{64} << 10;
    for (const BlockStream::Cut cut : {BlockStream::MachineCut(), BlockStream::Cut{6, Range, 6 * Range}}) {
        std::vector<FontCharacter> read;
        BlockStream blocks(
            OutputSettings{}, [&read](FontCharacter&& character) { read.push_back(character); }, cut);
        blocks.Add(text);
        blocks.End();
        EXPECT_EQ(read, indexed) << cut.ranges << " ranges";
    }
}

TEST(StreamingExport, WritesWhatTheWholeExportWrites)
{
    std::mt19937 random(31);
    int written = 0;
    for (int round = 0; round < 60; ++round) {
        const std::string text = RandomOutput(random, OutputSettings{});
        for (const ExportFormat* format : ExportFormats()) {
            ExportOptions options;
            options.format = format;
            options.layout = format->DefaultLayout();
            options.byCode = round % 3 == 0;
            options.proportional = round % 4 == 1;
            options.codePage = round % 5 == 2 ? CodePage::Latin2 : CodePage::Unicode;
            const std::vector<ExportCharacter> indexed = ExportCharacters(MemoryOutputLines(text), options);
            const std::string whole = ExportText(indexed, options);
            const std::vector<ExportCharacter> streamed = ExportCharacters(
                [&](const TextPieces& take) {
                    // Told too little, as of a file that grows while it
                    // is read.
                    take.sized(text.size() / 2);
                    InPieces(random, text, take.piece, take.room);
                },
                options, BlockStream::Cut{2 + static_cast<std::size_t>(round % 3), 0, 0});
            // The characters read in ranges are numbered and placed as those
            // read whole, unnamed ones too.
            ASSERT_EQ(streamed.size(), indexed.size());
            for (std::size_t k = 0; k < streamed.size(); ++k) {
                ASSERT_EQ(streamed[k].block, indexed[k].block) << k << ", round " << round << ": " << text;
                ASSERT_EQ(streamed[k].character, indexed[k].character) << k << ", round " << round << ": " << text;
            }
            // Pieces far smaller than a line, and the size the converter
            // writes in.
            for (const std::size_t pieceSize : {std::size_t{7}, std::size_t{1} << 20})
                ASSERT_EQ(Drained(streamed, options, pieceSize), whole)
                    << format->Id() << ", round " << round << ": " << text;
            written += indexed.empty() ? 0 : 1;
        }
    }
    // The rounds are worth their time only where the outputs held a font.
    EXPECT_GT(written, 100);
}

} // namespace
