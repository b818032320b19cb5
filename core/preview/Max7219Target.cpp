#include "formats/FormatRegistry.h"
#include "preview/PreviewTarget.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace glyph {
namespace {

constexpr int ModuleSide = 8;
// The header MD_MAX72XX reads before the characters: 'F', its version,
// the first and the last code (two bytes each, high first), the height.
constexpr int HeaderSize = 7;

// A chain of MAX7219 8 × 8 LED modules driven by MD_MAX72XX: each code's
// character is its width and that many column bytes, bit 0 at the top,
// found by walking the widths from the first code; a blank column follows
// each, and the text scrolls in from the right.
class Max7219 final : public PreviewTarget {
public:
    std::string_view Id() const override { return "max7219"; }
    std::string_view Label() const override { return "MAX7219 8 × 8 LED-modulok láncban"; }
    std::vector<int> Sizes() const override
    {
        // Four in a row, as the modules are mostly sold, then any chain.
        std::vector<int> modules{4};
        for (int count = 1; count <= 16; ++count) {
            if (count != 4)
                modules.push_back(count);
        }
        return modules;
    }

    ExportLayout DriverLayout() const override { return FindFormat("max7219")->DefaultLayout(); }

    ExportOptions Export(const ExportOptions& chosen) const override
    {
        return FirmwareExport(chosen, "max7219", false);
    }

    PreviewFrame Show(std::string_view exported, const std::vector<ExportCharacter>& characters,
        const PreviewRequest& request) const override
    {
        const int modules = std::clamp(request.size == 0 ? 4 : request.size, 1, 16);
        const std::vector<std::int64_t> font = ExportedTableOf(exported).numbers;
        std::vector<std::uint8_t> columns;
        if (font.size() >= HeaderSize && font[0] == 'F') {
            const std::int64_t first = font[2] << 8 | font[3];
            const std::int64_t last = font[4] << 8 | font[5];
            for (const char32_t letter : request.text) {
                if (letter < first || letter > last)
                    continue;
                std::int64_t at = HeaderSize;
                for (std::int64_t code = first; code < letter; ++code)
                    at += 1 + NumberAt(font, at);
                const std::uint32_t width = NumberAt(font, at);
                for (std::uint32_t x = 0; x < width; ++x)
                    columns.push_back(static_cast<std::uint8_t>(NumberAt(font, at + 1 + x)));
                if (width > 0)
                    columns.push_back(0);
            }
        }
        const int shown = modules * ModuleSide;
        PreviewFrame frame{DisplayFrame(std::max(static_cast<int>(columns.size()), 1), ModuleSide),
            DisplayLook::LedModules, shown, MissingOf(request.text, characters)};
        for (std::size_t x = 0; x < columns.size(); ++x) {
            for (int bit = 0; bit < ModuleSide; ++bit)
                frame.memory.Light(static_cast<int>(x), bit, (columns[x] >> bit & 1) != 0);
        }
        return frame;
    }
};

} // namespace

const PreviewTarget& Max7219Target()
{
    static const Max7219 target;
    return target;
}

} // namespace glyph
