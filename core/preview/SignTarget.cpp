#include "formats/FormatRegistry.h"
#include "preview/PreviewTarget.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace glyph {
namespace {

constexpr int ByteBits = 8;

// A LED matrix sign as wide as asked and as high as the font, driven from
// the PIC table by code: a character's rows one RETLW each (two, the high
// byte first, where a row is wider than a byte), the left dot the row's
// highest bit; its columns go onto the sign one after another, a blank one
// after each, and the text scrolls in from the right.
class Sign final : public PreviewTarget {
public:
    std::string_view Id() const override { return "sign"; }
    std::string_view Label() const override { return "LED-mátrix reklámtábla, a PIC táblázat soraiból"; }
    std::vector<int> Sizes() const override { return {32, 16, 24, 40, 48, 64, 96, 128}; }

    ExportLayout DriverLayout() const override { return FindFormat("pic")->DefaultLayout(); }

    bool TakesLayout() const override { return true; }

    ExportOptions Export(const ExportOptions& chosen) const override { return FirmwareExport(chosen, "pic", true); }

    PreviewFrame Show(std::string_view exported, const std::vector<ExportCharacter>& characters,
        const PreviewRequest& request) const override
    {
        // What the firmware's author knows of the table: its first code and
        // its characters' size.
        const GridWindow window = characters.empty() ? GridWindow{5, 7} : characters.front().window;
        char32_t first = characters.empty() ? 0 : characters.front().code;
        std::int64_t last = -1;
        for (const ExportCharacter& character : characters) {
            first = std::min(first, character.code);
            last = std::max(last, static_cast<std::int64_t>(character.code));
        }
        const int width = window.Columns();
        const int height = window.Rows();
        const int perRow = width > ByteBits ? 2 : 1;
        const std::vector<std::int64_t> table = ExportedTableOf(exported).numbers;
        std::vector<std::vector<bool>> columns;
        for (const char32_t letter : request.text) {
            if (letter < first || letter > last)
                continue;
            const std::int64_t base = static_cast<std::int64_t>(letter - first) * height * perRow;
            for (int x = 0; x < width; ++x) {
                std::vector<bool> column(static_cast<std::size_t>(height));
                for (int row = 0; row < height; ++row) {
                    std::uint32_t bits = NumberAt(table, base + std::int64_t{row} * perRow);
                    if (perRow == 2)
                        bits = bits << ByteBits | NumberAt(table, base + std::int64_t{row} * perRow + 1);
                    column[static_cast<std::size_t>(row)] = (bits >> (width - 1 - x) & 1) != 0;
                }
                columns.push_back(std::move(column));
            }
            columns.emplace_back(static_cast<std::size_t>(height));
        }
        const int shown = std::clamp(request.size == 0 ? 32 : request.size, ByteBits, 1024);
        PreviewFrame frame{DisplayFrame(std::max(static_cast<int>(columns.size()), 1), height), DisplayLook::LedSign,
            shown, MissingOf(request.text, characters)};
        for (std::size_t x = 0; x < columns.size(); ++x) {
            for (int row = 0; row < height; ++row)
                frame.memory.Light(static_cast<int>(x), row, columns[x][static_cast<std::size_t>(row)]);
        }
        return frame;
    }
};

} // namespace

const PreviewTarget& SignTarget()
{
    static const Sign target;
    return target;
}

} // namespace glyph
