#include "formats/FontExport.h"

#include "block/FontBlocks.h"
#include "support/Hungarian.h"
#include "support/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>

namespace glyph {
namespace {

constexpr int ByteBits = 8;
constexpr GridWindow CgramWindow{5, 8};
constexpr int CgramSet = 8;
constexpr char32_t LastCode = 0x10FFFF;
constexpr char32_t LastGfxCode = 0xFFFF;

std::string Format(const char* format, unsigned value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool OneCharacter(std::string_view name)
{
    std::size_t at = 0;
    return !name.empty() && NextCodePoint(name, at) != BadCodePoint && at == name.size();
}

std::string CodeText(char32_t code)
{
    return Format("U+%04X", static_cast<unsigned>(code));
}

// How a character is named in a problem: its name, or its place.
std::string Called(const ExportCharacter& character, std::size_t index)
{
    if (!character.block.name.empty())
        return "„" + character.block.name + "”";
    const std::string place = std::to_string(index + 1) + ".";
    return std::string(Article(place)) + " " + place + " karakter";
}

DotGrid::CellSet Inside(const DotGrid::CellSet& cells, GridWindow window)
{
    DotGrid::CellSet inside;
    for (int r = 1; r <= window.Rows(); ++r) {
        for (int c = 1; c <= window.Columns(); ++c) {
            const auto at = static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1);
            inside[at] = cells[at];
        }
    }
    return inside;
}

// The header and the record line of the character written with sign, so
// that the export pasted back into the output box walks with that sign.
// They start their lines, where the output box reads a header.
void PutComments(std::string& text, const ExportCharacter& character, std::string_view sign)
{
    OutputSettings settings;
    settings.commentSign = sign;
    const BlockCodec codec(settings);
    text += codec.HeaderLine(character.block.name) + "\n";
    text += codec.RecordLine(character.block.cells) + "\n";
}

enum class Syntax { Pic, C };

std::string ItemText(ExportItem item, int radix, Syntax syntax)
{
    const std::string digits = ItemDigits(item, radix);
    if (radix == 2)
        return syntax == Syntax::Pic ? "B'" + digits + "'" : "0b" + digits;
    if (radix == 16)
        return "0x" + digits;
    return syntax == Syntax::Pic ? "D'" + digits + "'" : digits;
}

std::vector<ExportItem> Items(const ExportCharacter& character, const ExportLayout& layout)
{
    return LayoutItems(character.cells, character.window, layout);
}

std::string LayoutSaid(const ExportLayout& layout)
{
    const bool columns = layout.order == ExportLayout::Order::ColumnPages;
    std::string said = columns ? "oszloponként, 8 soros lapokban" : "soronként";
    said += layout.lsbFirst ? (columns ? ", a felső pont a 0. bit" : ", a bal szélső pont a 0. bit")
                            : (columns ? ", a felső pont a legfelső bit" : ", a bal szélső pont a legfelső bit");
    return said;
}

int Baseline(const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    if (options.baseline > 0)
        return options.baseline;
    int tallest = 1;
    for (const ExportCharacter& character : characters)
        tallest = std::max(tallest, character.window.Rows());
    return tallest;
}

// The characters by code, each code once, as fonts keyed by code need them.
std::vector<const ExportCharacter*> ByCode(const std::vector<ExportCharacter>& characters, char32_t last)
{
    std::map<char32_t, const ExportCharacter*> byCode;
    for (const ExportCharacter& character : characters) {
        if (character.code <= last)
            byCode.emplace(character.code, &character);
    }
    std::vector<const ExportCharacter*> sorted;
    sorted.reserve(byCode.size());
    for (const auto& [code, character] : byCode)
        sorted.push_back(character);
    return sorted;
}

bool Lit(const DotGrid::CellSet& cells, int r, int c)
{
    return cells[static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1)];
}

void Put(DotGrid::CellSet& cells, int r, int c)
{
    cells.set(static_cast<std::size_t>(DotGrid::CellIndex(r, c) - 1));
}

// A GFX glyph's dots row by row, the first in the top bit, running on
// across rows and padded to a byte at the glyph's end.
std::vector<unsigned> GfxBytes(const ExportCharacter& character)
{
    std::vector<unsigned> bytes;
    int filled = ByteBits;
    for (int r = 1; r <= character.window.Rows(); ++r) {
        for (int c = 1; c <= character.window.Columns(); ++c) {
            if (filled == ByteBits) {
                bytes.push_back(0);
                filled = 0;
            }
            if (Lit(character.cells, r, c))
                bytes.back() |= 0x80U >> filled;
            ++filled;
        }
    }
    return bytes;
}

DotGrid::CellSet GfxCells(const std::vector<unsigned>& bytes, GridWindow window)
{
    DotGrid::CellSet cells;
    std::size_t bit = 0;
    for (int r = 1; r <= window.Rows(); ++r) {
        for (int c = 1; c <= window.Columns(); ++c, ++bit) {
            if ((bytes[bit / ByteBits] & 0x80U >> (bit % ByteBits)) != 0)
                Put(cells, r, c);
        }
    }
    return cells;
}

// BDF rows: whole bytes, the leftmost dot in the top bit of the first.
int BdfBytes(GridWindow window)
{
    return (window.Columns() + ByteBits - 1) / ByteBits;
}

std::vector<unsigned> BdfRows(const ExportCharacter& character)
{
    const int bits = BdfBytes(character.window) * ByteBits;
    std::vector<unsigned> rows;
    for (int r = 1; r <= character.window.Rows(); ++r) {
        unsigned row = 0;
        for (int c = 1; c <= character.window.Columns(); ++c) {
            if (Lit(character.cells, r, c))
                row |= 1U << (bits - c);
        }
        rows.push_back(row);
    }
    return rows;
}

DotGrid::CellSet BdfCells(const std::vector<unsigned>& rows, GridWindow window)
{
    const int bits = BdfBytes(window) * ByteBits;
    DotGrid::CellSet cells;
    for (int r = 1; r <= window.Rows(); ++r) {
        for (int c = 1; c <= window.Columns(); ++c) {
            if ((rows[static_cast<std::size_t>(r - 1)] >> (bits - c) & 1) != 0)
                Put(cells, r, c);
        }
    }
    return cells;
}

// RETLW takes 8 bits: a wider row is always two.
ExportLayout PicLayout(ExportLayout layout)
{
    if (layout.wideRows == ExportLayout::WideRows::Word)
        layout.wideRows = ExportLayout::WideRows::HighByteFirst;
    return layout;
}

ExportLayout CgramLayout(int radix)
{
    return {.order = ExportLayout::Order::Rows,
        .lsbFirst = false,
        .wideRows = ExportLayout::WideRows::HighByteFirst,
        .radix = radix};
}

DotGrid::CellSet CgramInput(const ExportCharacter& character)
{
    const GridWindow window(std::min(character.window.Columns(), CgramWindow.Columns()),
        std::min(character.window.Rows(), CgramWindow.Rows()));
    return Inside(character.cells, window);
}

void WriteAsm(std::string& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    const BlockCodec codec(options.settings);
    for (const ExportCharacter& character : characters) {
        for (const std::string& line : codec.Block(character.block.cells, character.window, character.block.name))
            text += line + "\n";
    }
}

void WritePic(std::string& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    const ExportLayout layout = PicLayout(options.layout);
    text += "; " + options.name + ": " + std::to_string(characters.size()) + " karakter, " + LayoutSaid(layout)
        + "; egy RETLW egy bájt\n";
    for (const ExportCharacter& character : characters) {
        PutComments(text, character, ";");
        for (const ExportItem item : Items(character, layout))
            text += "\tRETLW " + ItemText(item, layout.radix, Syntax::Pic) + "\n";
    }
}

void PutItemLine(std::string& text, const std::vector<ExportItem>& items, const ExportLayout& layout)
{
    if (items.empty())
        return;
    text += "    ";
    for (std::size_t k = 0; k < items.size(); ++k)
        text += (k > 0 ? ", " : "") + ItemText(items[k], layout.radix, Syntax::C);
    text += ",\n";
}

void WriteC(std::string& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    const ExportLayout& layout = options.layout;
    bool wide = false;
    for (const ExportCharacter& character : characters) {
        for (const ExportItem item : Items(character, layout))
            wide = wide || item.bits > ByteBits;
    }
    text += "#include <stdint.h>\n\n";
    text += "// " + options.name + ": " + std::to_string(characters.size()) + " karakter, " + LayoutSaid(layout) + "\n";
    text += std::string("static const ") + (wide ? "uint16_t " : "uint8_t ") + options.name + "[] = {\n";
    for (const ExportCharacter& character : characters) {
        PutComments(text, character, "//");
        PutItemLine(text, Items(character, layout), layout);
    }
    text += "};\n";
    if (!options.widths)
        return;
    text += "\n// Minden karakter szélessége, pontokban.\n";
    text += "static const uint8_t " + options.name + "_widths[] = {";
    for (std::size_t k = 0; k < characters.size(); ++k)
        text += (k > 0 ? ", " : "") + std::to_string(characters[k].window.Columns());
    text += "};\n";
}

void WriteGfx(std::string& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    const std::vector<const ExportCharacter*> sorted = ByCode(characters, LastGfxCode);
    const int baseline = Baseline(characters, options);
    const std::string& name = options.name;
    // Every glyph's dots row by row, the first in the top bit, running on
    // across rows and padded to a byte at the glyph's end.
    struct Glyph {
        const ExportCharacter* character;
        std::size_t offset;
    };
    std::vector<Glyph> glyphs;
    text += "const uint8_t " + name + "Bitmaps[] PROGMEM = {\n";
    std::size_t offset = 0;
    for (const ExportCharacter* character : sorted) {
        glyphs.push_back({character, offset});
        PutComments(text, *character, "//");
        const std::vector<unsigned> bytes = GfxBytes(*character);
        if (!bytes.empty()) {
            text += "    ";
            for (std::size_t k = 0; k < bytes.size(); ++k)
                text += (k > 0 ? ", " : "") + Format("0x%02X", bytes[k]);
            text += ",\n";
        }
        offset += bytes.size();
    }
    // An empty array is no C; a font with no glyph still has one byte.
    if (offset == 0)
        text += "    0x00,\n";
    text += "};\n\n";

    text += "const GFXglyph " + name + "Glyphs[] PROGMEM = {\n";
    const char32_t first = sorted.empty() ? 0x20 : sorted.front()->code;
    const char32_t last = sorted.empty() ? 0x20 : sorted.back()->code;
    std::size_t next = 0;
    int widest = 1;
    for (const ExportCharacter* character : sorted)
        widest = std::max(widest, character->window.Columns());
    for (char32_t code = first; code <= last; ++code) {
        // A code no character has is an empty glyph as wide as the widest.
        const bool drawn = next < glyphs.size() && glyphs[next].character->code == code;
        const ExportCharacter* character = drawn ? glyphs[next].character : nullptr;
        const std::size_t at = drawn ? glyphs[next].offset : offset;
        const int width = drawn ? character->window.Columns() : 0;
        const int height = drawn ? character->window.Rows() : 0;
        const int advance = (drawn ? width : widest) + 1;
        text += "    {" + std::to_string(at) + ", " + std::to_string(width) + ", " + std::to_string(height) + ", "
            + std::to_string(advance) + ", 0, " + std::to_string(drawn ? -baseline : 0) + "}, // " + CodeText(code)
            + "\n";
        if (drawn)
            ++next;
    }
    text += "};\n\n";
    int tallest = 1;
    for (const ExportCharacter* character : sorted)
        tallest = std::max(tallest, character->window.Rows());
    text += "const GFXfont " + name + " PROGMEM = {(uint8_t*)" + name + "Bitmaps, (GFXglyph*)" + name + "Glyphs, "
        + Format("0x%02X", static_cast<unsigned>(first)) + ", " + Format("0x%02X", static_cast<unsigned>(last)) + ", "
        + std::to_string(tallest + 1) + "};\n";
}

void WriteBdf(std::string& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    const std::vector<const ExportCharacter*> sorted = ByCode(characters, LastCode);
    const int baseline = Baseline(characters, options);
    int widest = 1;
    int lowest = 0;
    int highest = 1;
    for (const ExportCharacter* character : sorted) {
        widest = std::max(widest, character->window.Columns());
        lowest = std::min(lowest, baseline - character->window.Rows());
        highest = std::max(highest, baseline);
    }
    const int pixels = highest - lowest;
    text += "STARTFONT 2.1\n";
    text += "FONT -pontmatrix-" + options.name + "-Medium-R-Normal--" + std::to_string(pixels) + "-"
        + std::to_string(pixels * 10) + "-75-75-C-" + std::to_string((widest + 1) * 10) + "-ISO10646-1\n";
    text += "SIZE " + std::to_string(pixels) + " 75 75\n";
    text += "FONTBOUNDINGBOX " + std::to_string(widest) + " " + std::to_string(pixels) + " 0 " + std::to_string(lowest)
        + "\n";
    text += "STARTPROPERTIES 4\nFONT_ASCENT " + std::to_string(highest) + "\nFONT_DESCENT " + std::to_string(-lowest)
        + "\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n";
    text += "CHARS " + std::to_string(sorted.size()) + "\n";
    for (const ExportCharacter* character : sorted) {
        const int width = character->window.Columns();
        const int height = character->window.Rows();
        PutComments(text, *character, "COMMENT ");
        text += "STARTCHAR " + CodeText(character->code) + "\nENCODING " + std::to_string(character->code) + "\n";
        // The scalable width of the advance at this size, in thousandths.
        const int advance = width + 1;
        text += "SWIDTH " + std::to_string(advance * 1000 / pixels) + " 0\nDWIDTH " + std::to_string(advance) + " 0\n";
        text += "BBX " + std::to_string(width) + " " + std::to_string(height) + " 0 "
            + std::to_string(baseline - height) + "\nBITMAP\n";
        for (const unsigned row : BdfRows(*character))
            text += Format(width > ByteBits ? "%04X\n" : "%02X\n", row);
        text += "ENDCHAR\n";
    }
    text += "ENDFONT\n";
}

void WriteCgram(std::string& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    const ExportLayout rows = CgramLayout(options.layout.radix);
    text += "#include <stdint.h>\n\n";
    text += "// " + options.name + ": HD44780 CGRAM, 5 × 8 pont karakterenként; a k. karakter: createChar(k % 8, "
        + options.name + "[k]).\n";
    if (characters.size() > static_cast<std::size_t>(CgramSet))
        text += "// Figyelem: a kijelző egyszerre csak 8 saját karaktert tárol; itt "
            + std::to_string(characters.size()) + " van, 8-as készletekben.\n";
    text += "static const uint8_t " + options.name + "[][8] = {\n";
    for (std::size_t k = 0; k < characters.size(); ++k) {
        if (k % CgramSet == 0)
            text += "    // " + std::to_string(k / CgramSet + 1) + ". készlet\n";
        const ExportCharacter& character = characters[k];
        PutComments(text, character, "//");
        const std::vector<ExportItem> items = LayoutItems(CgramInput(character), CgramWindow, rows);
        text += "    {";
        for (std::size_t i = 0; i < items.size(); ++i)
            text += (i > 0 ? ", " : "") + ItemText(items[i], rows.radix, Syntax::C);
        text += "},\n";
    }
    text += "};\n";
}

} // namespace

std::optional<char32_t> CodeOfName(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    std::size_t at = 0;
    const char32_t single = NextCodePoint(name, at);
    if (at == name.size())
        return single == BadCodePoint ? std::nullopt : std::optional<char32_t>(single);
    const bool prefixed
        = name.starts_with("0x") || name.starts_with("0X") || name.starts_with("U+") || name.starts_with("u+");
    const std::string_view digits = prefixed ? name.substr(2) : std::string_view();
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    // Without a string made for it: the overview reads the code of every
    // name of a font whenever names change.
    std::uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value <= LastCode ? std::optional<char32_t>(value) : std::nullopt;
}

std::string NameOfCode(char32_t code)
{
    // What would break a header line (a line break, NUL, a control that
    // assemblers stop at) or is no character at all (a lone surrogate).
    const bool unfit = code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029
        || (code >= 0xD800 && code <= 0xDFFF) || code > LastCode;
    if (unfit)
        return CodeText(code);
    std::string name;
    AppendUtf8(name, code);
    return name;
}

std::vector<ExportCharacter> ExportCharacters(const OutputLines& output, const ExportOptions& options)
{
    FontIndex index;
    index.Rebuild(output, options.settings);
    std::vector<ExportCharacter> characters;
    characters.reserve(static_cast<std::size_t>(index.Count()));
    for (const FontCharacter& block : index.Characters()) {
        ExportCharacter character;
        character.block = block;
        character.code = CodeOfName(block.name).value_or(options.firstCode + static_cast<char32_t>(characters.size()));
        character.window = block.height > 0 ? GridWindow(block.width, block.height) : options.window;
        character.cells = Inside(block.cells, character.window);
        characters.push_back(std::move(character));
    }
    return characters;
}

std::vector<std::string> ExportProblems(const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    std::vector<std::string> problems;
    std::map<char32_t, std::size_t> seen;
    for (std::size_t k = 0; k < characters.size(); ++k) {
        const ExportCharacter& character = characters[k];
        const std::string called = Called(character, k);
        const int width = character.window.Columns();
        if (options.format == ExportFormat::Asm && width > ByteBits)
            problems.push_back(called + ": " + std::to_string(width)
                + " bites sorai vannak; egy 8 bites adatsor (mint a RETLW) csak az alsó 8 bitet viszi át");
        if (options.format == ExportFormat::Cgram
            && (width > CgramWindow.Columns() || character.window.Rows() > CgramWindow.Rows()))
            problems.push_back(called + ": " + std::to_string(width) + " × " + std::to_string(character.window.Rows())
                + " pont, nagyobb, mint a HD44780 5 × 8 pontos karaktere");
        if (character.block.disagrees)
            problems.push_back(called + ": az adatsorai eltérnek a rekordjától (kézi szerkesztés?)");
        if (character.block.malformed)
            problems.push_back(called + ": a rekordja nem 36 betű „A” és „P” között");
        if (const auto [before, fresh] = seen.emplace(character.code, k); !fresh)
            problems.push_back(called + " és " + Called(characters[before->second], before->second)
                + ": ugyanaz a kódjuk (" + CodeText(character.code) + ")");
        if (k > 0 && OneCharacter(character.block.name) && OneCharacter(characters[k - 1].block.name)
            && character.code != characters[k - 1].code + 1 && character.code != characters[k - 1].code)
            problems.push_back(Called(characters[k - 1], k - 1) + " után " + called
                + " jön: a kódjaik között rés van, vagy rossz a sorrend");
        if (options.format == ExportFormat::Gfx && character.code > LastGfxCode)
            problems.push_back(called + ": a kódja (" + CodeText(character.code)
                + ") nagyobb, mint amit az Adafruit GFX betűkészlete tárol (U+FFFF)");
    }
    if (options.format == ExportFormat::Cgram && characters.size() > static_cast<std::size_t>(CgramSet))
        problems.push_back("HD44780: " + std::to_string(characters.size())
            + " karakter, de a kijelző egyszerre csak 8 saját karaktert tárol");
    return problems;
}

DotGrid::CellSet ExportedCells(const ExportCharacter& character, const ExportOptions& options)
{
    switch (options.format) {
    case ExportFormat::Asm: {
        const BlockCodec codec(options.settings);
        DotGrid::CellSet cells;
        int r = 0;
        for (const std::string& line : codec.DataLines(character.cells, character.window)) {
            ++r;
            const auto bits = codec.DataBits(line);
            for (std::size_t c = 0; bits && c < bits->size(); ++c) {
                if ((*bits)[c] == '1')
                    Put(cells, r, static_cast<int>(c) + 1);
            }
        }
        return cells;
    }
    case ExportFormat::Pic: {
        const ExportLayout layout = PicLayout(options.layout);
        return LayoutCells(LayoutItems(character.cells, character.window, layout), character.window, layout);
    }
    case ExportFormat::C:
        return LayoutCells(
            LayoutItems(character.cells, character.window, options.layout), character.window, options.layout);
    case ExportFormat::Gfx:
        return GfxCells(GfxBytes(character), character.window);
    case ExportFormat::Bdf:
        return BdfCells(BdfRows(character), character.window);
    case ExportFormat::Cgram: {
        const ExportLayout rows = CgramLayout(options.layout.radix);
        return LayoutCells(LayoutItems(CgramInput(character), CgramWindow, rows), CgramWindow, rows);
    }
    }
    return {};
}

std::string ExportText(const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    std::string text;
    switch (options.format) {
    case ExportFormat::Asm:
        WriteAsm(text, characters, options);
        break;
    case ExportFormat::Pic:
        WritePic(text, characters, options);
        break;
    case ExportFormat::C:
        WriteC(text, characters, options);
        break;
    case ExportFormat::Gfx:
        WriteGfx(text, characters, options);
        break;
    case ExportFormat::Bdf:
        WriteBdf(text, characters, options);
        break;
    case ExportFormat::Cgram:
        WriteCgram(text, characters, options);
        break;
    }
    return text;
}

} // namespace glyph
