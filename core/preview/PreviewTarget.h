#pragma once

#include "formats/FontExport.h"
#include "preview/DisplayFrame.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// How a display shows its dots, which the picture of it copies.
enum class DisplayLook {
    // An OLED's square pixels, lit on black.
    Oled,
    // Round red LEDs in 8 × 8 modules, a gap between the modules.
    LedModules,
    // A character LCD's 5 × 8 cells with a blank dot between them.
    CharacterLcd,
    // A colour TFT's square pixels.
    Tft,
    // Round red LEDs, one panel.
    LedSign,
};

// What the preview is asked for besides the font.
struct PreviewRequest {
    std::u32string text;
    // The display's size where it has more than one: the rows of an
    // SSD1306 (64 or 32), the lines of an HD44780 (2 or 4), the modules
    // of a MAX7219 chain (1 to 16), the columns of a sign.
    int size = 0;
};

// The display's memory after the driver has put the text into it, read
// out as dots, and what the font had no character for.
struct PreviewFrame {
    DisplayFrame memory;
    DisplayLook look = DisplayLook::Oled;
    // The columns the display shows at a time: narrower than the memory,
    // the text scrolls through it.
    int shownColumns = 0;
    // The characters of the text the font has none for, each once.
    std::vector<char32_t> missing;
};

// A display a font is built into: which export its firmware is built with,
// and how its driver puts text on it from that export's numbers. The
// picture comes from the exported text, never from the characters' dots:
// a wrong bit order or page order shows as it would on the display.
class PreviewTarget {
public:
    virtual ~PreviewTarget() = default;

    // For --preview.
    virtual std::string_view Id() const = 0;
    // For the window's list.
    virtual std::string_view Label() const = 0;
    // The sizes the display comes in, the first the default.
    virtual std::vector<int> Sizes() const = 0;
    // The layout the driver reads, where nothing else is chosen.
    virtual ExportLayout DriverLayout() const = 0;
    // Whether the export takes another layout than the driver's: a format
    // of one layout only (MAX7219, CGRAM, GFX) writes the driver's always.
    virtual bool TakesLayout() const { return false; }
    // The export the firmware is built with, with the layout chosen: the
    // format the driver reads, by code where it looks a character up so.
    virtual ExportOptions Export(const ExportOptions& chosen) const = 0;
    // What the driver shows of request's text from exported, the text
    // written with Export(); characters are what it was written from, for
    // what the firmware's author knows of them (the first code, the order).
    virtual PreviewFrame Show(std::string_view exported, const std::vector<ExportCharacter>& characters,
        const PreviewRequest& request) const = 0;
};

// Every target, in the order the window and the command line list them.
const std::vector<const PreviewTarget*>& PreviewTargets();
const PreviewTarget* FindPreviewTarget(std::string_view id);

// The preview of request on target from the output's characters as chosen:
// exported as the target's firmware is, and shown from that export.
PreviewFrame PreviewOf(
    const PreviewTarget& target, const OutputLines& output, const ExportOptions& chosen, const PreviewRequest& request);
// The same from characters read with target.Export(chosen).
PreviewFrame PreviewOfCharacters(const PreviewTarget& target, std::vector<ExportCharacter> characters,
    const ExportOptions& chosen, const PreviewRequest& request);

// chosen as a firmware is built with it for a display: in format, by code
// (of one width, as a table by code is read) where its driver looks a
// character up so, in Unicode, the text's own codes.
ExportOptions FirmwareExport(const ExportOptions& chosen, std::string_view format, bool byCode);

// The font table of exported text, a C array or an assembler table, read
// as the table dialog reads one: its name and its numbers, in order.
struct ExportedTable {
    std::string name;
    std::vector<std::int64_t> numbers;
};
ExportedTable ExportedTableOf(std::string_view exported);
// The value of "#define NAME value" in exported text.
std::optional<std::int64_t> ExportedDefine(std::string_view exported, std::string_view name);
// The characters of request's text that characters have no drawn one for,
// each once, in the text's order.
std::vector<char32_t> MissingOf(const std::u32string& text, const std::vector<ExportCharacter>& characters);
// The byte at index of numbers, 0 past their end, as a driver reading past
// a short table reads whatever follows it.
std::uint32_t NumberAt(const std::vector<std::int64_t>& numbers, std::int64_t index);

} // namespace glyph
