#include "formats/FontExport.h"

#include "block/BlockStream.h"
#include "block/CharacterCode.h"
#include "block/FontIndex.h"
#include "block/ProblemText.h"
#include "grid/GridTransforms.h"
#include "support/InParallel.h"
#include "support/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <iterator>
#include <limits>

namespace glyph {
namespace {

bool OneCharacter(std::string_view name)
{
    // True for exactly one well-formed code point: NextCodePoint moves the position on, and
    // anything left after it means a longer name.
    std::size_t at = 0;
    return !name.empty() && NextCodePoint(name, at) != BadCodePoint && at == name.size();
}

} // namespace

std::optional<LibraryFont> ExportFormat::ReadFont(std::string_view /*text*/) const
{
    return std::nullopt;
}

ExportCharacter ReadCharacter(char32_t code, GridWindow window, const DotGrid::CellSet& cells)
{
    ExportCharacter character;
    character.code = code;
    character.character = code;
    character.window = window;
    character.cells = cells;
    FontCharacter& block = character.block;
    block.cells = cells;
    block.hasHeader = true;
    block.name = NameOfCode(code);
    block.width = window.Columns();
    block.height = window.Rows();
    return character;
}

void ReadPackedBits(LibraryFont& font, LibraryGlyph& glyph, const std::vector<std::int64_t>& bytes, std::int64_t offset,
    std::string_view field)
{
    constexpr int ByteBits = 8;
    const auto dots = static_cast<std::int64_t>(glyph.width) * glyph.height;
    for (std::int64_t b = 0; b < (dots + ByteBits - 1) / ByteBits; ++b) {
        const auto at = static_cast<std::size_t>(offset + b);
        font.fields.push_back({glyph.code, field, static_cast<int>(b), at < bytes.size() ? bytes[at] : -1});
    }
    for (std::int64_t bit = 0; bit < dots; ++bit) {
        const auto at = static_cast<std::size_t>(offset + bit / ByteBits);
        glyph.dots.push_back(at < bytes.size() && (bytes[at] & (0x80 >> (bit % ByteBits))) != 0);
    }
}

void PutGlyphs(LibraryFont& font, const std::vector<LibraryGlyph>& glyphs, int rows)
{
    const auto inked = [](const LibraryGlyph& glyph) { return glyph.width > 0 && glyph.height > 0; };
    // Glyphs that start at the pen and advance one past their ink are the
    // characters of a proportional font, whose advance is its ink's: read
    // so, a narrow one (a dot one wide) keeps it.
    font.proportional = std::any_of(glyphs.begin(), glyphs.end(), inked)
        && std::all_of(glyphs.begin(), glyphs.end(), [&inked](const LibraryGlyph& glyph) {
               return !inked(glyph) || (glyph.x == 0 && glyph.advance == glyph.width + 1);
           });
    for (const LibraryGlyph& glyph : glyphs) {
        const bool ink = inked(glyph);
        // A glyph left of the pen is moved to it; its offset then comes
        // out otherwise, and is told so.
        const int left = std::max(glyph.x, 0) + 1;
        const int columns = std::max({GridWindow::MinimumSide,
            font.proportional && ink ? glyph.width : glyph.advance - 1, ink ? left + glyph.width - 1 : 0});
        const int height = std::max({GridWindow::MinimumSide, rows, ink ? glyph.top + glyph.height - 1 : 0});
        if (columns > GridSide || height > GridSide || (ink && glyph.top < 1)) {
            font.problems.emplace_back(
                problem::GlyphTooLarge{glyph.code, std::max(columns, glyph.width), std::max(height, glyph.height)});
            continue;
        }
        DotGrid::CellSet cells;
        for (int y = 0; ink && y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                if (glyph.dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.width)
                        + static_cast<std::size_t>(x)])
                    cells.set(static_cast<std::size_t>(DotGrid::CellIndex(glyph.top + y, left + x) - 1));
            }
        }
        font.characters.push_back(ReadCharacter(glyph.code, GridWindow(columns, height), cells));
    }
}

std::optional<FoundFont> FindLibraryFont(std::string_view text)
{
    // Every format looks at the text on a thread of its own, and the first
    // in the registry's order that finds its font has it: one after
    // another, the looks at a large table that is no library's font were a
    // seventh of reading it (convertbench's "--from table").
    const std::vector<const ExportFormat*>& formats = ExportFormats();
    std::vector<std::optional<LibraryFont>> found(formats.size());
    InParallel(formats.size(), [&](std::size_t k) { found[k] = formats[k]->ReadFont(text); });
    for (std::size_t k = 0; k < formats.size(); ++k) {
        if (found[k])
            return FoundFont{formats[k], std::move(*found[k])};
    }
    return std::nullopt;
}

std::vector<Problem> SourceDifferences(const ExportFormat& format, const LibraryFont& font)
{
    constexpr std::size_t MostTold = 10;
    ExportOptions options;
    options.format = &format;
    options.layout = format.DefaultLayout();
    options.name = font.name;
    options.baseline = font.baseline;
    options.proportional = font.proportional;
    const std::optional<LibraryFont> again = format.ReadFont(ExportText(font.characters, options));
    const std::vector<FontField> none;
    const std::vector<FontField>& written = again ? again->fields : none;
    std::vector<Problem> problems;
    char32_t lastTold = FontField::NoCode - 1;
    for (std::size_t k = 0; k < std::max(font.fields.size(), written.size()) && problems.size() < MostTold; ++k) {
        const FontField* source = k < font.fields.size() ? &font.fields[k] : nullptr;
        const FontField* now = k < written.size() ? &written[k] : nullptr;
        if (source != nullptr && now != nullptr && source->code == now->code && source->field == now->field
            && source->index == now->index && source->value == now->value)
            continue;
        const FontField& said = source != nullptr ? *source : *now;
        // Past a value missing on one side, the rest would differ by place.
        const bool apart = source == nullptr || now == nullptr || source->field != now->field
            || source->code != now->code || source->index != now->index;
        // Values out of step after a difference told follow from it.
        if (said.code != lastTold && !(apart && !problems.empty()))
            problems.emplace_back(problem::SourceDiffers{said.code, said.code == FontField::NoCode, said.field,
                said.index, source != nullptr ? source->value : -1, now != nullptr && !apart ? now->value : -1});
        lastTold = said.code;
        if (apart)
            break;
    }
    return problems;
}

std::optional<char32_t> FirstCodeOf(std::string_view text)
{
    // A prefix alone, such as 0x, is no code. Text without a prefix is read as decimal.
    if (text.starts_with("0x") || text.starts_with("0X") || text.starts_with("U+") || text.starts_with("u+"))
        return text.size() > 2 ? CodeOfName(text) : std::nullopt;
    std::uint32_t value = 0;
    // The whole text must be digits: 32 passes, while 32x stops before its end and is refused, as
    // is a number too large for 32 bits or above LastCode.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > LastCode)
        return std::nullopt;
    return value;
}

bool IsTableName(std::string_view name)
{
    // The letters are spelled out so that only ASCII passes, whatever the locale: a name with á is
    // refused, and so is one that starts with a digit.
    constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
    if (name.empty() || letters.find(name.front()) == std::string_view::npos
        || name.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_")
            != std::string_view::npos)
        return false;
    // Reserved to the compiler and its library: __x and _X.
    if (name.size() > 1 && name[0] == '_' && (name[1] == '_' || (name[1] >= 'A' && name[1] <= 'Z')))
        return false;
    // The words of C and of C++ (an Arduino sketch is C++), and the types
    // the tables are written with or beside.
    static constexpr std::string_view taken[] = {"alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand",
        "bitor", "bool", "break", "case", "catch", "char", "char16_t", "char32_t", "char8_t", "class", "co_await",
        "co_return", "co_yield", "compl", "concept", "const", "const_cast", "consteval", "constexpr", "constinit",
        "continue", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit",
        "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable",
        "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected",
        "public", "register", "reinterpret_cast", "requires", "restrict", "return", "short", "signed", "sizeof",
        "static", "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw",
        "true", "try", "typedef", "typeid", "typename", "typeof", "union", "unsigned", "using", "virtual", "void",
        "volatile", "wchar_t", "while", "xor", "xor_eq", "int8_t", "int16_t", "int32_t", "int64_t", "uint8_t",
        "uint16_t", "uint32_t", "uint64_t", "intptr_t", "uintptr_t", "intmax_t", "uintmax_t", "size_t", "ptrdiff_t",
        "NULL", "PROGMEM", "GFXfont", "GFXglyph", "main"};
    // The match is exact in case, so int is taken while Int is free.
    return std::find(std::begin(taken), std::end(taken), name) == std::end(taken);
}

std::string NoFirstCode(std::string_view given)
{
    return "az első kód 0x20, U+0020 vagy 32 alakú lehet, nem " + std::string(given);
}

std::string NoTableName(std::string_view given)
{
    return "a név csak C-azonosító lehet (betűk, számjegyek, aláhúzás), de nem a C vagy a C++ kulcsszava, típusneve "
           "vagy foglalt neve (mint az __x és az _X): "
        + std::string(given);
}

namespace {

// The window most characters have, of those up to last: a blank character
// takes it, so that a table of one size stays one.
GridWindow CommonWindow(const std::vector<ExportCharacter>& characters, GridWindow fallback,
    char32_t last = std::numeric_limits<char32_t>::max())
{
    // Counted in a table of every size, the narrowest and then the lowest
    // first, so that a tie goes to the first of them; a range of the font
    // on each thread, in a table of its own (convertbench's rows).
    using Counts = std::array<std::array<std::size_t, GridSide + 1>, GridSide + 1>;
    constexpr std::size_t LeastRange = 8192;
    struct alignas(64) RangeCounts {
        Counts counts{};
    };
    std::vector<RangeCounts> ranges(ParallelRanges(characters.size(), LeastRange));
    InParallelRanges(characters.size(), LeastRange, [&](std::size_t part, std::size_t begin, std::size_t end) {
        Counts& own = ranges[part].counts;
        for (std::size_t k = begin; k < end; ++k) {
            const ExportCharacter& character = characters[k];
            if (character.code <= last)
                ++own[static_cast<std::size_t>(character.window.Columns())]
                     [static_cast<std::size_t>(character.window.Rows())];
        }
    });
    Counts counts{};
    for (const RangeCounts& range : ranges) {
        for (std::size_t columns = 0; columns < counts.size(); ++columns) {
            for (std::size_t rows = 0; rows < counts[columns].size(); ++rows)
                counts[columns][rows] += range.counts[columns][rows];
        }
    }
    std::size_t most = 0;
    GridWindow common = fallback;
    for (int columns = 0; columns <= GridSide; ++columns) {
        for (int rows = 0; rows <= GridSide; ++rows) {
            const std::size_t count = counts[static_cast<std::size_t>(columns)][static_cast<std::size_t>(rows)];
            if (count > most) {
                most = count;
                common = GridWindow(columns, rows);
            }
        }
    }
    return common;
}

// Both are needed: the caller's wish is ignored for a format that cannot be read by place.
bool WrittenByCode(const ExportOptions& options)
{
    return options.byCode && options.format->TakesByCode();
}

} // namespace

std::vector<const ExportCharacter*> ByCode(const std::vector<ExportCharacter>& characters, char32_t last)
{
    // Kept in their order within a code, so that the first of each stays.
    // A font most often comes in code order, each code once, which is seen
    // as its characters are taken: sorting it anyway showed in every export
    // by code, and so did looking through the characters again for order
    // and for repeats. Each range is taken on a thread of its own, its
    // order seen within it and then against the range before
    // (convertbench's rows).
    struct alignas(64) Range {
        std::vector<const ExportCharacter*> taken;
        bool inOrder = true;
        bool repeats = false;
    };
    constexpr std::size_t LeastRange = 8192;
    std::vector<Range> ranges(ParallelRanges(characters.size(), LeastRange));
    InParallelRanges(characters.size(), LeastRange, [&](std::size_t part, std::size_t begin, std::size_t end) {
        Range& range = ranges[part];
        range.taken.reserve(end - begin);
        for (std::size_t k = begin; k < end; ++k) {
            const ExportCharacter& character = characters[k];
            if (character.code > last)
                continue;
            if (!range.taken.empty()) {
                const char32_t before = range.taken.back()->code;
                range.inOrder = range.inOrder && before <= character.code;
                range.repeats = range.repeats || before == character.code;
            }
            range.taken.push_back(&character);
        }
    });
    std::vector<const ExportCharacter*> sorted;
    std::size_t total = 0;
    for (const Range& range : ranges)
        total += range.taken.size();
    sorted.reserve(total);
    bool inOrder = true;
    bool repeats = false;
    for (const Range& range : ranges) {
        if (!sorted.empty() && !range.taken.empty()) {
            const char32_t before = sorted.back()->code;
            inOrder = inOrder && before <= range.taken.front()->code;
            repeats = repeats || before == range.taken.front()->code;
        }
        inOrder = inOrder && range.inOrder;
        repeats = repeats || range.repeats;
        sorted.insert(sorted.end(), range.taken.begin(), range.taken.end());
    }
    const auto byCode = [](const ExportCharacter* a, const ExportCharacter* b) { return a->code < b->code; };
    if (!inOrder)
        std::stable_sort(sorted.begin(), sorted.end(), byCode);
    if (!inOrder || repeats)
        sorted.erase(std::unique(sorted.begin(), sorted.end(),
                         [](const ExportCharacter* a, const ExportCharacter* b) { return a->code == b->code; }),
            sorted.end());
    return sorted;
}

std::vector<ExportCharacter> FilledByCode(
    const std::vector<ExportCharacter>& characters, GridWindow fallback, char32_t last)
{
    const FontByCode font(characters, fallback, last);
    std::vector<ExportCharacter> filled;
    filled.reserve(font.Count());
    FontByCode::Walk walk{font.Blank(), {}};
    for (std::size_t place = 0; place < font.Count(); ++place)
        filled.push_back(font.At(place, walk));
    return filled;
}

FontByCode::FontByCode(const std::vector<ExportCharacter>& characters, GridWindow fallback, char32_t last)
    : m_byCode(ByCode(characters, last))
    , m_window(CommonWindow(characters, fallback, last))
    , m_count(m_byCode.empty() ? 0 : static_cast<std::size_t>(m_byCode.back()->code - m_byCode.front()->code) + 1)
{
}

ExportCharacter FontByCode::Blank() const
{
    ExportCharacter blank;
    blank.window = m_window;
    blank.blank = true;
    blank.block.width = m_window.Columns();
    blank.block.height = m_window.Rows();
    return blank;
}

std::size_t CodeWalk::At(const std::vector<const ExportCharacter*>& byCode, char32_t code)
{
    if (m_walking && code == m_following) {
        // Each code at most once: the one before, if it was there, is passed.
        if (m_next < byCode.size() && byCode[m_next]->code < code)
            ++m_next;
    } else {
        m_next = static_cast<std::size_t>(
            std::lower_bound(byCode.begin(), byCode.end(), code,
                [](const ExportCharacter* character, char32_t wanted) { return character->code < wanted; })
            - byCode.begin());
    }
    m_walking = true;
    m_following = code + 1;
    return m_next;
}

const ExportCharacter& FontByCode::At(std::size_t place, Walk& walk) const
{
    const char32_t code = First() + static_cast<char32_t>(place);
    const std::size_t next = walk.codes.At(m_byCode, code);
    if (next < m_byCode.size() && m_byCode[next]->code == code)
        return *m_byCode[next];
    walk.blank.code = code;
    walk.blank.block.name = NameOfCode(code);
    return walk.blank;
}

namespace {

// Where the character stands in the code page, once it is known which
// character it is.
void PlaceInPage(ExportCharacter& character, const ExportOptions& options)
{
    const bool paged = options.codePage != CodePage::Unicode && options.format->TakesCodePage();
    const auto inPage = paged ? CodeInPage(character.character, options.codePage) : character.character;
    character.code = inPage.value_or(character.character);
    character.outsidePage = !inPage;
}

// The character of a block put after the others: one without a name that
// is a code takes its place after the first code, counted among these
// characters; false for such a one. Made where it is kept, as an export
// makes one for every block (convertbench's rows). It is placed in the
// code page at once, on the thread that reads the block: a look through
// all characters once they were read stood on one thread at the end of
// reading. A character named by no code is placed by its place among those
// before it, which the caller may raise; it places the character again
// then.
bool PutExportedBlock(std::vector<ExportCharacter>& characters, FontCharacter&& block, const ExportOptions& options)
{
    const std::size_t count = characters.size();
    ExportCharacter& character = characters.emplace_back();
    const std::optional<char32_t> named = CodeOfName(block.name);
    character.character = named.value_or(options.firstCode + static_cast<char32_t>(count));
    character.window = block.height > 0 ? GridWindow(block.width, block.height) : options.window;
    character.cells = ClearOutside(block.cells, character.window);
    character.block = std::move(block);
    PlaceInPage(character, options);
    return named.has_value();
}

} // namespace

std::vector<ExportCharacter> ExportCharacters(const OutputLines& output, const ExportOptions& options)
{
    FontIndex index;
    index.Rebuild(output, options.settings);
    std::vector<ExportCharacter> characters;
    characters.reserve(static_cast<std::size_t>(index.Count()));
    for (FontCharacter& block : index.Characters())
        PutExportedBlock(characters, std::move(block), options);
    return characters;
}

std::vector<ExportCharacter> ExportCharacters(
    const std::function<void(const TextPieces&)>& read, const ExportOptions& options, const BlockStream::Cut& cut)
{
    std::vector<ExportCharacter> characters;
    // Each range's characters are made on its own thread, and placed after
    // those before them once all are read; so are the places of those
    // named by no code. Each range's lists on cache lines of their own, as
    // their threads write them all the time.
    struct alignas(64) Range {
        std::vector<ExportCharacter> characters;
        std::vector<std::size_t> unnamed;
    };
    std::vector<Range> ranges(2 * cut.ranges);
    const auto found = [&](std::size_t range, FontCharacter&& block) {
        Range& own = ranges[range];
        if (!PutExportedBlock(own.characters, std::move(block), options))
            own.unnamed.push_back(own.characters.size() - 1);
    };
    const auto gathered = [&](std::size_t range, int lineBase) {
        Range& own = ranges[range];
        const std::size_t first = characters.size();
        characters.insert(characters.end(), std::make_move_iterator(own.characters.begin()),
            std::make_move_iterator(own.characters.end()));
        for (auto at = characters.begin() + static_cast<std::ptrdiff_t>(first); at != characters.end(); ++at)
            at->block.recordLine += lineBase;
        for (const std::size_t at : own.unnamed) {
            ExportCharacter& character = characters[first + at];
            character.character += static_cast<char32_t>(first);
            PlaceInPage(character, options);
        }
        own.characters.clear();
        own.unnamed.clear();
    };
    BlockStream blocks(options.settings, {found, gathered}, cut);
    // Room for as many characters as a file of its size may hold, made at
    // once: grown by doubling, they were moved again and again, a seventh
    // of the time (convertbench's rows). A block is seldom shorter than a
    // header, a record and three data lines; room never written to is
    // never given memory.
    constexpr std::size_t ShortBlock = 64;
    const auto sized = [&characters](std::size_t bytes) { characters.reserve(characters.size() + bytes / ShortBlock); };
    read({[&blocks](std::string_view piece) { blocks.Add(piece); }, sized,
        [&blocks](std::size_t most) { return blocks.Room(most); }});
    blocks.End();
    return characters;
}

void PlaceInCodePage(std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    for (ExportCharacter& character : characters)
        PlaceInPage(character, options);
}

namespace {

// Where a character's code was first used, when another was first.
constexpr std::size_t FirstOfItsCode = std::numeric_limits<std::size_t>::max();
// The code that stands for a character the code page has no place for,
// which no character has.
constexpr char32_t OutsidePage = std::numeric_limits<char32_t>::max();
// Characters a thread checks at least.
constexpr std::size_t LeastCheckRange = 4096;

// Whether every character has a place in the code page and a code past
// the one before it; each range looked at on a thread of its own.
bool EachCodeInOrder(const std::vector<ExportCharacter>& characters)
{
    const std::size_t ranges = ParallelRanges(characters.size(), LeastCheckRange);
    std::vector<char> inOrder(ranges, 0);
    InParallelRanges(characters.size(), LeastCheckRange, [&](std::size_t part, std::size_t begin, std::size_t end) {
        bool good = true;
        for (std::size_t k = begin; k < end && good; ++k)
            good = !characters[k].outsidePage && (k == begin || characters[k].code > characters[k - 1].code);
        inOrder[part] = good ? 1 : 0;
    });
    for (std::size_t part = 0; part < ranges; ++part) {
        const std::size_t begin = RangeBegin(characters.size(), ranges, part);
        if (inOrder[part] == 0 || (part > 0 && characters[begin].code <= characters[begin - 1].code))
            return false;
    }
    return true;
}

// What every character is checked against.
struct Checks {
    const ExportOptions& options;
    FormatLimits limits;
    bool byCode = false;
    bool paged = false;
    // The size most characters have, where the format takes them by code.
    GridWindow common;
};

// The problems of character k, in the order they are told, at the end of
// found.
void CharacterProblems(std::vector<Problem>& found, const std::vector<ExportCharacter>& characters, std::size_t k,
    const Checks& checks, std::size_t firstOfCode)
{
    const ExportOptions& options = checks.options;
    const FormatLimits& limits = checks.limits;
    const bool byCode = checks.byCode;
    const bool paged = checks.paged;
    const GridWindow common = checks.common;
    const ExportCharacter& character = characters[k];
    if (character.outsidePage) {
        found.emplace_back(problem::NotInCodePage{k, character.character, CodePageId(options.codePage)});
        return;
    }
    const GridWindow size = character.window;
    if (limits.rowBits && size.Columns() > *limits.rowBits)
        found.emplace_back(problem::RowsTooWide{k, size.Columns(), *limits.rowBits});
    if (limits.window && (size.Columns() > limits.window->Columns() || size.Rows() > limits.window->Rows()))
        found.emplace_back(problem::TooLarge{k, size, *limits.window, limits.target});
    if (options.format->TakesByCode() && size != common)
        found.emplace_back(problem::SizeDiffers{k, size, common});
    if (character.block.disagrees)
        found.emplace_back(problem::DataLinesDisagree{k});
    if (character.block.malformed)
        found.emplace_back(problem::MalformedRecord{k});
    if (firstOfCode != FirstOfItsCode)
        found.emplace_back(problem::CodeRepeated{k, firstOfCode, character.code, paged});
    // By code, a gap is filled, and told as the codes filled blank.
    if (!byCode && k > 0 && OneCharacter(character.block.name) && OneCharacter(characters[k - 1].block.name)
        && character.code != characters[k - 1].code + 1 && character.code != characters[k - 1].code)
        found.emplace_back(problem::CodeGap{k - 1, k});
    if (limits.lastCode && character.code > *limits.lastCode)
        found.emplace_back(problem::CodeTooHigh{k, character.code, *limits.lastCode, limits.target});
    if (limits.firstCode && character.code < *limits.firstCode)
        found.emplace_back(problem::CodeTooLow{k, character.code, *limits.firstCode, limits.target});
}

} // namespace

std::vector<Problem> ExportProblems(const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    const FormatLimits limits = options.format->Limits();
    const bool byCode = WrittenByCode(options);
    const bool paged = options.codePage != CodePage::Unicode && options.format->TakesCodePage();
    // Most fonts come in code order, each code once, in the code page:
    // then their codes are read off the characters as they stand. Else
    // each character is placed beside its code, in code order, the first
    // of a code first: where a code was first used, and which codes the
    // font lacks, read off it (convertbench's rows, where a tree of the
    // codes took a tenth of the time).
    const bool inOrder = EachCodeInOrder(characters);
    std::vector<std::pair<char32_t, std::size_t>> seen;
    std::vector<std::size_t> firstOfCode;
    if (!inOrder) {
        seen.resize(characters.size());
        // Each range's codes fetched on a thread of its own, those outside
        // the code page then left out.
        InParallelRanges(characters.size(), LeastCheckRange, [&](std::size_t, std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k)
                seen[k] = {characters[k].outsidePage ? OutsidePage : characters[k].code, k};
        });
        seen.erase(std::remove_if(seen.begin(), seen.end(),
                       [](const std::pair<char32_t, std::size_t>& each) { return each.first == OutsidePage; }),
            seen.end());
        std::sort(seen.begin(), seen.end());
        firstOfCode.assign(characters.size(), FirstOfItsCode);
        for (std::size_t at = 1, runStart = 0; at < seen.size(); ++at) {
            if (seen[at].first == seen[runStart].first)
                firstOfCode[seen[at].second] = seen[runStart].second;
            else
                runStart = at;
        }
    }
    // The codes in code order: how many, and each.
    const std::size_t codes = inOrder ? characters.size() : seen.size();
    const auto codeAt = [&](std::size_t at) { return inOrder ? characters[at].code : seen[at].first; };
    // A table read by a character's place holds one size: the one most
    // characters have. Other formats need no look through the characters
    // for it (convertbench's rows).
    const Checks checks{options, limits, byCode, paged,
        options.format->TakesByCode() ? CommonWindow(characters, options.window) : options.window};
    // What follows the characters' own problems, found first, so that
    // those of tens of thousands of characters need not be moved to make
    // room for them (convertbench's rows).
    std::vector<Problem> after;
    if (byCode) {
        // Each run of codes the font lacks, between its lowest and highest.
        for (std::size_t at = 1; at < codes; ++at) {
            if (codeAt(at) > codeAt(at - 1) + 1)
                after.emplace_back(problem::BlankCodes{codeAt(at - 1) + 1, codeAt(at) - 1, paged});
        }
    }
    const std::vector<Problem> own = options.format->Problems(characters, options);
    after.insert(after.end(), own.begin(), own.end());
    const std::size_t held = byCode && codes > 0 ? codeAt(codes - 1) - codeAt(0) + 1 : characters.size();
    if (limits.characters && held > *limits.characters)
        after.emplace_back(problem::TooManyCharacters{held, *limits.characters, limits.target});
    // Each range of characters looked at on a thread of its own, its
    // problems put after those of the ranges before it (convertbench's
    // rows, where a large font in a small format has tens of thousands).
    std::vector<Problem> problems = GatheredInRanges<Problem>(
        characters.size(), LeastCheckRange,
        [&](std::size_t begin, std::size_t end, std::vector<Problem>& found) {
            for (std::size_t k = begin; k < end; ++k)
                CharacterProblems(found, characters, k, checks, inOrder ? FirstOfItsCode : firstOfCode[k]);
        },
        after.size());
    problems.insert(problems.end(), after.begin(), after.end());
    return problems;
}

void PutExportProblemText(std::string& text, const Problem& problem, const std::vector<ExportCharacter>& characters)
{
    PutProblemText(
        text, problem, [&characters](std::size_t at) { return std::string_view(characters[at].block.name); });
}

std::string ExportProblemText(const Problem& problem, const std::vector<ExportCharacter>& characters)
{
    std::string text;
    PutExportProblemText(text, problem, characters);
    return text;
}

std::vector<std::string> ExportProblemTexts(
    const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    std::vector<std::string> texts;
    for (const Problem& problem : ExportProblems(characters, options))
        texts.push_back(ExportProblemText(problem, characters));
    return texts;
}

void WriteExport(TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    constexpr std::size_t LeastRange = 8192;
    const bool anyOutside = JoinedInRanges(
        characters.size(), LeastRange, false,
        [&](std::size_t begin, std::size_t end) {
            return std::any_of(characters.begin() + static_cast<std::ptrdiff_t>(begin),
                characters.begin() + static_cast<std::ptrdiff_t>(end),
                [](const ExportCharacter& character) { return character.outsidePage; });
        },
        std::logical_or<>());
    if (!anyOutside && !WrittenByCode(options)) {
        options.format->Write(text, characters, options);
    } else {
        // What the code page has no place for is told, and left out.
        std::vector<ExportCharacter> placed;
        placed.reserve(characters.size());
        std::copy_if(characters.begin(), characters.end(), std::back_inserter(placed),
            [](const ExportCharacter& character) { return !character.outsidePage; });
        options.format->Write(text, WrittenByCode(options) ? FilledByCode(placed, options.window) : placed, options);
    }
    text.Flush();
}

std::string ExportText(const std::vector<ExportCharacter>& characters, const ExportOptions& options)
{
    TextSink text;
    WriteExport(text, characters, options);
    return text.Take();
}

} // namespace glyph
