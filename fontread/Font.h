#pragma once

#include "grid/DotGrid.h"
#include "grid/GridWindow.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading characters out of fonts: bitmap fonts (BDF, PCF, PCF compressed
// with gzip) and scalable ones (TrueType, OpenType), through FreeType. No
// window code; nothing is read but the bytes handed in.
namespace fontread {

// A character as a font draws it: dots, row by row from the top, and where
// they stand against the pen's position on the baseline.
struct Picture {
    int width = 0;
    int height = 0;
    // From the pen to the picture's left edge, and from the baseline up to
    // its top row.
    int left = 0;
    int top = 0;
    // The rows from the top, each in RowBytes() bytes, a row's first dot in
    // the highest bit of its first byte: as a bitmap font holds them, so
    // that a picture is copied a row at a time (windowbench's import).
    std::vector<unsigned char> rows;

    std::size_t RowBytes() const { return (static_cast<std::size_t>(width) + 7) / 8; }
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
    bool Dot(int x, int y) const
    {
        const auto column = static_cast<std::size_t>(x);
        return (rows[static_cast<std::size_t>(y) * RowBytes() + column / 8] >> (7 - column % 8) & 1) != 0;
    }
};

// How far a picture is moved in the window from where the font puts it.
struct Offset {
    int right = 0;
    int down = 0;
};

// A character put into a window.
struct Placed {
    glyph::DotGrid::CellSet cells;
    // Lit dots of the picture fell outside the window.
    bool cut = false;
};

class Font {
public:
    // The largest font file read, and the largest size asked of a scalable
    // font: far beyond any 12 × 12 character, and far below what would
    // make a picture too big to hold.
    static constexpr std::size_t MaximumBytes = 64u << 20;
    static constexpr int MaximumPixelSize = 256;

    // The font in bytes, the face at index of a collection; nothing, with
    // the reason in Hungarian, when they hold no font it can read.
    static std::unique_ptr<Font> Open(std::vector<unsigned char> bytes, int index, std::string& error);
    // The same from a file, the only one read.
    static std::unique_ptr<Font> OpenFile(const std::string& path, int index, std::string& error);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    std::string Name() const;
    bool Scalable() const;
    // The pixel sizes it offers: a bitmap font's own sizes, or for a
    // scalable one every size up to 48.
    std::vector<int> Sizes() const;
    // False, and the size unchanged, for a size the font cannot give.
    bool SetPixelSize(int size);
    int PixelSize() const { return m_pixelSize; }

    // The picture of a character, or nothing when the font has none.
    std::optional<Picture> Render(char32_t code) const;

    // The row of the window's top edge above the baseline that all
    // characters of this font at this size share: the font's ascent for a
    // bitmap font, the tallest printable ASCII letter's top for a scalable
    // one, whose own ascent leaves room for accents no grid has.
    int Ascent() const { return m_ascent; }

private:
    struct Library;
    explicit Font(std::unique_ptr<Library> library);
    unsigned Glyph(char32_t code) const;
    int FindAscent() const;

    std::unique_ptr<Library> m_library;
    int m_pixelSize = 0;
    int m_ascent = 0;
};

// A picture in the window, its baseline ascent rows below the window's top
// and its pen at the window's left edge, then moved by offset. The window's
// cells the picture leaves are dark; cells outside the window keep the
// states of around.
Placed Place(const Picture& picture, int ascent, glyph::GridWindow window, Offset offset,
    const glyph::DotGrid::CellSet& around = {});

// The last code of Unicode.
inline constexpr char32_t LastCode = 0x10FFFF;

// The characters a text asks for: a first and a last code in hexadecimal,
// such as "0x20-0x7E" or "U+0000–U+10FFFF", for every code between; any
// other text for its own characters, in order, each once. A text that
// begins as a range but is none gives nothing and says why in error.
std::vector<char32_t> CharactersOf(std::string_view text, std::string& error);

} // namespace fontread
