#pragma once

#include "block/BlockCodec.h"
#include "block/BlockStream.h"
#include "block/OutputSettings.h"
#include "block/Problem.h"
#include "formats/CodePage.h"
#include "formats/ExportFormat.h"
#include "formats/ExportLayout.h"
#include "formats/FormatRegistry.h"
#include "text/OutputLines.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// The output's font in the form its target needs.

struct ExportOptions {
    const ExportFormat* format = &DefaultFormat();
    ExportLayout layout;
    // What the tables are called in C.
    std::string name = "font";
    // The texts the blocks are found with, and the blocks of the editor's
    // own format written with.
    OutputSettings settings;
    // The code of a character whose name is no code: its place after this.
    char32_t firstCode = 0x20;
    // The size of a character without data lines.
    GridWindow window{5, 7};
    // Rows from the top to the baseline; 0 for the bottom of the tallest.
    int baseline = 0;
    // C: a table of each character's width too, for proportional fonts.
    bool widths = false;
    // A character as wide as its ink, blank columns at its left and right
    // dropped (one with no lit dot keeps its block's width), so that text
    // is set proportionally: the advance in gfx and bdf, the width byte in
    // max7219, the widths table in c.
    bool proportional = false;
    // What ends each line of the editor's own blocks: the input's breaks,
    // as its copies have them.
    std::string lineBreak = "\n";
    // The table formats: one character for every code from the first to
    // the last, a blank one where the font has none, so that a firmware
    // finds the character of a code at (code - first) times its items.
    bool byCode = false;
    // Where a C table is kept: in RAM as any constant, in an AVR's flash
    // through PROGMEM, or in its __flash address space.
    enum class Memory { Ram, Progmem, Flash };
    Memory memory = Memory::Ram;
    // C: each character's dots drawn in comments beside its numbers.
    bool pictures = false;
    // The 8-bit character set the firmware prints in: each character is put
    // at its code there.
    CodePage codePage = CodePage::Unicode;
};

// One character to export, in output order.
struct ExportCharacter {
    FontCharacter block;
    // Its code in the code page, or the character's own where none is.
    char32_t code = 0;
    // The character it stands for, as its name says: a firmware printing
    // text looks it up by this.
    char32_t character = 0;
    // The code page has no place for it: it is told, and left out.
    bool outsidePage = false;
    // A code the font has no character for, filled in by code. Beside the
    // other flag, as padding after each made every character of a large
    // font a sixteenth larger (convertbench's rows).
    bool blank = false;
    // The block's size, or the default one where it has no data lines.
    GridWindow window;
    // Its dots inside the window only.
    DotGrid::CellSet cells;
};

// A character read from a table or a font, named after its code.
ExportCharacter ReadCharacter(char32_t code, GridWindow window, const DotGrid::CellSet& cells);

// A value a library's font keeps: of a glyph (its code), or of the font
// (NoCode), an item of an array counted by index.
struct FontField {
    static constexpr char32_t NoCode = 0xFFFFFFFF;
    char32_t code = NoCode;
    std::string_view field;
    int index = -1;
    std::int64_t value = 0;
};

// A font of a display library's format read back.
struct LibraryFont {
    // What the font is called in its source, and what writes it again:
    // its baseline, and whether its characters are as wide as their ink.
    std::string name;
    int baseline = 0;
    bool proportional = false;
    // Each glyph as a character named by its code, placed as the library
    // places it.
    std::vector<ExportCharacter> characters;
    // What the editor cannot hold as it is: glyphs past 12 × 12.
    std::vector<Problem> problems;
    // Every value read, in order, to tell where the bytes written again
    // differ from the source's.
    std::vector<FontField> fields;
};

// A glyph as a library keeps it: its box, x from the pen and top the row
// of the line its first row stands on (1 for the line's top), its advance,
// and its dots row by row from the top.
struct LibraryGlyph {
    char32_t code = 0;
    int width = 0;
    int height = 0;
    int x = 0;
    int top = 1;
    int advance = 0;
    std::vector<bool> dots;
};

// A glyph's dots from bitmap bytes kept as GFX and LVGL keep them (rows
// run on, the first dot in the top bit) from offset on, each byte also a
// value of the font's, under field.
void ReadPackedBits(LibraryFont& font, LibraryGlyph& glyph, const std::vector<std::int64_t>& bytes, std::int64_t offset,
    std::string_view field);

// The glyphs as the font's characters, in lines rows high: proportional
// where every glyph with ink starts at the pen and advances one past it,
// each character otherwise as wide as its advance less one. A glyph past
// 12 × 12 is told and left out.
void PutGlyphs(LibraryFont& font, const std::vector<LibraryGlyph>& glyphs, int rows);

// The font of a library's format that text holds, found by the first
// format of the registry that reads one, and that format.
struct FoundFont {
    const ExportFormat* format = nullptr;
    LibraryFont font;
};
std::optional<FoundFont> FindLibraryFont(std::string_view text);

// Where the font written again in format differs from its source: each
// glyph's first differing value, a few at most.
std::vector<Problem> SourceDifferences(const ExportFormat& format, const LibraryFont& font);

// The first code of the characters whose names are none, as it is given:
// 0x20, U+0020 or the decimal 32; nothing for any other text.
std::optional<char32_t> FirstCodeOf(std::string_view text);

// The name is a C identifier, which every table is called by.
bool IsTableName(std::string_view name);

// Why given is refused as the first code, or as the name.
std::string NoFirstCode(std::string_view given);
std::string NoTableName(std::string_view given);

// The characters of the output, found as the editor finds them.
std::vector<ExportCharacter> ExportCharacters(const OutputLines& output, const ExportOptions& options);
// The same of a text read in pieces, as the converter reads its input:
// read is handed what takes each piece, and what is told, before the
// pieces of a file, how many bytes they hold; the characters are read as
// the pieces come, the whole text never held, cut into ranges as cut says.
struct TextPieces {
    std::function<void(std::string_view piece)> piece;
    std::function<void(std::size_t bytes)> sized;
    // Where the next piece of at most so many bytes may be read into, and
    // then handed to piece where it stands (BlockStream::Room).
    std::function<std::span<char>(std::size_t most)> room;
};
std::vector<ExportCharacter> ExportCharacters(const std::function<void(const TextPieces&)>& read,
    const ExportOptions& options, const BlockStream::Cut& cut = BlockStream::MachineCut());

// Each character's code set from the character it stands for: its code
// in the code page of the options, where the format takes one.
void PlaceInCodePage(std::vector<ExportCharacter>& characters, const ExportOptions& options);

// The characters by code up to last, each code once, as fonts keyed by
// code need them.
std::vector<const ExportCharacter*> ByCode(const std::vector<ExportCharacter>& characters, char32_t last);

// One character for every code from the lowest to the highest, the first
// of each code, and a blank one, of the size most characters have (or
// fallback), where the font has none; of the characters up to last only.
std::vector<ExportCharacter> FilledByCode(const std::vector<ExportCharacter>& characters, GridWindow fallback,
    char32_t last = std::numeric_limits<char32_t>::max());
// Where in a font's characters by code (as ByCode gives them) the first
// whose code is code or above stands, for codes asked for one after
// another, as a writer of a range of codes asks: found from the last one,
// and looked up wherever a code does not follow the last.
class CodeWalk {
public:
    std::size_t At(const std::vector<const ExportCharacter*>& byCode, char32_t code);

private:
    std::size_t m_next = 0;
    char32_t m_following = 0;
    bool m_walking = false;
};

// The same characters found by their place from the first code on, the
// font's own not copied, for a writer that makes them on many threads
// (convertbench's --format max7219): the character of the place, or the
// blank of its code made in blank. Places asked for in turn are found in
// turn; any other is looked up.
class FontByCode {
public:
    FontByCode(const std::vector<ExportCharacter>& characters, GridWindow fallback, char32_t last);

    // How many places, and the code of the first.
    std::size_t Count() const { return m_count; }
    char32_t First() const { return m_byCode.empty() ? 0 : m_byCode.front()->code; }
    // The font's own characters by code, each code once, and whether a
    // place is a blank.
    const std::vector<const ExportCharacter*>& Characters() const { return m_byCode; }
    bool HasBlanks() const { return m_count > m_byCode.size(); }
    // A blank of the common window, made once for each user.
    ExportCharacter Blank() const;
    // What a user keeps of its place in the walk: its blank, and where the
    // next character by code is.
    struct Walk {
        ExportCharacter blank;
        CodeWalk codes;
    };
    const ExportCharacter& At(std::size_t place, Walk& walk) const;

private:
    std::vector<const ExportCharacter*> m_byCode;
    GridWindow m_window;
    std::size_t m_count = 0;
};

// What keeps the export from being right: rows wider than the target
// takes, data lines that disagree with the record, codes used twice, gaps
// in a run of one-letter names, characters larger, codes higher or more
// than the format's target holds.
std::vector<Problem> ExportProblems(const std::vector<ExportCharacter>& characters, const ExportOptions& options);

// A problem worded for a list, its characters named as those of the export.
std::string ExportProblemText(const Problem& problem, const std::vector<ExportCharacter>& characters);
// The same, put at the end of text.
void PutExportProblemText(std::string& text, const Problem& problem, const std::vector<ExportCharacter>& characters);

// The same, each a line worded for a list.
std::vector<std::string> ExportProblemTexts(
    const std::vector<ExportCharacter>& characters, const ExportOptions& options);

// The whole text of the export, written to text as it is made.
void WriteExport(TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options);
// The same, kept whole.
std::string ExportText(const std::vector<ExportCharacter>& characters, const ExportOptions& options);

} // namespace glyph
