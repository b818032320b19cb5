#include "formats/FormatRegistry.h"
#include "formats/FormatWriting.h"
#include "preview/PreviewTarget.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace glyph {
namespace {

constexpr int Columns = 128;
constexpr int PageRows = 8;

// A 128-column OLED of 8-row pages (SSD1306, SH1106): a column byte of a
// page lights its column's eight dots, bit 0 at the top. The driver copies
// each character's bytes from the C table, indexed by code as its header
// says, page by page, a blank column after each; a line too long goes on
// below.
class Ssd1306 final : public PreviewTarget {
public:
    std::string_view Id() const override { return "ssd1306"; }
    std::string_view Label() const override { return "SSD1306/SH1106 OLED, 128 oszlop, 8 soros lapok"; }
    std::vector<int> Sizes() const override { return {64, 32}; }

    ExportLayout DriverLayout() const override
    {
        ExportLayout layout = FindFormat("c")->DefaultLayout();
        layout.order = ExportLayout::Order::ColumnPages;
        layout.lsbFirst = true;
        return layout;
    }

    bool TakesLayout() const override { return true; }

    ExportOptions Export(const ExportOptions& chosen) const override { return FirmwareExport(chosen, "c", true); }

    PreviewFrame Show(std::string_view exported, const std::vector<ExportCharacter>& characters,
        const PreviewRequest& request) const override
    {
        const int rows = request.size == 32 ? 32 : 64;
        PreviewFrame frame{
            DisplayFrame(Columns, rows), DisplayLook::Oled, Columns, MissingOf(request.text, characters)};
        const ExportedTable table = ExportedTableOf(exported);
        const std::string macro = MacroName(table.name);
        const std::vector<std::int64_t>& font = table.numbers;
        const auto first = ExportedDefine(exported, macro + "_FIRST");
        const auto last = ExportedDefine(exported, macro + "_LAST");
        const auto width = ExportedDefine(exported, macro + "_WIDTH");
        const auto items = ExportedDefine(exported, macro + "_ITEMS");
        if (!first || !last || !width || !items || *width <= 0 || *width > Columns)
            return frame;
        const std::int64_t pages = std::max<std::int64_t>(1, *items / *width);
        // The display's memory, a byte a column of each page, as the
        // driver fills it.
        std::vector<std::uint8_t> memory(static_cast<std::size_t>(Columns * rows / PageRows), 0);
        std::int64_t column = 0;
        std::int64_t linePage = 0;
        for (const char32_t letter : request.text) {
            if (letter == U'\n' || column + *width > Columns) {
                column = 0;
                linePage += pages;
                if (letter == U'\n')
                    continue;
            }
            if (linePage + pages > rows / PageRows)
                break;
            if (letter >= *first && letter <= *last) {
                const std::int64_t base = (letter - *first) * *items;
                for (std::int64_t page = 0; page < pages; ++page) {
                    for (std::int64_t x = 0; x < *width; ++x)
                        memory[static_cast<std::size_t>((linePage + page) * Columns + column + x)]
                            = static_cast<std::uint8_t>(NumberAt(font, base + page * *width + x));
                }
            }
            column += *width + 1;
        }
        for (int page = 0; page < rows / PageRows; ++page) {
            for (int x = 0; x < Columns; ++x) {
                const std::uint8_t byte
                    = memory[static_cast<std::size_t>(page) * Columns + static_cast<std::size_t>(x)];
                for (int bit = 0; bit < PageRows; ++bit)
                    frame.memory.Light(x, page * PageRows + bit, (byte >> bit & 1) != 0);
            }
        }
        return frame;
    }
};

} // namespace

const PreviewTarget& Ssd1306Target()
{
    static const Ssd1306 target;
    return target;
}

} // namespace glyph
