#include "FontList.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <tuple>

namespace fontread {
namespace {

std::string Text(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
        return {};
    return reinterpret_cast<const char*>(value);
}

} // namespace

std::string InstalledFont::Label() const
{
    std::string label = family;
    if (!style.empty())
        label += " " + style;
    if (!scalable && pixelSize > 0)
        label += " (" + std::to_string(pixelSize) + " px)";
    return label;
}

std::string InstalledFont::ListLabel() const
{
    return apart.empty() ? Label() : Label() + " – " + apart;
}

std::vector<InstalledFont> InstalledFonts()
{
    // Debian's font configuration rejects bitmap fonts, which are the very
    // fonts drawn dot by dot for small sizes; a rule of this program's
    // accepts them again, for its own list only.
    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfig(), FcConfigDestroy);
    if (!config)
        return {};
    static constexpr const char* AcceptBitmaps = "<?xml version='1.0'?><fontconfig><selectfont><acceptfont><pattern>"
                                                 "<patelt name='scalable'><bool>false</bool></patelt>"
                                                 "</pattern></acceptfont></selectfont></fontconfig>";
    FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(AcceptBitmaps), FcFalse);
    if (!FcConfigBuildFonts(config.get()))
        return {};
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> all(FcPatternCreate(), FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_SCALABLE, FC_PIXEL_SIZE, nullptr),
        FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(
        FcFontList(config.get(), all.get(), objects.get()), FcFontSetDestroy);
    std::vector<InstalledFont> fonts;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* pattern = set->fonts[i];
        InstalledFont font;
        font.family = Text(pattern, FC_FAMILY);
        font.style = Text(pattern, FC_STYLE);
        font.file = Text(pattern, FC_FILE);
        FcBool scalable = FcFalse;
        FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable);
        font.scalable = scalable == FcTrue;
        FcPatternGetInteger(pattern, FC_INDEX, 0, &font.index);
        double pixelSize = 0;
        if (FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &pixelSize) == FcResultMatch)
            font.pixelSize = static_cast<int>(std::lround(pixelSize));
        if (!font.family.empty() && !font.file.empty())
            fonts.push_back(font);
    }
    // Of one label, the file of the shortest name first: the X11 fonts' 5x7.pcf.gz
    // holds every character that 5x7-ISO8859-1.pcf.gz holds of one 8-bit set,
    // and is what a window of that height is first offered.
    std::sort(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
        return std::tuple(a.Label(), a.file.size(), a.file, a.index)
            < std::tuple(b.Label(), b.file.size(), b.file, b.index);
    });
    // "Fixed Regular (13 px)" is four files of Debian's X11 fonts: each is
    // told by its file's name, and a face of a file of several by its number.
    for (std::size_t first = 0; first < fonts.size();) {
        std::size_t end = first + 1;
        while (end < fonts.size() && fonts[end].Label() == fonts[first].Label())
            ++end;
        for (std::size_t k = first; end - first > 1 && k < end; ++k) {
            fonts[k].apart = std::filesystem::path(fonts[k].file).filename().string();
            const bool sameFile = (k > first && fonts[k - 1].file == fonts[k].file)
                || (k + 1 < end && fonts[k + 1].file == fonts[k].file);
            if (sameFile)
                fonts[k].apart += " #" + std::to_string(fonts[k].index);
        }
        first = end;
    }
    return fonts;
}

} // namespace fontread
