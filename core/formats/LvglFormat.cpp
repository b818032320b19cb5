#include "formats/FormatWriting.h"

#include "block/CharacterCode.h"

#include <algorithm>
#include <cstdio>

namespace glyph {
namespace {

constexpr char32_t LastLvglCode = 0x10FFFF;
// Glyph ids are 16 bits, and id 0 stands for none.
constexpr std::size_t MostGlyphs = 0xFFFF;
// A glyph's bitmap_index is 20 bits.
constexpr std::size_t LargestBitmap = std::size_t{1} << 20;
// A range's length and a list's offsets from its start are 16 bits.
constexpr char32_t LongestSpan = 0xFFFF;
// A range costs a cmap entry of 16 bytes, a code in a list 2: codes that
// run on for more than 8 are cheaper as a range.
constexpr std::size_t ShortestRange = 9;
// LVGL keeps advances in sixteenths of a pixel.
constexpr int AdvanceUnits = 16;

// Where LVGL finds codes: a range whose glyph ids run on from the first,
// or a list of codes as offsets from the first, whose ids run on in the
// list's order.
struct Cmap {
    char32_t start = 0;
    char32_t length = 0;
    std::size_t firstGlyph = 0;
    // The list's codes; none for a range.
    std::vector<char32_t> list;
};

std::vector<Cmap> CmapsOf(const std::vector<const ExportCharacter*>& sorted)
{
    std::vector<Cmap> cmaps;
    Cmap pending;
    const auto flush = [&cmaps, &pending]() {
        if (pending.list.empty())
            return;
        pending.start = pending.list.front();
        pending.length = pending.list.back() - pending.start + 1;
        cmaps.push_back(pending);
        pending = {};
    };
    for (std::size_t k = 0; k < sorted.size();) {
        std::size_t end = k + 1;
        while (end < sorted.size() && sorted[end]->code == sorted[end - 1]->code + 1)
            ++end;
        if (end - k >= ShortestRange) {
            flush();
            for (std::size_t at = k; at < end; at += LongestSpan) {
                const std::size_t count = std::min<std::size_t>(LongestSpan, end - at);
                cmaps.push_back({sorted[at]->code, static_cast<char32_t>(count), at + 1, {}});
            }
        } else {
            for (std::size_t at = k; at < end; ++at) {
                if (!pending.list.empty() && sorted[at]->code - pending.list.front() >= LongestSpan)
                    flush();
                if (pending.list.empty())
                    pending.firstGlyph = at + 1;
                pending.list.push_back(sorted[at]->code);
            }
        }
        k = end;
    }
    flush();
    return cmaps;
}

std::string CodeHex(char32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(code));
    return text;
}

// An LVGL font as a C file of lv_font_fmt_txt, 1 bit a dot in plain
// bitmaps, as LVGL's own converter writes them, for LVGL 8 and 9: the
// bitmaps, each glyph's description (id 0 for none), the code maps, and the
// font called by the name.
class Lvgl final : public ExportFormat {
public:
    std::string_view Id() const override { return "lvgl"; }
    std::string_view Label() const override { return "LVGL betűkészlet (lv_font_fmt_txt)"; }
    ExportLayout DefaultLayout() const override { return {}; }
    FormatLimits Limits() const override
    {
        return {.target = "LVGL", .lastCode = LastLvglCode, .characters = MostGlyphs};
    }
    std::vector<Problem> Problems(
        const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
    {
        const std::size_t bytes = PackedBytes(ByCode(characters, LastLvglCode), options.proportional);
        if (bytes <= LargestBitmap)
            return {};
        return {problem::DataTooLarge{bytes, LargestBitmap, "LVGL"}};
    }

    void Write(
        std::string& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
    {
        std::vector<const ExportCharacter*> sorted = ByCode(characters, LastLvglCode);
        if (sorted.size() > MostGlyphs)
            sorted.resize(MostGlyphs);
        const int baseline = Baseline(characters, options);
        const FontLine line = LineOf(sorted, baseline);
        const std::string& name = options.name;
        // The macro that leaves the font out of a build is its name in capitals;
        // a name in capitals already would be replaced by it.
        const std::string macro = MacroName(name) == name ? name + "_ENABLED" : MacroName(name);
        text += "// " + name + ": LVGL betűkészlet (lv_font_fmt_txt, 1 bit pontonként), "
            + std::to_string(sorted.size()) + " karakter, LVGL 8-hoz és 9-hez; máshol LV_FONT_DECLARE(" + name
            + ") után használható.\n\n";
        text += "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n#include \"lvgl/lvgl.h\"\n#endif\n\n";
        text += "#ifndef " + macro + "\n#define " + macro + " 1\n#endif\n\n#if " + macro + "\n\n";

        text += "static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {\n";
        const std::vector<std::size_t> offsets = PutBitmaps(text, sorted, options.proportional);
        text += "};\n\n";

        text += "static const lv_font_fmt_txt_glyph_dsc_t glyph_dsc[] = {\n"
                "    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0}, // 0: nincs\n";
        for (std::size_t k = 0; k < sorted.size(); ++k) {
            const GlyphBox box = BoxOf(*sorted[k], options.proportional);
            text += "    {.bitmap_index = " + std::to_string(offsets[k])
                + ", .adv_w = " + std::to_string(box.advance * AdvanceUnits) + ", .box_w = " + std::to_string(box.width)
                + ", .box_h = " + std::to_string(box.height) + ", .ofs_x = " + std::to_string(box.penToLeft)
                + ", .ofs_y = " + std::to_string(BottomAboveBaseline(box, baseline)) + "}, // "
                + CodeText(sorted[k]->code) + "\n";
        }
        text += "};\n\n";

        std::vector<Cmap> cmaps = CmapsOf(sorted);
        // A font without a character maps no code.
        if (cmaps.empty())
            cmaps.push_back({0x20, 0, 0, {}});
        for (std::size_t k = 0; k < cmaps.size(); ++k) {
            if (cmaps[k].list.empty())
                continue;
            text += "static const uint16_t unicode_list_" + std::to_string(k) + "[] = {";
            for (std::size_t at = 0; at < cmaps[k].list.size(); ++at)
                text += (at > 0 ? ", " : "") + CodeHex(cmaps[k].list[at] - cmaps[k].start);
            text += "};\n";
        }
        text += "\nstatic const lv_font_fmt_txt_cmap_t cmaps[] = {\n";
        for (std::size_t k = 0; k < cmaps.size(); ++k) {
            const Cmap& cmap = cmaps[k];
            const bool list = !cmap.list.empty();
            text += "    {.range_start = " + CodeHex(cmap.start) + ", .range_length = " + std::to_string(cmap.length)
                + ", .glyph_id_start = " + std::to_string(cmap.firstGlyph)
                + ", .unicode_list = " + (list ? "unicode_list_" + std::to_string(k) : "NULL")
                + ", .glyph_id_ofs_list = NULL, .list_length = " + std::to_string(cmap.list.size()) + ", .type = "
                + (list ? "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY" : "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY") + "},\n";
        }
        text += "};\n\n";

        // LVGL 8 keeps the last glyph found in a cache of the font's own.
        text += "#if LVGL_VERSION_MAJOR == 8\nstatic lv_font_fmt_txt_glyph_cache_t cache;\n#endif\n\n";
        text += "static const lv_font_fmt_txt_dsc_t font_dsc = {\n"
                "    .glyph_bitmap = glyph_bitmap,\n"
                "    .glyph_dsc = glyph_dsc,\n"
                "    .cmaps = cmaps,\n"
                "    .kern_dsc = NULL,\n"
                "    .kern_scale = 0,\n"
                "    .cmap_num = "
            + std::to_string(cmaps.size())
            + ",\n"
              "    .bpp = 1,\n"
              "    .kern_classes = 0,\n"
              "    .bitmap_format = 0,\n"
              "#if LVGL_VERSION_MAJOR == 8\n"
              "    .cache = &cache,\n"
              "#endif\n"
              "#if LV_VERSION_CHECK(9, 3, 0) || LVGL_VERSION_MAJOR >= 10\n"
              "    .stride = 0,\n"
              "#endif\n"
              "};\n\n";
        // LV_VERSION_CHECK holds within its major version only. The fields
        // stand in their declaration order, which C++ asks for, and each is
        // given, so that no compiler warns of one left out.
        text += "const lv_font_t " + name
            + " = {\n"
              "    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,\n"
              "    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,\n"
              "#if LVGL_VERSION_MAJOR >= 9\n"
              "    .release_glyph = NULL,\n"
              "#endif\n"
              "    .line_height = "
            + std::to_string(line.ascent + line.descent) + ",\n    .base_line = " + std::to_string(line.descent)
            + ",\n"
              "    .subpx = LV_FONT_SUBPX_NONE,\n"
              "#if LVGL_VERSION_MAJOR >= 9\n"
              "    .kerning = 0,\n"
              "#endif\n"
              "#if LV_VERSION_CHECK(9, 3, 0) || LVGL_VERSION_MAJOR >= 10\n"
              "    .static_bitmap = 1,\n"
              "#endif\n"
              "    .underline_position = -1,\n"
              "    .underline_thickness = 1,\n"
              "    .dsc = &font_dsc,\n"
              "#if LV_VERSION_CHECK(8, 2, 0) || LVGL_VERSION_MAJOR >= 9\n"
              "    .fallback = NULL,\n"
              "#endif\n"
              "    .user_data = NULL,\n"
              "};\n\n#endif // "
            + macro + "\n";
    }

    // The dots where LVGL draws them: from the pen at the window's left
    // edge, each box's top ofs_y and its height below the baseline, which
    // stands line_height - base_line below the line's top.
    DotGrid::CellSet ReadBack(const ExportCharacter& character, const ExportOptions& options) const override
    {
        const GlyphBox box = BoxOf(character, options.proportional);
        const int baseline = Baseline({character}, options);
        const FontLine line = LineOf({&character}, baseline);
        const int top = line.ascent - box.height - BottomAboveBaseline(box, baseline) + 1;
        return UnpackedBits(PackedBits(character, box), box.width, box.height, top, box.penToLeft + 1);
    }
};

} // namespace

const ExportFormat& LvglFormat()
{
    static const Lvgl format;
    return format;
}

} // namespace glyph
