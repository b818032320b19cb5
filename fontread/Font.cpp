#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include "support/Utf8.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace fontread {
namespace {

constexpr int LargestScalableOffered = 48;

struct OpenedFile {
    explicit OpenedFile(int opened)
        : descriptor(opened)
    {
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile()
    {
        if (descriptor >= 0)
            close(descriptor);
    }

    int descriptor;
};
// A picture larger than this is no character of a small grid, whatever
// the file says; it is refused before a dot of it is copied.
constexpr long MaximumPictureDots = 1L << 20;

// The dot at (x, y), y from the top, of a bitmap FreeType returned, never
// reading outside its rows × |pitch| bytes. With a negative pitch the top
// row is the last one in memory.
bool Dot(const FT_Bitmap& bitmap, unsigned x, unsigned y)
{
    if (bitmap.buffer == nullptr || x >= bitmap.width || y >= bitmap.rows)
        return false;
    const auto rowBytes = static_cast<std::size_t>(std::abs(bitmap.pitch));
    const std::size_t row = bitmap.pitch >= 0 ? y : bitmap.rows - 1 - y;
    const unsigned char* bytes = bitmap.buffer + row * rowBytes;
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
        return x / 8 < rowBytes && ((bytes[x / 8] >> (7 - x % 8)) & 1) != 0;
    case FT_PIXEL_MODE_GRAY:
        return x < rowBytes && bytes[x] >= 128;
    default:
        return false;
    }
}

} // namespace

// FreeType's library and face, and the bytes the face reads from, which
// must outlive it.
struct Font::Library {
    std::vector<unsigned char> bytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // For a font without a Unicode map: the charset its codes are in.
    std::optional<iconv_t> toCharset;

    ~Library()
    {
        if (toCharset)
            iconv_close(*toCharset);
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

Font::Font(std::unique_ptr<Library> library)
    : m_library(std::move(library))
{
}

Font::~Font() = default;

std::unique_ptr<Font> Font::OpenFile(const std::string& path, int index, std::string& error)
{
    // Opened without waiting: a FIFO would hold the program until some
    // other program wrote to it. What is opened is then asked what it is,
    // so that nothing can be swapped in between a look and the open.
    const OpenedFile file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    const int descriptor = file.descriptor;
    if (descriptor < 0) {
        error = (errno == ENOENT ? "Nincs ilyen fájl: " : "A fájl nem nyitható meg: ") + path;
        return nullptr;
    }
    struct stat about { };
    if (fstat(descriptor, &about) != 0) {
        error = "A fájl nem olvasható: " + path;
        return nullptr;
    }
    if (!S_ISREG(about.st_mode)) {
        error = S_ISDIR(about.st_mode)                         ? "Ez egy mappa, nem betűkészlet-fájl: "
            : S_ISFIFO(about.st_mode)                          ? "Ez egy csővezeték (FIFO), nem betűkészlet-fájl: "
            : S_ISCHR(about.st_mode) || S_ISBLK(about.st_mode) ? "Ez egy eszköz, nem betűkészlet-fájl: "
                                                               : "Ez nem közönséges fájl, nem betűkészlet-fájl: ";
        error += path;
        return nullptr;
    }
    if (about.st_size < 0 || static_cast<std::size_t>(about.st_size) > MaximumBytes) {
        error = "A fájl túl nagy ahhoz, hogy betűkészlet legyen: " + path;
        return nullptr;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(about.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::read(descriptor, bytes.data() + got, bytes.size() - got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    if (got != bytes.size()) {
        error = "A fájl nem olvasható: " + path;
        return nullptr;
    }
    return Open(std::move(bytes), index, error);
}

std::unique_ptr<Font> Font::Open(std::vector<unsigned char> bytes, int index, std::string& error)
{
    auto library = std::make_unique<Library>();
    library->bytes = std::move(bytes);
    error = "Ez nem olvasható betűkészlet (BDF, PCF, TrueType vagy OpenType).";
    if (library->bytes.empty() || library->bytes.size() > MaximumBytes || index < 0
        || FT_Init_FreeType(&library->library) != 0
        || FT_New_Memory_Face(library->library, library->bytes.data(), static_cast<FT_Long>(library->bytes.size()),
               index, &library->face)
            != 0)
        return nullptr;
    FT_Face face = library->face;
    // A face cut short may open with nothing in it.
    if (face->num_glyphs <= 0) {
        error = "A betűkészlet sérült: egyetlen karaktert sem tartalmaz.";
        return nullptr;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        // Old bitmap fonts map the codes of an 8-bit charset, which the
        // font names; characters are looked up by their code there.
        const char* encoding = nullptr;
        const char* registry = nullptr;
        if (face->num_charmaps < 1 || FT_Set_Charmap(face, face->charmaps[0]) != 0
            || FT_Get_BDF_Charset_ID(face, &encoding, &registry) != 0 || encoding == nullptr || registry == nullptr) {
            error = "A betűkészlet nem mondja meg, melyik kód melyik karakter.";
            return nullptr;
        }
        const std::string charset = std::string(registry) + "-" + encoding;
        const iconv_t converter = iconv_open(charset.c_str(), "WCHAR_T");
        // iconv_open tells of failure with the value -1 made a handle.
        if (converter == iconv_t(-1)) { // NOLINT(performance-no-int-to-ptr)
            error = "A betűkészlet kódolása ismeretlen: " + charset;
            return nullptr;
        }
        library->toCharset = converter;
    }
    std::unique_ptr<Font> font(new Font(std::move(library)));
    const std::vector<int> sizes = font->Sizes();
    if (sizes.empty() || !font->SetPixelSize(font->Scalable() ? std::min(8, sizes.back()) : sizes.front())) {
        error = "A betűkészlet sérült: egyik méretét sem adja.";
        return nullptr;
    }
    error.clear();
    return font;
}

std::string Font::Name() const
{
    const FT_Face face = m_library->face;
    std::string name = face->family_name != nullptr ? face->family_name : "?";
    if (face->style_name != nullptr && *face->style_name != '\0')
        name += std::string(" ") + face->style_name;
    return name;
}

bool Font::Scalable() const
{
    return FT_IS_SCALABLE(m_library->face);
}

std::vector<int> Font::Sizes() const
{
    std::vector<int> sizes;
    const FT_Face face = m_library->face;
    if (Scalable()) {
        for (int size = 1; size <= LargestScalableOffered; ++size)
            sizes.push_back(size);
        return sizes;
    }
    for (int strike = 0; strike < face->num_fixed_sizes; ++strike) {
        const FT_Bitmap_Size& size = face->available_sizes[strike];
        if (size.height > 0 && size.width > 0 && size.height <= MaximumPixelSize)
            sizes.push_back(size.height);
    }
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

bool Font::SetPixelSize(int size)
{
    const FT_Face face = m_library->face;
    if (size < 1 || size > MaximumPixelSize)
        return false;
    if (Scalable()) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0)
            return false;
    } else {
        // A bitmap size is chosen by its height, which is what a user
        // counts; its ppem may differ from it.
        int strike = 0;
        while (strike < face->num_fixed_sizes && face->available_sizes[strike].height != size)
            ++strike;
        if (strike == face->num_fixed_sizes || FT_Select_Size(face, strike) != 0)
            return false;
    }
    m_pixelSize = size;
    m_ascent = FindAscent();
    return true;
}

int Font::FindAscent() const
{
    const FT_Face face = m_library->face;
    if (!Scalable())
        return static_cast<int>(face->size->metrics.ascender / 64);
    int ascent = 0;
    for (char32_t code = 0x21; code < 0x7F; ++code) {
        if (const auto picture = Render(code))
            ascent = std::max(ascent, picture->top);
    }
    return ascent;
}

unsigned Font::Glyph(char32_t code) const
{
    if (!m_library->toCharset)
        return FT_Get_Char_Index(m_library->face, code);
    auto in = static_cast<wchar_t>(code);
    char out = 0;
    char* inBytes = reinterpret_cast<char*>(&in);
    char* outBytes = &out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = 1;
    iconv(*m_library->toCharset, nullptr, nullptr, nullptr, nullptr);
    if (iconv(*m_library->toCharset, &inBytes, &inLeft, &outBytes, &outLeft) == static_cast<std::size_t>(-1))
        return 0;
    return FT_Get_Char_Index(m_library->face, static_cast<unsigned char>(out));
}

std::optional<Picture> Font::Render(char32_t code) const
{
    const FT_Face face = m_library->face;
    const unsigned glyph = Glyph(code);
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return std::nullopt;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (static_cast<long>(bitmap.rows) * bitmap.width > MaximumPictureDots)
        return std::nullopt;
    Picture picture;
    picture.width = static_cast<int>(bitmap.width);
    picture.height = static_cast<int>(bitmap.rows);
    picture.left = slot->bitmap_left;
    picture.top = slot->bitmap_top;
    // Copied now: the next character loaded reuses the slot's bitmap.
    const std::size_t rowBytes = picture.RowBytes();
    picture.rows.assign(rowBytes * bitmap.rows, 0);
    const auto pitch = static_cast<std::size_t>(std::abs(bitmap.pitch));
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        unsigned char* const row = picture.rows.data() + y * rowBytes;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO && bitmap.buffer != nullptr) {
            const std::size_t from = (bitmap.pitch >= 0 ? y : bitmap.rows - 1 - y) * pitch;
            std::copy_n(bitmap.buffer + from, std::min(rowBytes, pitch), row);
            continue;
        }
        for (unsigned x = 0; x < bitmap.width; ++x) {
            if (Dot(bitmap, x, y))
                row[x / 8] = static_cast<unsigned char>(row[x / 8] | 0x80U >> (x % 8));
        }
    }
    return picture;
}

Placed Place(
    const Picture& picture, int ascent, glyph::GridWindow window, Offset offset, const glyph::DotGrid::CellSet& around)
{
    Placed placed{around, false};
    for (int r = 1; r <= window.Rows(); ++r) {
        for (int c = 1; c <= window.Columns(); ++c)
            placed.cells.reset(static_cast<std::size_t>(glyph::DotGrid::CellIndex(r, c) - 1));
    }
    // Worked in 64 bits: a file's bearings may be anything.
    const long long firstRow = 1LL + ascent - picture.top + offset.down;
    const long long firstColumn = 1LL + picture.left + offset.right;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!picture.Dot(x, y))
                continue;
            const long long r = firstRow + y;
            const long long c = firstColumn + x;
            if (r < 1 || c < 1 || r > window.Rows() || c > window.Columns()) {
                placed.cut = true;
                continue;
            }
            placed.cells.set(
                static_cast<std::size_t>(glyph::DotGrid::CellIndex(static_cast<int>(r), static_cast<int>(c)) - 1));
        }
    }
    return placed;
}

std::vector<char32_t> CharactersOf(std::string_view text, std::string& error)
{
    error.clear();
    std::vector<char32_t> codes;
    std::size_t at = 0;
    while (at < text.size()) {
        const char32_t code = glyph::NextCodePoint(text, at);
        if (code != glyph::BadCodePoint)
            codes.push_back(code);
    }
    // A range: two codes in hexadecimal, written 0x41 or U+41, parted by a
    // hyphen or an en dash, blanks allowed around them. Decimal numbers are
    // no range: "0-9" asks for three characters, not for ten codes.
    std::string range;
    for (const char32_t code : codes) {
        if (code == U'–')
            range += '-';
        else if (code != U' ' && code < 0x80)
            range += static_cast<char>(code);
        else if (code != U' ')
            range += '?';
    }
    const auto prefixed = [](std::string_view digits) {
        return digits.size() >= 2
            && (digits.starts_with("0x") || digits.starts_with("0X") || digits.starts_with("U+")
                || digits.starts_with("u+"));
    };
    const auto number = [&prefixed](std::string_view digits, char32_t& value) {
        const std::string_view body = prefixed(digits) ? digits.substr(2) : std::string_view();
        if (body.empty() || body.size() > 6 || body.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        value = static_cast<char32_t>(std::stoul(std::string(body), nullptr, 16));
        return value <= LastCode;
    };
    const std::size_t dash = range.find('-', 1);
    // Read as characters, a mistyped range would bring in "0", "x", "-" …
    // instead of what was asked for; it is refused instead.
    if (dash != std::string::npos && prefixed(range)) {
        char32_t first = 0;
        char32_t last = 0;
        if (!number(std::string_view(range).substr(0, dash), first)
            || !number(std::string_view(range).substr(dash + 1), last) || first > last) {
            error = "Ez nem érvényes kódtartomány. Két hexadecimális kódot írjon, legfeljebb hat számjeggyel, "
                    "az elsőt a kisebbet: például 0x20-0x7E vagy U+0000-U+10FFFF.";
            return {};
        }
        std::vector<char32_t> every;
        every.reserve(last - first + 1);
        for (char32_t code = first; code <= last; ++code)
            every.push_back(code);
        return every;
    }
    std::vector<char32_t> once;
    for (const char32_t code : codes) {
        if (std::find(once.begin(), once.end(), code) == once.end())
            once.push_back(code);
    }
    return once;
}

} // namespace fontread
