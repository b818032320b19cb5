/*
 * Writes a font as C source: size macros, one flat array of items and, where the options call for
 * them, a table of widths and functions that find a character by its code point. All of these go
 * by a character's index in the one list Write is given, so its order must be the same throughout.
 * ReadBack sends a character's cells through the same layout and back, which gives the dots that
 * the written items carry.
 */
#include "formats/FormatWriting.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace glyph {
namespace {

// What a firmware reads the table with: its first and last code, and, for
// a table of one size, that size and the items of each character.
void PutSizes(TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    // The first character is read below, so an empty font gets no macros at all.
    if (characters.empty())
        return;
    const std::string macro = MacroName(options.name);
    char32_t first = characters.front().code;
    char32_t last = first;
    // The lowest and highest codes are searched for, so the list may be in any order: codes 0x42,
    // 0x41 and 0x43 give 0x41 and 0x43.
    for (const ExportCharacter& character : characters) {
        first = std::min(first, character.code);
        last = std::max(last, character.code);
    }
    text += "#define " + macro + "_FIRST " + Hex(static_cast<unsigned>(first)) + "\n#define " + macro + "_LAST "
        + Hex(static_cast<unsigned>(last)) + "\n";
    const GridWindow window = characters.front().window;
    const bool oneSize = std::all_of(characters.begin(), characters.end(),
        [window](const ExportCharacter& character) { return character.window == window; });
    // With mixed sizes no single width, height or item count holds for the table, so only the
    // first and last codes are told.
    if (!oneSize)
        return;
    text += "#define " + macro + "_WIDTH " + std::to_string(window.Columns()) + "\n#define " + macro + "_HEIGHT "
        + std::to_string(window.Rows()) + "\n#define " + macro + "_ITEMS "
        + std::to_string(ItemsPerCharacter(window, options.layout)) + "\n";
    // The formula needs a character at each code, in order. With first code 0x20 and 12 items a
    // character, code 0x41 starts at item (0x41 - 0x20) * 12 = 396.
    if (options.byCode)
        text += "// A k kódú karakter elemei " + options.name + "[(k - " + macro + "_FIRST) * " + macro
            + "_ITEMS]-tól.\n";
    text += "\n";
}

// How firmware printing text finds a character: the characters' code points
// in order, each with its place in the table, searched by halving; and a
// UTF-8 reader before it, so that a string of the source prints as it
// stands.
void PutLookUp(TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    // The map keeps the code points in rising order, which the halving search relies on. emplace
    // leaves an entry already there, so a repeated character is found at its first place. Blank
    // fillers are left out and count as unknown.
    std::map<char32_t, std::size_t> places;
    for (std::size_t k = 0; k < characters.size(); ++k) {
        if (!characters[k].blank)
            places.emplace(characters[k].character, k);
    }
    const auto question = places.find(U'?');
    // The fallback is settled here and written into the function as a plain number, so the
    // firmware does no second search for it.
    const std::string unknown = question == places.end() ? "-1" : std::to_string(question->second);
    const std::string& name = options.name;
    const bool progmem = options.memory == ExportOptions::Memory::Progmem;
    text += "\n// A karakterek Unicode kódja sorban, és mindegyik helye a táblázatban.\n";
    text += CArray(options, "uint32_t", name + "_points[]");
    std::string placeList;
    std::size_t k = 0;
    // Both lists are filled in one pass, so that entry i of the places belongs to entry i of the
    // points. A comma goes before each entry but the first, and a new line starts at every 8th
    // point and every 12th place.
    for (const auto& [point, place] : places) {
        text += std::string(k == 0 ? "" : ",") + (k % 8 == 0 ? "\n    " : " ") + Hex(static_cast<unsigned>(point));
        placeList += std::string(k == 0 ? "" : ",") + (k % 12 == 0 ? "\n    " : " ") + std::to_string(place);
        ++k;
    }
    text += "\n};\n";
    text += CArray(options, "uint16_t", name + "_places[]") + placeList + "\n};\n\n";
    // On AVR an array in program memory cannot be read by plain indexing. The reads must match the
    // element types: dword for the 32-bit points, word for the 16-bit places.
    const std::string point = progmem ? "pgm_read_dword(&" + name + "_points[middle])" : name + "_points[middle]";
    const std::string place = progmem ? "pgm_read_word(&" + name + "_places[low])" : name + "_places[low]";
    const std::string found = progmem ? "pgm_read_dword(&" + name + "_points[low])" : name + "_points[low]";
    const std::string count = std::to_string(places.size());
    text += "// Egy Unicode kódpont helye a táblázatban: a karakter elemei " + name + "[hely * " + MacroName(name)
        + "_ITEMS]-tól állnak. Ha nincs ilyen karakter, a „?” helye, ha az sincs, -1.\n";
    text += "static inline int " + name + "_Index(uint32_t codePoint)\n{\n";
    // The search narrows a half-open range to the first point not below the one sought. With 0x41,
    // 0x42, 0x50 and 0x42 sought: middle 1 sets high to 1, middle 0 sets low to 1, and entry 1 is
    // the match.
    text += "    unsigned low = 0;\n    unsigned high = " + count + ";\n";
    text += "    while (low < high) {\n        const unsigned middle = (low + high) / 2;\n";
    text += "        if (" + point + " < codePoint)\n            low = middle + 1;\n        else\n";
    text += "            high = middle;\n    }\n";
    // low equals the count when the code point is above all those listed, so it is tested before
    // the array is read.
    text += "    if (low < " + count + " && " + found + " == codePoint)\n        return (int)" + place + ";\n";
    text += "    return " + unknown + ";\n}\n\n";
    text += "// A UTF-8 szöveg következő karakterének helye, ahogy " + name
        + "_Index adja; a mutató a karakter után lép. A hibás bájt ismeretlen karakternek számít.\n";
    // A zero byte is taken like any one-byte character and the pointer moves past it, so the
    // calling loop must test for the end of the string before each call.
    text += "static inline int " + name + "_NextIndex(const char **utf8)\n{\n";
    // Plain char may be signed, and a lead byte would then be negative and fail the comparisons
    // with 0x80 and above.
    text += "    const unsigned char *at = (const unsigned char *)*utf8;\n";
    text += "    uint32_t point = at[0];\n    int length = 1;\n";
    // Leads that start no character (continuations, C0 and C1, which would
    // start only overlong ones, and F5 on, past U+10FFFF) are one unknown
    // byte; so is a sequence cut short, or one that is overlong, past
    // U+10FFFF or a surrogate, up to where it went wrong.
    text += "    if (at[0] >= 0xF5 || (at[0] >= 0x80 && at[0] < 0xC2)) {\n        *utf8 += 1;\n        return " + name
        + "_Index(0xFFFD);\n    }\n";
    // least is the smallest code point that needs a sequence of this length; it stays 0 for a
    // single byte.
    text += "    uint32_t least = 0;\n";
    // The highest leads are tested first, since a byte from 0xF0 up would also pass the tests
    // below. The mask keeps the lead's own bits of the code point.
    text += "    if (at[0] >= 0xF0) {\n        point = at[0] & 0x07;\n        length = 4;\n        least = 0x10000;\n";
    text += "    } else if (at[0] >= 0xE0) {\n        point = at[0] & 0x0F;\n        length = 3;\n        least = "
            "0x800;\n";
    text += "    } else if (at[0] >= 0xC0) {\n        point = at[0] & 0x1F;\n        length = 2;\n        least = "
            "0x80;\n    }\n";
    // Each further byte adds six bits: for E2 82 AC the point goes from 0x02 to 0x82 and then to
    // 0x20AC.
    text += "    for (int k = 1; k < length; ++k) {\n";
    // The closing zero of a string is no continuation byte either, so a sequence cut short by it
    // stops there and nothing past it is read. k is at least 1, so the pointer moves on even then.
    text += "        if ((at[k] & 0xC0) != 0x80) {\n            *utf8 += k;\n            return " + name
        + "_Index(0xFFFD);\n        }\n";
    text += "        point = point << 6 | (at[k] & 0x3F);\n    }\n";
    text += "    *utf8 += length;\n";
    // E0 80 80 gives point 0, below its least of 0x800, and so counts as unknown. The pointer has
    // already passed the whole sequence by now.
    text += "    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))\n        return " + name
        + "_Index(0xFFFD);\n";
    text += "    return " + name + "_Index(point);\n}\n";
}

// One flat C array of every character's items.
class C final : public ExportFormat {
public:
    std::string_view Id() const override { return "c"; }
    std::string_view Label() const override { return "C tömb"; }
    bool TakesCodePage() const override { return true; }
    bool TakesByCode() const override { return true; }
    // C reads hexadecimal, and a wide row as one word.
    ExportLayout DefaultLayout() const override { return {.wideRows = ExportLayout::WideRows::Word, .radix = 16}; }

    void Write(
        TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
    {
        const ExportLayout& layout = options.layout;
        // The array has one element type, so a single character with wide items makes it uint16_t
        // for all.
        const bool wide = std::any_of(characters.begin(), characters.end(),
            [&layout](const ExportCharacter& character) { return HasWideItems(character.window, layout); });
        PutCHead(text, options);
        text += "// " + options.name + ": " + std::to_string(characters.size()) + " karakter, " + LayoutSaid(layout)
            + "\n";
        PutSizes(text, characters, options);
        text += CArray(options, wide ? "uint16_t" : "uint8_t", options.name + "[]") + "\n";
        // Binary is drawn, as C cannot write it.
        const bool pictures = options.pictures || layout.radix == 2;
        // Each range keeps one list of items for all its characters
        // (convertbench's --format c).
        PutEach(text, characters.size(), [&] {
            return [&, items = std::vector<ExportItem>()](std::string& part, std::size_t k) mutable {
                const ExportCharacter& character = characters[k];
                PutComments(part, character, "//");
                // Items and pictures are made from the same cells, so a picture shows the dots of
                // the numbers beside it.
                const DotGrid::CellSet cells = CellsFromThePen(character, options);
                PutLayoutItems(items, cells, character.window, layout);
                if (items.empty())
                    return;
                if (!pictures) {
                    part += "    ";
                    PutCItems(part, items, layout.radix);
                    part += ",\n";
                    return;
                }
                if (layout.order == ExportLayout::Order::Rows) {
                    // A row's items, and the row beside them.
                    const std::size_t perRow = items.size() / static_cast<std::size_t>(character.window.Rows());
                    // Rows count from 1 and items from 0: 24 items over 12 rows are 2 a row, and
                    // row 3 takes items 4 and 5.
                    for (int r = 1; r <= character.window.Rows(); ++r)
                        part += "    "
                            + CItems(std::span(items).subspan(static_cast<std::size_t>(r - 1) * perRow, perRow),
                                layout.radix)
                            + ", // " + PictureRow(cells, character.window, r) + "\n";
                    return;
                }
                // In the other orders a row's dots are not one run of items, so the whole picture
                // goes above the numbers.
                for (int r = 1; r <= character.window.Rows(); ++r)
                    part += "    // " + PictureRow(cells, character.window, r) + "\n";
                part += "    " + CItems(items, layout.radix) + ",\n";
            };
        });
        text += "};\n";
        if (options.widths) {
            text += "\n// Minden karakter szélessége, pontokban.\n";
            text += CArray(options, "uint8_t", options.name + "_widths[]");
            // Width k belongs to character k of the array, so the place that finds a character's
            // items finds its width too.
            for (std::size_t k = 0; k < characters.size(); ++k)
                text += (k > 0 ? ", " : "") + std::to_string(WidthOf(characters[k], options));
            text += "};\n";
        }
        // In a code page a character's code is not its Unicode code point, so text in UTF-8 needs
        // the look-up to reach the table.
        if (options.codePage != CodePage::Unicode)
            PutLookUp(text, characters, options);
        text += "\n#endif\n";
    }

    // The items are made and read with the same window and layout; with another layout the dots
    // would land elsewhere.
    DotGrid::CellSet ReadBack(const ExportCharacter& character, const ExportOptions& options) const override
    {
        return LayoutCells(LayoutItems(CellsFromThePen(character, options), character.window, options.layout),
            character.window, options.layout);
    }
};

} // namespace

const ExportFormat& CFormat()
{
    static const C format;
    return format;
}

} // namespace glyph
