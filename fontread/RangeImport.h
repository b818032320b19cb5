#pragma once

#include "Font.h"
#include "block/OutputSettings.h"
#include "grid/GridWindow.h"
#include "text/OutputLines.h"

#include <optional>
#include <string>
#include <vector>

namespace fontread {

// The characters of a font brought in as blocks, as the import dialog and
// the converter's --from font both bring them.
struct ImportedBlocks {
    // Every block's lines, one character after another.
    std::vector<std::string> lines;
    // Codes the font has no character for.
    std::vector<char32_t> missing;
    // Codes whose lit dots did not all fit the window.
    std::vector<char32_t> cut;
};

// Each code's character from font placed in window, moved by offset, and
// written as a block with settings, named after its code; nothing when
// progress stops it.
std::optional<ImportedBlocks> ImportBlocks(const Font& font, const std::vector<char32_t>& codes,
    glyph::GridWindow window, Offset offset, const glyph::OutputSettings& settings,
    const glyph::Progress& progress = {});

// The pixel size an import starts at: a scalable font's at the window's
// height, a bitmap font's its own.
int StartingPixelSize(const Font& font, glyph::GridWindow window);

} // namespace fontread
