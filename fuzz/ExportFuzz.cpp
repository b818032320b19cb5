// Fuzzes exporting arbitrary outputs in every format of the registry and
// every layout. Nothing crashes or reads past its input, and no item written
// disagrees with the record read: each character's items read back, by a
// reading of this target's own, to the record's dots inside the character's
// window, every format reads its numbers back to those dots, and the C
// array holds exactly those items, character by character. Every display
// of the preview registry shows a text from each export it is built with,
// reading nothing past it. Read in pieces and written in pieces, as the
// converter reads and writes, the characters and every export are the same.
//
// Input layout:
//   byte    the layout: bit 0 column pages, bit 1 lsb first, bits 2-3 the
//           wide rows (high, low, word), bits 4-5 the radix (2, 10, 16)
//   byte    the first code for names that are none
//   rest    the output's text

#include "FuzzSupport.h"

#include "formats/FontExport.h"
#include "preview/PreviewTarget.h"
#include "text/MemoryOutputLines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using glyph::ExportLayout;

glyph::DotGrid::CellSet ReadItems(
    const std::vector<glyph::ExportItem>& items, glyph::GridWindow window, const ExportLayout& layout)
{
    glyph::DotGrid::CellSet cells;
    const auto set
        = [&cells](int r, int c) { cells.set(static_cast<std::size_t>(glyph::DotGrid::CellIndex(r, c) - 1)); };
    std::size_t next = 0;
    const auto item = [&]() -> unsigned {
        FUZZ_CHECK(next < items.size(), "fewer items than the window needs");
        return items[next++].value;
    };
    const int width = window.Columns();
    if (layout.order == ExportLayout::Order::ColumnPages) {
        for (int top = 1; top <= window.Rows(); top += 8) {
            for (int c = 1; c <= width; ++c) {
                const unsigned value = item();
                for (int k = 0; k < 8; ++k) {
                    if ((value >> (layout.lsbFirst ? k : 7 - k) & 1) != 0) {
                        FUZZ_CHECK(top + k <= window.Rows(), "a dot below the window");
                        set(top + k, c);
                    }
                }
            }
        }
    } else {
        for (int r = 1; r <= window.Rows(); ++r) {
            unsigned row = item();
            if (width > 8 && layout.wideRows != ExportLayout::WideRows::Word) {
                const unsigned second = item();
                row = layout.wideRows == ExportLayout::WideRows::HighByteFirst ? row << 8 | second : second << 8 | row;
            }
            FUZZ_CHECK(row >> width == 0, "a row wider than the window");
            for (int c = 1; c <= width; ++c) {
                if ((row >> (layout.lsbFirst ? c - 1 : width - c) & 1) != 0)
                    set(r, c);
            }
        }
    }
    FUZZ_CHECK(next == items.size(), "more items than the window needs");
    return cells;
}

glyph::DotGrid::CellSet Inside(const glyph::DotGrid::CellSet& cells, glyph::GridWindow window)
{
    glyph::DotGrid::CellSet inside;
    for (int r = 1; r <= window.Rows(); ++r) {
        for (int c = 1; c <= window.Columns(); ++c) {
            const auto at = static_cast<std::size_t>(glyph::DotGrid::CellIndex(r, c) - 1);
            inside[at] = cells[at];
        }
    }
    return inside;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    const std::uint8_t shape = input.Byte();
    glyph::ExportOptions options;
    options.layout.order = (shape & 1) != 0 ? ExportLayout::Order::ColumnPages : ExportLayout::Order::Rows;
    options.layout.lsbFirst = (shape & 2) != 0;
    options.layout.wideRows = static_cast<ExportLayout::WideRows>((shape >> 2 & 3) % 3);
    constexpr int radixes[] = {2, 10, 16, 16};
    options.layout.radix = radixes[shape >> 4 & 3];
    options.firstCode = input.Byte();
    const std::string_view text = input.Rest();
    const glyph::MemoryOutputLines output{std::string(text)};
    const std::vector<glyph::ExportCharacter> characters = glyph::ExportCharacters(output, options);

    // Read in pieces, as the converter reads its input, the characters are
    // the ones the index finds.
    const std::size_t pieceSize = text.size() % 13 + 1;
    const std::vector<glyph::ExportCharacter> streamed = glyph::ExportCharacters(
        [&](const glyph::TextPieces& take) {
            for (std::size_t at = 0; at < text.size(); at += pieceSize)
                take.piece(text.substr(at, pieceSize));
        },
        options);
    FUZZ_CHECK(std::equal(characters.begin(), characters.end(), streamed.begin(), streamed.end(),
                   [](const glyph::ExportCharacter& a, const glyph::ExportCharacter& b) {
                       return a.block == b.block && a.code == b.code && a.cells == b.cells && a.window == b.window;
                   }),
        "the characters read in pieces differ from the index's");

    for (const glyph::ExportCharacter& character : characters) {
        const std::vector<glyph::ExportItem> items
            = glyph::LayoutItems(character.cells, character.window, options.layout);
        FUZZ_CHECK(static_cast<int>(items.size()) == glyph::ItemsPerCharacter(character.window, options.layout),
            "the item count differs from what the layout says");
        FUZZ_CHECK(
            ReadItems(items, character.window, options.layout) == Inside(character.block.cells, character.window),
            "the items of the character at line " + std::to_string(character.block.recordLine)
                + " disagree with its record");
    }

    for (const glyph::PreviewTarget* target : glyph::PreviewTargets()) {
        const glyph::ExportOptions built = target->Export(options);
        const std::vector<glyph::ExportCharacter> shown = glyph::ExportCharacters(output, built);
        // The smallest and the largest of a display's sizes.
        const std::vector<int> sizes = target->Sizes();
        for (const int size :
            {*std::min_element(sizes.begin(), sizes.end()), *std::max_element(sizes.begin(), sizes.end())}) {
            // What a driver reads past a table is for the sanitizers to
            // tell; the frame itself is checked by the tests.
            static_cast<void>(glyph::PreviewOfCharacters(*target, shown, options, {U"AB z\n\u00C1\u0150 0~", size}));
        }
    }

    for (const glyph::ExportFormat* format : glyph::ExportFormats()) {
        options.format = format;
        const std::string exported = glyph::ExportText(characters, options);
        // Handed on in pieces as it is made, the export is the same.
        std::string drained;
        glyph::TextSink sink([&drained](std::string_view piece) { drained += piece; }, pieceSize);
        glyph::WriteExport(sink, streamed, options);
        FUZZ_CHECK(drained == exported, std::string(format->Id()) + " writes otherwise in pieces");
        glyph::ExportProblemTexts(characters, options);
        // What each format's numbers give back is the character's dots, as
        // far as a format of one window holds them.
        for (const glyph::ExportCharacter& character : characters) {
            const auto fixed = format->FixedWindow();
            const glyph::GridWindow kept = fixed
                ? glyph::GridWindow(std::min(fixed->Columns(), character.window.Columns()),
                    std::min(fixed->Rows(), character.window.Rows()))
                : character.window;
            FUZZ_CHECK(format->ReadBack(character, options) == Inside(character.cells, kept),
                std::string(format->Id()) + " reads the character at line " + std::to_string(character.block.recordLine)
                    + " back otherwise");
        }
        if (format != glyph::FindFormat("c") || options.layout.radix != 16)
            continue;
        // Each character's items are the one line after its record comment
        // that holds numbers; a character without items has none.
        std::istringstream lines(exported);
        std::string line;
        std::size_t next = 0;
        bool afterRecord = false;
        while (std::getline(lines, line)) {
            if (line.starts_with("//EC:")) {
                afterRecord = true;
                continue;
            }
            if (!afterRecord || line.starts_with("//"))
                continue;
            afterRecord = false;
            if (!line.starts_with("    0x"))
                continue;
            while (next < characters.size()
                && glyph::LayoutItems(characters[next].cells, characters[next].window, options.layout).empty())
                ++next;
            FUZZ_CHECK(next < characters.size(), "more item lines than characters");
            std::vector<unsigned> written;
            std::istringstream numbers(line);
            std::string number;
            while (numbers >> number)
                written.push_back(static_cast<unsigned>(std::stoul(number, nullptr, 16)));
            std::vector<unsigned> expected;
            for (const glyph::ExportItem item :
                glyph::LayoutItems(characters[next].cells, characters[next].window, options.layout))
                expected.push_back(item.value);
            FUZZ_CHECK(written == expected, "the C array's line " + line + " is not its character's items");
            ++next;
        }
    }
    return 0;
}
