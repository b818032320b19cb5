#pragma once

#include "block/Problem.h"
#include "formats/ExportLayout.h"
#include "grid/DotGrid.h"
#include "grid/GridWindow.h"
#include "text/TextSink.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

struct ExportCharacter;
struct ExportOptions;
struct LibraryFont;

// What a format's target cannot hold, as data: the checks read these.
struct FormatLimits {
    // Who the limits are of, as the checks name it.
    std::string_view target = {};
    // The widest row a data line carries.
    std::optional<int> rowBits = std::nullopt;
    // The largest character.
    std::optional<GridWindow> window = std::nullopt;
    // The lowest code kept.
    std::optional<char32_t> firstCode = std::nullopt;
    // The highest code kept.
    std::optional<char32_t> lastCode = std::nullopt;
    // The most characters held at once.
    std::optional<std::size_t> characters = std::nullopt;
};

// One form the output's font is written in. Each format is one type in a
// file of its own, listed once in the registry (FormatRegistry), which the
// command line, the dialog, the checks, the tests, the fuzz target and the
// benchmark all read.
class ExportFormat {
public:
    virtual ~ExportFormat() = default;

    // The command line's name for it, --format's value.
    virtual std::string_view Id() const = 0;
    // The dialog's name for it.
    virtual std::string_view Label() const = 0;
    // The layout its target reads best: what a call leaves unsaid of the
    // radix and of the rows wider than 8 bits comes from here.
    virtual ExportLayout DefaultLayout() const = 0;
    // Where the characters are written in one window whatever their own
    // size (CGRAM's 5 × 8, a MAX7219 module's 8 rows): that window, in which
    // the numbers are read back, and beyond which nothing is kept.
    virtual std::optional<GridWindow> FixedWindow() const { return std::nullopt; }
    virtual FormatLimits Limits() const { return {}; }
    // What keeps this format's export from being right beyond its limits
    // above: what only its own layout of the numbers can tell.
    virtual std::vector<Problem> Problems(
        const std::vector<ExportCharacter>& /*characters*/, const ExportOptions& /*options*/) const
    {
        return {};
    }
    // A table read by a character's place, which a blank character can
    // fill where the font lacks a code.
    virtual bool TakesByCode() const { return false; }
    // A font of 8-bit codes, whose characters a code page places.
    virtual bool TakesCodePage() const { return false; }

    // Appends the whole export of characters to text.
    virtual void Write(
        TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const = 0;
    // The dots the numbers written for character stand for, read back as
    // the target reads them: beside the character's own, the proof that
    // the layout is right.
    virtual DotGrid::CellSet ReadBack(const ExportCharacter& character, const ExportOptions& options) const = 0;
    // A font of this format, as its library keeps it, found in text and
    // read back into characters; nothing where text holds none.
    virtual std::optional<LibraryFont> ReadFont(std::string_view text) const;

protected:
    ExportFormat() = default;
    ExportFormat(const ExportFormat&) = default;
    ExportFormat& operator=(const ExportFormat&) = default;
};

} // namespace glyph
