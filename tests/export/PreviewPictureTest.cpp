#include "ExportCommand.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The pictures --preview writes, read back with libpng and giflib: each
// display's dots lit where the letter's are, and only there.

namespace {

const std::string LetterA
    = ";CHAR [A]\r\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\r\nRETLW B'01110'\r\nRETLW B'10001'\r\n"
      "RETLW B'10001'\r\nRETLW B'11111'\r\nRETLW B'10001'\r\nRETLW B'10001'\r\nRETLW B'10001'\r\n";
const char* const Rows[] = {"01110", "10001", "10001", "11111", "10001", "10001", "10001"};

// Whether the letter A lights the dot at column x, row y of a text of As,
// each followed by a blank column.
bool InA(int x, int y, int letters)
{
    if (y >= 7 || x < 0 || x >= letters * 6 || x % 6 == 5)
        return false;
    return Rows[y][x % 6] == '1';
}

struct Picture {
    int status = 0;
    std::string errors;
    std::string bytes;
};

Picture Preview(const std::vector<std::string>& args, const std::string& extension)
{
    // A file of each test's own: the tests run at once, each a process of
    // its own, and one's picture removed or written over another's failed
    // both now and then.
    const std::filesystem::path file = std::filesystem::temp_directory_path()
        / ("pontmatrix-preview-test-" + std::to_string(::getpid()) + extension);
    std::filesystem::remove(file);
    std::vector<std::string> all = args;
    all.insert(all.end(), {"-o", file.string()});
    std::istringstream in(LetterA);
    std::ostringstream out;
    std::ostringstream err;
    Picture picture;
    picture.status = RunExport(all, in, out, err);
    picture.errors = err.str();
    std::ifstream written(file, std::ios::binary);
    picture.bytes.assign(std::istreambuf_iterator<char>(written), {});
    std::filesystem::remove(file);
    return picture;
}

struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    std::uint32_t At(int x, int y) const
    {
        const std::size_t at
            = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return static_cast<std::uint32_t>(pixels[at] << 16 | pixels[at + 1] << 8 | pixels[at + 2]);
    }
};

Rgb ReadPng(const std::string& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Rgb rgb;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return rgb;
    image.format = PNG_FORMAT_RGB;
    rgb.width = static_cast<int>(image.width);
    rgb.height = static_cast<int>(image.height);
    rgb.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.pixels.data(), 0, nullptr) == 0)
        rgb = {};
    return rgb;
}

struct GifSource {
    const std::string& bytes;
    std::size_t at = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* into, int length)
{
    auto& source = *static_cast<GifSource*>(gif->UserData);
    const std::size_t taken = std::min(static_cast<std::size_t>(length), source.bytes.size() - source.at);
    std::copy_n(source.bytes.data() + source.at, taken, into);
    source.at += taken;
    return static_cast<int>(taken);
}

// Every frame of a GIF as red, green and blue.
std::vector<Rgb> ReadGif(const std::string& bytes)
{
    GifSource source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadGifBytes, &error);
    std::vector<Rgb> frames;
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return frames;
    }
    for (int k = 0; k < gif->ImageCount; ++k) {
        const SavedImage& image = gif->SavedImages[k];
        const ColorMapObject* map = image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
        Rgb rgb{gif->SWidth, gif->SHeight, {}};
        for (int p = 0; p < gif->SWidth * gif->SHeight; ++p) {
            const GifColorType colour = map->Colors[image.RasterBits[p]];
            rgb.pixels.insert(rgb.pixels.end(), {colour.Red, colour.Green, colour.Blue});
        }
        frames.push_back(std::move(rgb));
    }
    DGifCloseFile(gif, &error);
    return frames;
}

} // namespace

// An OLED of 128 × 64 draws three dots a dot, white on black: two As from
// the left edge, as the page bytes of the C table give them.
TEST(PreviewPicture, ThePngShowsTheDisplaysDots)
{
    const Picture picture = Preview({"--preview", "ssd1306", "--name", "oled", "--text", "AA"}, ".png");
    ASSERT_EQ(picture.status, 0) << picture.errors;
    const Rgb rgb = ReadPng(picture.bytes);
    ASSERT_EQ(rgb.width, 128 * 3);
    ASSERT_EQ(rgb.height, 64 * 3);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(rgb.At(3 * x + 1, 3 * y + 1), InA(x, y, 2) ? 0xFFFFFFU : 0U) << x << "," << y;
    }
}

// The bit order the OLED's driver does not read, asked for: each 8-row
// page drawn upside down, as on the display.
TEST(PreviewPicture, TheMsbFirstOnTheOledTurnsItsPages)
{
    const Picture picture = Preview({"--preview", "ssd1306", "--msb", "--text", "AA"}, ".png");
    ASSERT_EQ(picture.status, 0) << picture.errors;
    const Rgb rgb = ReadPng(picture.bytes);
    ASSERT_EQ(rgb.width, 128 * 3);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(rgb.At(3 * x + 1, 3 * y + 1), InA(x, 7 - y, 2) ? 0xFFFFFFU : 0U) << x << "," << y;
    }
}

// One module's scroll: the A comes in from the right a column a frame,
// and goes out at the left; red LEDs sixteen pixels apart, as large as the
// editor's lamps and drawn as they are: a body 13 pixels across, a grey
// rim, a white highlight two pixels up and left of the middle.
TEST(PreviewPicture, TheGifScrollsAColumnAFrame)
{
    // Its table named as the firmware names it.
    const Picture picture = Preview({"--preview", "max7219:1", "--name", "digits", "--text", "A"}, ".gif");
    ASSERT_EQ(picture.status, 0) << picture.errors;
    const std::vector<Rgb> frames = ReadGif(picture.bytes);
    // From the text wholly right of the module to wholly left of it.
    ASSERT_EQ(frames.size(), std::size_t{8 + 6});
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        const int first = static_cast<int>(frame) - 8;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int cx = 16 * x + 16;
                const int cy = 16 * y + 16;
                const std::uint32_t centre = frames[frame].At(cx, cy);
                EXPECT_EQ(centre == 0xFF2A1AU, InA(first + x, y, 1)) << frame << ": " << x << "," << y;
                EXPECT_EQ(frames[frame].At(cx + 5, cy), 0x808080U) << frame << ": " << x << "," << y;
                EXPECT_EQ(frames[frame].At(cx - 2, cy - 2), 0xFFFFFFU) << frame << ": " << x << "," << y;
            }
        }
    }
}

TEST(PreviewPicture, ACallThatCannotMakeAPictureIsRefused)
{
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const Case cases[] = {
        {{"--preview", "oled", "--text", "A"}, "ismeretlen kijelző: oled"},
        {{"--preview", "max7219:17", "--text", "A"}, "nem lehet 17"},
        {{"--preview", "gfx"}, "--text"},
    };
    for (const Case& one : cases) {
        const Picture picture = Preview(one.args, ".png");
        EXPECT_EQ(picture.status, 2);
        EXPECT_NE(picture.errors.find(one.said), std::string::npos) << picture.errors;
    }
    std::istringstream in(LetterA);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunExport({"--preview", "gfx", "--text", "A"}, in, out, err), 2);
    EXPECT_NE(err.str().find("-o KÉP.png"), std::string::npos) << err.str();
}
