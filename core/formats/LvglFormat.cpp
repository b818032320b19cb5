#include "formats/FormatWriting.h"

#include "block/CharacterCode.h"
#include "formats/CSource.h"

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
        TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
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
        // Each glyph's line put together in its range's text
        // (convertbench's --format lvgl).
        PutEach(text, sorted.size(), [&] {
            return [&](std::string& entry, std::size_t k) {
                const GlyphBox box = BoxOf(*sorted[k], options.proportional);
                const std::pair<std::string_view, long long> fields[]
                    = {{"    {.bitmap_index = ", offsets[k]}, {", .adv_w = ", box.advance * AdvanceUnits},
                        {", .box_w = ", box.width}, {", .box_h = ", box.height}, {", .ofs_x = ", box.penToLeft},
                        {", .ofs_y = ", BottomAboveBaseline(box, baseline)}};
                for (const auto& [said, value] : fields) {
                    entry += said;
                    entry += std::to_string(value);
                }
                entry += "}, // ";
                entry += CodeText(sorted[k]->code);
                entry += '\n';
            };
        });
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

    // The bitmaps, the glyph descriptions and the code maps of a 1-bit
    // lv_font_fmt_txt font, and the lv_font_t that gives its line; each code
    // found as LVGL finds it.
    std::optional<LibraryFont> ReadFont(std::string_view text) const override
    {
        if (!MayHoldNames(text, {"glyph_bitmap", "glyph_dsc", "cmaps", "line_height"}))
            return std::nullopt;
        const std::vector<CToken> tokens = CTokens(text);
        const auto bitmap = FindInitializer(tokens, "glyph_bitmap");
        const auto descriptions = FindInitializer(tokens, "glyph_dsc");
        const auto maps = FindInitializer(tokens, "cmaps");
        std::optional<CInitializer> lvFont;
        std::optional<CInitializer> fontDsc;
        for (CInitializer& each : Initializers(tokens)) {
            if (FieldOf(each.body, "line_height"))
                lvFont = each;
            if (FieldOf(each.body, "glyph_bitmap"))
                fontDsc = each;
        }
        const auto number = [](const std::vector<CToken>& body, std::string_view field, std::int64_t otherwise) {
            const auto token = FieldOf(body, field);
            return token && token->kind == CToken::Kind::Number ? token->value : otherwise;
        };
        if (!bitmap || !descriptions || !maps || !lvFont || !fontDsc || number(fontDsc->body, "bpp", 1) != 1
            || number(fontDsc->body, "bitmap_format", 0) != 0)
            return std::nullopt;
        const std::vector<std::int64_t> bits = NumbersOf(bitmap->body);
        LibraryFont font;
        font.name = lvFont->name;
        const std::int64_t lineHeight = number(lvFont->body, "line_height", 0);
        const std::int64_t baseLine = number(lvFont->body, "base_line", 0);
        font.fields
            = {{FontField::NoCode, "line_height", -1, lineHeight}, {FontField::NoCode, "base_line", -1, baseLine}};
        font.baseline = static_cast<int>(lineHeight - baseLine);

        const std::vector<std::vector<CToken>> glyphs = GroupsOf(descriptions->body);
        // Each code's glyph id, map by map.
        static constexpr std::string_view types[]
            = {"LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL", "LV_FONT_FMT_TXT_CMAP_SPARSE_FULL",
                "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY", "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY"};
        std::vector<std::pair<char32_t, std::int64_t>> ids;
        int mapped = 0;
        for (const std::vector<CToken>& map : GroupsOf(maps->body)) {
            const std::int64_t start = number(map, "range_start", 0);
            // range_length is 16 bits, and no map reaches past the glyphs.
            const std::int64_t length = std::clamp<std::int64_t>(number(map, "range_length", 0), 0, LongestSpan);
            const std::int64_t first = number(map, "glyph_id_start", 0);
            const auto typeToken = FieldOf(map, "type");
            const auto type = static_cast<std::int64_t>(
                std::find(std::begin(types), std::end(types), typeToken ? typeToken->text : "") - std::begin(types));
            const auto listOf = [&tokens, &map](std::string_view field) {
                const auto name = FieldOf(map, field);
                const auto list
                    = name && name->kind == CToken::Kind::Name ? FindInitializer(tokens, name->text) : std::nullopt;
                return list ? NumbersOf(list->body) : std::vector<std::int64_t>{};
            };
            const std::vector<std::int64_t> list = listOf("unicode_list");
            const std::vector<std::int64_t> offsets = listOf("glyph_id_ofs_list");
            const std::int64_t listed = number(map, "list_length", 0);
            font.fields.insert(font.fields.end(),
                {{FontField::NoCode, "range_start", mapped, start}, {FontField::NoCode, "range_length", mapped, length},
                    {FontField::NoCode, "glyph_id_start", mapped, first},
                    {FontField::NoCode, "list_length", mapped, listed}, {FontField::NoCode, "type", mapped, type}});
            for (std::size_t k = 0; k < list.size(); ++k)
                font.fields.push_back({FontField::NoCode, "unicode_list", static_cast<int>(k), list[k]});
            ++mapped;
            const auto count = static_cast<std::int64_t>(glyphs.size());
            const auto put = [&ids, start, count](std::int64_t offset, std::int64_t id) {
                if (id > 0 && id < count && start + offset >= 0 && start + offset <= LastLvglCode)
                    ids.emplace_back(static_cast<char32_t>(start + offset), id);
            };
            switch (type) {
            case 0:
                for (std::int64_t k = 0; k < length && k < static_cast<std::int64_t>(offsets.size()); ++k)
                    put(k,
                        offsets[static_cast<std::size_t>(k)] == 0 && k > 0
                            ? 0
                            : first + offsets[static_cast<std::size_t>(k)]);
                break;
            case 1:
                for (std::size_t k = 0; k < list.size() && k < offsets.size(); ++k)
                    put(list[k], first + offsets[k]);
                break;
            case 2:
                for (std::int64_t k = 0; k < length && first + k < count; ++k)
                    put(k, first + k);
                break;
            case 3:
                for (std::size_t k = 0; k < list.size(); ++k)
                    put(list[k], first + static_cast<std::int64_t>(k));
                break;
            default:
                return std::nullopt;
            }
        }
        std::sort(ids.begin(), ids.end());

        std::vector<LibraryGlyph> library;
        for (const auto& [code, id] : ids) {
            if (id >= static_cast<std::int64_t>(glyphs.size()))
                continue;
            const std::vector<CToken>& entry = glyphs[static_cast<std::size_t>(id)];
            // Written by field, or in their order.
            const std::vector<std::int64_t> plain = NumbersOf(entry);
            const auto value = [&](std::string_view field, std::size_t place) {
                return number(entry, field, place < plain.size() ? plain[place] : 0);
            };
            const std::int64_t index = value("bitmap_index", 0);
            const std::int64_t advance = value("adv_w", 1);
            // A box is at most 255 a side (16 bits in LVGL's large format,
            // which is no font of this grid's anyway).
            const std::int64_t width = std::clamp<std::int64_t>(value("box_w", 2), 0, 0xFF);
            const std::int64_t height = std::clamp<std::int64_t>(value("box_h", 3), 0, 0xFF);
            const std::int64_t x = value("ofs_x", 4);
            const std::int64_t y = value("ofs_y", 5);
            font.fields.insert(font.fields.end(),
                {{code, "bitmap_index", -1, index}, {code, "adv_w", -1, advance}, {code, "box_w", -1, width},
                    {code, "box_h", -1, height}, {code, "ofs_x", -1, x}, {code, "ofs_y", -1, y}});
            LibraryGlyph glyph{code, static_cast<int>(width), static_cast<int>(height), static_cast<int>(x),
                static_cast<int>(font.baseline - height - y + 1),
                static_cast<int>((advance + AdvanceUnits / 2) / AdvanceUnits), {}};
            ReadPackedBits(font, glyph, bits, index, "glyph_bitmap");
            library.push_back(std::move(glyph));
        }
        PutGlyphs(font, library, static_cast<int>(lineHeight));
        return font;
    }
};

} // namespace

const ExportFormat& LvglFormat()
{
    static const Lvgl format;
    return format;
}

} // namespace glyph
