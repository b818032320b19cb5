#include "formats/FormatRegistry.h"
#include "preview/PreviewTarget.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace glyph {
namespace {

constexpr int CellColumns = 5;
constexpr int CellRows = 8;
constexpr int Slots = 8;

// An HD44780 character LCD, 16 × 2 or 20 × 4 cells of 5 × 8 dots: the
// font's first eight characters are loaded into its CGRAM with
// createChar(k, font[k]), a byte a row, bit 4 the left dot, and printed as
// codes 0 to 7. A character past them is not in the display's memory and
// leaves its cell blank.
class Hd44780 final : public PreviewTarget {
public:
    std::string_view Id() const override { return "hd44780"; }
    std::string_view Label() const override { return "HD44780 karakteres LCD, a betűk a CGRAM-ban"; }
    std::vector<int> Sizes() const override { return {2, 4}; }

    ExportLayout DriverLayout() const override { return FindFormat("cgram")->DefaultLayout(); }

    ExportOptions Export(const ExportOptions& chosen) const override { return FirmwareExport(chosen, "cgram", false); }

    PreviewFrame Show(std::string_view exported, const std::vector<ExportCharacter>& characters,
        const PreviewRequest& request) const override
    {
        const int lines = request.size == 4 ? 4 : 2;
        const int perLine = lines == 4 ? 20 : 16;
        PreviewFrame frame{DisplayFrame(perLine * CellColumns, lines * CellRows), DisplayLook::CharacterLcd,
            perLine * CellColumns, {}};
        const std::vector<std::int64_t> font = ExportedTableOf(exported).numbers;
        std::set<char32_t> told;
        int cell = 0;
        for (const char32_t letter : request.text) {
            if (letter == U'\n') {
                cell = (cell / perLine + 1) * perLine;
                continue;
            }
            if (cell >= lines * perLine)
                break;
            // The firmware prints the slot its character was loaded into.
            int slot = -1;
            for (int k = 0; k < std::min(Slots, static_cast<int>(characters.size())); ++k) {
                if (characters[static_cast<std::size_t>(k)].character == letter)
                    slot = k;
            }
            if (slot < 0 && letter != U' ' && told.insert(letter).second)
                frame.missing.push_back(letter);
            const int left = cell % perLine * CellColumns;
            const int top = cell / perLine * CellRows;
            for (int row = 0; slot >= 0 && row < CellRows; ++row) {
                const std::uint32_t bits = NumberAt(font, slot * CellRows + row);
                for (int x = 0; x < CellColumns; ++x)
                    frame.memory.Light(left + x, top + row, (bits >> (CellColumns - 1 - x) & 1) != 0);
            }
            ++cell;
        }
        return frame;
    }
};

} // namespace

const PreviewTarget& Hd44780Target()
{
    static const Hd44780 target;
    return target;
}

} // namespace glyph
