/*
 * Encodes pictures into image files held in memory: one picture as a true-colour PNG, or several
 * as an animated GIF. Both encoders hand a local string to their library as the write target, and
 * small callbacks append each chunk to it, so nothing touches the disk. The PNG path converts
 * pixels row by row. The GIF path first gathers the colours of all pictures into one shared
 * palette, then writes each picture as indices into it.
 */
#include "PictureFile.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

void AppendPng(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp)
{
}

// giflib takes a count other than length as a failed write, so the full length is returned once
// the bytes are appended.
int AppendGif(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
}

} // namespace

std::string PngBytes(const glyph::RgbPicture& picture)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::bad_alloc();
    }
    // Constructed before setjmp, so that a long jump back does not skip its destructor.
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * 3);
    // libpng reports its failures by a long jump back here; the only one
    // possible writing to memory is running out of it.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw std::bad_alloc();
    }
    png_set_write_fn(png, &bytes, AppendPng, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t colour = picture.At(x, y);
            // Pixels are packed as 0xRRGGBB and the casts keep the low eight bits: 0x102030
            // becomes the bytes 0x10, 0x20, 0x30.
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(colour >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(colour >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(colour);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::string GifBytes(const std::vector<glyph::RgbPicture>& pictures, int delay)
{
    std::map<std::uint32_t, int> colours;
    for (const glyph::RgbPicture& picture : pictures) {
        for (const std::uint32_t colour : picture.pixels)
            colours.emplace(colour, 0);
    }
    // giflib makes colour maps only in powers of two: 5 colours give 8 entries, a single one gives
    // 2, and 257 would give 512, which is refused below.
    int size = 2;
    while (size < static_cast<int>(colours.size()))
        size *= 2;
    if (size > 256 || pictures.empty())
        throw std::invalid_argument("a GIF legfeljebb 256 színű");
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(size, nullptr), GifFreeMapObject);
    int index = 0;
    // The map now turns from a set of distinct colours into a lookup from colour to palette index,
    // used for each pixel below.
    for (auto& [colour, at] : colours) {
        at = index;
        map->Colors[index++] = {static_cast<GifByteType>(colour >> 16), static_cast<GifByteType>(colour >> 8),
            static_cast<GifByteType>(colour)};
    }
    std::string bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendGif, &error);
    if (gif == nullptr)
        throw std::bad_alloc();
    const int width = pictures.front().width;
    const int height = pictures.front().height;
    // Must precede the screen description, which writes the version into the header.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, map.get());
    // Netscape's extension, which every viewer reads as "loop for ever".
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    const GifByteType loop[] = {1, 0, 0};
    EGifPutExtensionBlock(gif, 3, loop);
    EGifPutExtensionTrailer(gif);
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (const glyph::RgbPicture& picture : pictures) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, delay, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // A control block governs only the image after it, so the delay is written again for each
        // picture.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        // With no colour map of its own, the image uses the shared one.
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(colours.at(picture.At(x, y)));
            EGifPutLine(gif, line.data(), width);
        }
    }
    // Writes the closing byte and frees gif, so bytes is complete only after this.
    EGifCloseFile(gif, &error);
    return bytes;
}
