#include "formats/FormatWriting.h"

#include "block/CharacterCode.h"
#include "formats/CSource.h"
#include "support/InParallel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

namespace glyph {
namespace {

// u8g2 draws with DrawStr and DrawUTF8 from the space on, and keeps codes
// in at most two bytes.
constexpr char32_t FirstU8g2Code = 0x20;
constexpr char32_t LastU8g2Code = 0xFFFF;
constexpr std::size_t HeaderBytes = 23;
// The Unicode part is found through a table of one entry every hundred
// glyphs, each telling how far on the next hundred starts.
constexpr std::size_t GlyphsPerEntry = 100;
// Past this the font is kept for the boards that take large fonts.
constexpr std::size_t LargeFont = 32760;

// A glyph as the BDF export gives it: its ink's box, x from the pen and y
// up from the baseline to the box's bottom, and its advance. Neither this
// nor GlyphSource starts with a value of its own: a font's glyphs are made
// in place on the threads, where a list of them set to nothing first was
// written all over on one thread (convertbench's --format u8g2).
struct Glyph {
    char32_t code;
    int width;
    int height;
    int x;
    int y;
    int advance;
};

// A glyph to be written, and where its dots are: the box's top left cell
// in its character's cells. Its runs are read off them whenever they are
// needed: kept for every glyph, runs and dots took more memory than the
// font itself (convertbench's --format u8g2).
struct GlyphSource {
    Glyph glyph;
    const DotGrid::CellSet* cells;
    int top;
    int left;
};

// A glyph as u8g2 draws it: its dots row by row from the top.
struct DrawnGlyph {
    Glyph glyph;
    std::vector<bool> dots;
};

GlyphSource GlyphOf(const ExportCharacter& character, const ExportOptions& options, int baseline)
{
    const GlyphBox box = BoxOf(character, options.proportional);
    return {{character.code, box.width, box.height, box.penToLeft, BottomAboveBaseline(box, baseline), box.advance},
        &character.cells, box.top, box.left};
}

int UnsignedBits(unsigned value)
{
    int bits = 0;
    for (; value != 0; value >>= 1)
        ++bits;
    return bits;
}

// Two's complement's bits, the sign's included.
int SignedBits(int value)
{
    return UnsignedBits(static_cast<unsigned>(value < 0 ? -value - 1 : value)) + 1;
}

// How many bits each of a glyph's fields takes: as many as the largest of
// the font needs.
struct Fields {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    int advance = 0;
};

// Fields wide enough for glyph too.
void Widen(Fields& fields, const Glyph& glyph)
{
    fields.width = std::max(fields.width, UnsignedBits(static_cast<unsigned>(glyph.width)));
    fields.height = std::max(fields.height, UnsignedBits(static_cast<unsigned>(glyph.height)));
    fields.x = std::max(fields.x, SignedBits(glyph.x));
    fields.y = std::max(fields.y, SignedBits(glyph.y));
    fields.advance = std::max(fields.advance, SignedBits(glyph.advance));
}

void Widen(Fields& fields, const Fields& other)
{
    fields.width = std::max(fields.width, other.width);
    fields.height = std::max(fields.height, other.height);
    fields.x = std::max(fields.x, other.x);
    fields.y = std::max(fields.y, other.y);
    fields.advance = std::max(fields.advance, other.advance);
}

// A glyph's dots as pairs of runs, dark then lit, from the top row down and
// each row from the left. A count is at most a glyph's 144 dots, and there
// are at most half as many pairs and one.
using Run = std::array<std::uint8_t, 2>;
using Runs = std::span<const Run>;
using RunRoom = std::array<Run, DotGrid::CellCount / 2 + 1>;
// A pair of counts parted at the widths' most counts, as dark | lit << 8,
// which a lit count of at most 6 bits keeps below NoPair.
constexpr std::uint16_t NoPair = 0xFFFF;

Runs RunsOf(const GlyphSource& source, RunRoom& room)
{
    // The box's dots one after another from bit 0, a row at a time; a run
    // ends where a dot differs from the one before it, so the ends are the
    // set bits of the stream against itself a dot later, taken a word at a
    // time. Run by run, finding each run's end was most of making the runs
    // of every glyph three times over (convertbench's --format u8g2).
    constexpr std::size_t WordBits = 64;
    constexpr std::size_t Words = DotGrid::CellCount / WordBits + 1;
    const Glyph& glyph = source.glyph;
    const DotGrid::CellRows rows = DotGrid::Rows(*source.cells);
    const auto width = static_cast<std::size_t>(glyph.width);
    const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
    std::array<std::uint64_t, Words> stream{};
    std::size_t dots = 0;
    for (int r = source.top; r < source.top + glyph.height; ++r, dots += width) {
        const std::uint64_t row = rows[static_cast<std::size_t>(r - 1)] >> (source.left - 1) & mask;
        stream[dots / WordBits] |= row << dots % WordBits;
        if (dots % WordBits + width > WordBits)
            stream[dots / WordBits + 1] |= row >> (WordBits - dots % WordBits);
    }
    // A glyph of no dot has no run, which writes as a run of none would.
    if (dots == 0)
        return {};
    // Where each run after the first starts, the dot before the first
    // counting as dark: a glyph whose first dot is lit starts with a dark
    // run of none.
    std::array<std::uint8_t, DotGrid::CellCount + 1> starts;
    std::size_t ends = 0;
    std::uint64_t carry = 0;
    for (std::size_t w = 0; w * WordBits < dots; ++w) {
        const std::uint64_t word = stream[w];
        std::uint64_t changes = word ^ (word << 1 | carry);
        carry = word >> (WordBits - 1);
        if (dots - w * WordBits < WordBits)
            changes &= (std::uint64_t{1} << (dots - w * WordBits)) - 1;
        for (; changes != 0; changes &= changes - 1)
            starts[ends++]
                = static_cast<std::uint8_t>(w * WordBits + static_cast<std::size_t>(std::countr_zero(changes)));
    }
    starts[ends] = static_cast<std::uint8_t>(dots);
    // Dark then lit, pair by pair; a last dark run is paired with a lit
    // run of none.
    std::size_t count = 0;
    std::size_t from = 0;
    for (std::size_t k = 0; k < ends; k += 2, ++count) {
        room[count]
            = {static_cast<std::uint8_t>(starts[k] - from), static_cast<std::uint8_t>(starts[k + 1] - starts[k])};
        from = starts[k + 1];
    }
    if (ends % 2 == 0)
        room[count++] = {static_cast<std::uint8_t>(dots - from), 0};
    return Runs(room.data(), count);
}

// How many bits a run's count of dark dots takes, and of lit ones.
struct RunWidths {
    int dark = 2;
    int lit = 2;
};

// A run's pairs where counts are parted at mostDark dark and mostLit lit
// dots, which come in at most four blocks of pairs alike: full dark counts
// (mostDark, 0), the rest of the dark with a full lit count, more full lit
// counts (0, mostLit), and what is left. block(dark, lit, times) takes
// each.
template <typename Block>
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
constexpr void EachBlock(unsigned dark, unsigned lit, unsigned mostDark, unsigned mostLit, Block&& block)
{
    if (dark >= mostDark) {
        block(mostDark, 0U, dark / mostDark);
        dark %= mostDark;
    }
    if (lit >= mostLit) {
        block(dark, mostLit, 1U);
        if (lit >= 2 * mostLit)
            block(0U, mostLit, lit / mostLit - 1);
        dark = 0;
        lit %= mostLit;
    }
    if (dark != 0 || lit != 0)
        block(dark, lit, 1U);
}

// The run-length stream: each pair as its two counts, or as a single 1 bit
// where it repeats the pair before; a 0 bit before every new pair and at the
// end. A count too large for its field is parted into full ones, each
// block of pairs alike put at once: pair by pair, with a branch for every
// full count, encoding the runs was most of encoding a glyph
// (convertbench's --format u8g2).
// put(bits, value) takes up to MostPut bits at a time.
constexpr int MostPut = 56;
template <typename Put> void PutRuns(Runs runs, RunWidths widths, Put&& put)
{
    const unsigned mostDark = (1U << widths.dark) - 1;
    const unsigned mostLit = (1U << widths.lit) - 1;
    const int pairBits = widths.dark + widths.lit;
    std::uint32_t last = NoPair;
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
    const auto block = [&](unsigned dark, unsigned lit, unsigned times) {
        const std::uint32_t pair = dark | lit << ByteBits;
        if (pair != last) {
            const std::uint64_t counts = dark | lit << widths.dark;
            if (last == NoPair)
                put(pairBits, counts);
            else
                put(pairBits + 1, counts << 1);
            last = pair;
            --times;
        }
        for (unsigned ones = 0; times > 0; times -= ones) {
            ones = std::min(times, static_cast<unsigned>(MostPut));
            put(static_cast<int>(ones), (std::uint64_t{1} << ones) - 1);
        }
    };
    for (const Run& run : runs)
        EachBlock(run[0], run[1], mostDark, mostLit, block);
    put(1, 0);
}

int HeadBits(const Fields& fields)
{
    return fields.width + fields.height + fields.x + fields.y + fields.advance;
}

// Bits written from the lowest of each byte up, as u8g2 reads them, a
// field at a time: the bits held are stored as one word, lowest byte
// first on any machine, and the whole bytes among them passed. Bit by bit,
// and then byte by byte, writing was most of encoding a glyph
// (convertbench's --format u8g2). Each put writes a word from where the
// bytes go on, so a word's room is needed past the last. End says where
// the bytes end, the last one begun among them.
class BitWriter {
public:
    static constexpr std::size_t Past = sizeof(std::uint64_t);

    explicit BitWriter(std::uint8_t* bytes)
        : m_next(bytes)
    {
    }

    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
    void Put(int bits, std::uint64_t value)
    {
        m_held |= (value & ((std::uint64_t{1} << bits) - 1)) << m_count;
        m_count += bits;
        std::uint64_t word = m_held;
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        std::memcpy(m_next, &word, Past);
        const int whole = m_count / ByteBits;
        m_next += whole;
        m_held >>= whole * ByteBits;
        m_count %= ByteBits;
    }
    void PutSigned(int bits, int value) { Put(bits, static_cast<unsigned>(value + (1 << (bits - 1)))); }
    std::uint8_t* End() { return m_count > 0 ? m_next + 1 : m_next; }

private:
    std::uint8_t* m_next;
    // The bits not yet passed, fewer than a byte's between fields.
    std::uint64_t m_held = 0;
    int m_count = 0;
};

// What the length of a glyph's run-length stream follows from at widths
// that part no run: its pairs (runs of no dot at all are none), how many
// of them repeat the one before, and its longest counts.
struct RunShape {
    std::size_t pairs = 0;
    std::size_t repeats = 0;
    unsigned longestDark = 0;
    unsigned longestLit = 0;
};

RunShape ShapeOf(Runs runs)
{
    RunShape shape;
    const Run* last = nullptr;
    for (const Run& run : runs) {
        if (run[0] == 0 && run[1] == 0)
            continue;
        shape.longestDark = std::max<unsigned>(shape.longestDark, run[0]);
        shape.longestLit = std::max<unsigned>(shape.longestLit, run[1]);
        if (last != nullptr && *last == run)
            ++shape.repeats;
        ++shape.pairs;
        last = &run;
    }
    return shape;
}

// The pairs of the stream PutRuns writes: how many are new, the first
// among them, and how many repeat the one before. Its bits follow from
// them: the first pair's two counts, a 0 bit and two counts for every
// other new pair, a 1 bit for each repeat, and the closing 0 bit.
struct PairCount {
    std::size_t fresh = 0;
    std::size_t repeats = 0;
};

std::size_t StreamBits(PairCount count, RunWidths widths)
{
    const std::size_t pairBits = static_cast<std::size_t>(widths.dark) + static_cast<std::size_t>(widths.lit);
    return count.fresh == 0 ? 1 : count.fresh * (pairBits + 1) + count.repeats;
}

// The widths u8g2's converter tries for the run counts, dark 2 … 8 and lit
// 2 … 6, in its order: each dark width with every lit one.
constexpr int FirstDark = 2;
constexpr int LastDark = 8;
constexpr int FirstLit = 2;
constexpr int LastLit = 6;
constexpr int LitWidths = LastLit - FirstLit + 1;
constexpr std::size_t Trials = std::size_t{LastDark - FirstDark + 1} * std::size_t{LitWidths};

constexpr std::size_t TrialOf(RunWidths widths)
{
    return static_cast<std::size_t>((widths.dark - FirstDark) * LitWidths + widths.lit - FirstLit);
}

// What a run adds to the pairs where runs are parted at mostDark dark and
// mostLit lit dots: how many pairs, how many of them differ from the one
// before them within the run (the first counted so), and its first and
// last pairs.
struct RunPairs {
    std::uint16_t first = NoPair;
    std::uint16_t last = NoPair;
    std::uint8_t pairs = 0;
    std::uint8_t fresh = 0;
};

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
constexpr RunPairs PairsOfRun(unsigned dark, unsigned lit, unsigned mostDark, unsigned mostLit)
{
    RunPairs run;
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
    EachBlock(dark, lit, mostDark, mostLit, [&run](unsigned blockDark, unsigned blockLit, unsigned times) {
        const auto pair = static_cast<std::uint16_t>(blockDark | blockLit << ByteBits);
        if (run.first == NoPair)
            run.first = pair;
        run.fresh += pair != run.last ? 1 : 0;
        run.pairs += static_cast<std::uint8_t>(times);
        run.last = pair;
    });
    return run;
}

// The pairs where runs are parted at the widths' most counts: each run's
// looked up where both its counts are short, as most are, and its first
// pair compared with the last pair of the run before; each run holds a
// dot. Block by block, the
// trials that part runs were most of choosing the widths (convertbench's
// --format u8g2).
PairCount PairsOf(Runs runs, RunWidths widths)
{
    constexpr unsigned Short = 16;
    using Table = std::array<RunPairs, std::size_t{Short} * Short>;
    static constexpr std::array<Table, Trials> Tables = [] {
        std::array<Table, Trials> tables{};
        for (int dark = FirstDark; dark <= LastDark; ++dark) {
            for (int lit = FirstLit; lit <= LastLit; ++lit) {
                for (unsigned count = 0; count < Short * Short; ++count)
                    tables[TrialOf({dark, lit})][count]
                        = PairsOfRun(count / Short, count % Short, (1U << dark) - 1, (1U << lit) - 1);
            }
        }
        return tables;
    }();
    const Table& table = Tables[TrialOf(widths)];
    const unsigned mostDark = (1U << widths.dark) - 1;
    const unsigned mostLit = (1U << widths.lit) - 1;
    std::size_t pairs = 0;
    std::size_t fresh = 0;
    std::uint16_t last = NoPair;
    for (const Run& run : runs) {
        const RunPairs each = run[0] < Short && run[1] < Short ? table[run[0] * Short + run[1]]
                                                               : PairsOfRun(run[0], run[1], mostDark, mostLit);
        pairs += each.pairs;
        fresh += each.fresh;
        fresh -= each.first == last ? 1 : 0;
        last = each.last;
    }
    return {fresh, pairs - fresh};
}

// Where the widths part no run, the pairs follow from the shape, as most
// of the widths tried do. Where only one field parts runs, the pairs are
// the same at every width of the other that parts none.
PairCount PairsAt(Runs runs, const RunShape& shape, RunWidths widths)
{
    const unsigned mostDark = (1U << widths.dark) - 1;
    const unsigned mostLit = (1U << widths.lit) - 1;
    const bool darkParts = shape.longestDark >= mostDark;
    const bool litParts = shape.longestLit >= mostLit;
    if (!darkParts && !litParts)
        return {shape.pairs - shape.repeats, shape.repeats};
    return PairsOf(runs, widths);
}

// A glyph's bytes whole: its code (one byte below 256, else two, high
// first), its length in bytes, its fields and its runs.
std::size_t CodeBytes(const Glyph& glyph)
{
    return glyph.code > 0xFF ? 2 : 1;
}

// The most a glyph's bytes may take: its code, its length, its five
// fields of at most a byte, a pair of the widest counts for every dot (each
// pair holds one at least) and the closing bit, and the word BitWriter
// writes past them.
constexpr std::size_t MostFieldBits = std::size_t{5} * ByteBits;
constexpr std::size_t MostPairBits = 1 + 8 + 6;
constexpr std::size_t GlyphRoom
    = 3 + (MostFieldBits + DotGrid::CellCount * MostPairBits + 1 + ByteBits - 1) / ByteBits + BitWriter::Past;

// Into GlyphRoom bytes; returns how many the glyph takes, which its length
// byte tells.
std::size_t Encode(std::uint8_t* into, const Glyph& glyph, Runs runs, const Fields& fields, RunWidths widths)
{
    std::uint8_t* bytes = into;
    if (glyph.code > 0xFF)
        *bytes++ = static_cast<std::uint8_t>(glyph.code >> 8);
    *bytes++ = static_cast<std::uint8_t>(glyph.code & 0xFF);
    std::uint8_t* const length = bytes++;
    BitWriter writer(bytes);
    writer.Put(fields.width, static_cast<unsigned>(glyph.width));
    writer.Put(fields.height, static_cast<unsigned>(glyph.height));
    writer.PutSigned(fields.x, glyph.x);
    writer.PutSigned(fields.y, glyph.y);
    writer.PutSigned(fields.advance, glyph.advance);
    PutRuns(runs, widths, [&writer](int bits, std::uint64_t value) { writer.Put(bits, value); });
    const auto size = static_cast<std::size_t>(writer.End() - into);
    *length = static_cast<std::uint8_t>(size);
    return size;
}

// A glyph's fields and dots from its bits on at byte start, decoded as
// u8g2 draws them; what lies past the end of bytes reads as 0.
DrawnGlyph Decoded(
    const std::vector<std::uint8_t>& bytes, std::size_t start, const Fields& fields, RunWidths widths, char32_t code)
{
    std::size_t bit = start * ByteBits;
    const std::size_t end = bytes.size() * ByteBits;
    const auto take = [&bytes, &bit](int count) {
        unsigned value = 0;
        for (int k = 0; k < count; ++k, ++bit) {
            if (bit / ByteBits < bytes.size())
                value |= (bytes[bit / ByteBits] >> (bit % ByteBits) & 1U) << k;
        }
        return value;
    };
    const auto takeSigned
        = [&take](int count) { return count > 0 ? static_cast<int>(take(count)) - (1 << (count - 1)) : 0; };
    DrawnGlyph drawn;
    Glyph& glyph = drawn.glyph;
    std::vector<bool>& dots = drawn.dots;
    glyph.code = code;
    glyph.width = static_cast<int>(take(fields.width));
    glyph.height = static_cast<int>(take(fields.height));
    glyph.x = takeSigned(fields.x);
    glyph.y = takeSigned(fields.y);
    glyph.advance = takeSigned(fields.advance);
    // u8g2's converter writes boxes of at most a byte a side: a larger one
    // is told by its size, its dots not decoded.
    constexpr int LargestSide = 0xFF;
    const bool decoded = glyph.width > 0 && glyph.width <= LargestSide && glyph.height <= LargestSide;
    const std::size_t count
        = decoded ? static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height) : 0;
    dots.reserve(count);
    while (dots.size() < count && bit < end) {
        const unsigned dark = take(widths.dark);
        const unsigned lit = take(widths.lit);
        do {
            dots.insert(dots.end(), std::min<std::size_t>(dark, count - dots.size()), false);
            dots.insert(dots.end(), std::min<std::size_t>(lit, count - dots.size()), true);
        } while (take(1) != 0 && bit < end);
    }
    dots.resize(count, false);
    return drawn;
}

unsigned Word(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return at + 1 < bytes.size() ? static_cast<unsigned>(bytes[at] << 8 | bytes[at + 1]) : 0;
}

// Glyphs a thread takes at least.
constexpr std::size_t LeastRange = 256;

// How wide each field of the glyphs is, and the widths of the run counts
// that make the font smallest, the first such pair in u8g2's own order of
// trying (dark 2 … 8, lit 2 … 6); and the bytes the runs of each range of
// glyphs, as InParallelRanges cuts them, take at those widths after the
// fields, so that each range is encoded in its place at once.
struct RunChoice {
    Fields fields;
    RunWidths widths;
    std::vector<std::size_t> rangeRunBytes;
};

// Each glyph made by make(k), and counted in every pair of widths while its
// runs are at hand, a range of glyphs on each thread: one pass for each,
// and a pass over all glyphs for each pair, fetched every glyph 37 times
// (convertbench's --format u8g2). The fields' widths are known only once
// all are made, so each glyph's stream is counted for each of a byte's
// eight bit places it may start at: from place p, a stream of bits takes
// (bits + 7) / 8 bytes, and one more where p + (bits + 7) % 8 reaches 8.
// What every pair adds alike, each glyph's code, length and the fields'
// whole bytes, is left out of the sums.
template <typename Make> RunChoice ChosenRuns(std::span<GlyphSource> glyphs, const Make& make)
{
    // Each range's sums on cache lines of its own: the bytes from place 0,
    // and how many glyphs' streams leave each remainder (bits + 7) % 8.
    struct alignas(64) RangeSums {
        Fields fields;
        std::array<std::size_t, Trials> bytes{};
        std::array<std::array<std::uint32_t, ByteBits>, Trials> remainders{};
    };
    std::vector<RangeSums> sums(ParallelRanges(glyphs.size(), LeastRange));
    InParallelRanges(glyphs.size(), LeastRange, [&](std::size_t part, std::size_t begin, std::size_t end) {
        RangeSums& own = sums[part];
        RunRoom room;
        for (std::size_t k = begin; k < end; ++k) {
            glyphs[k] = make(k);
            Widen(own.fields, glyphs[k].glyph);
            const Runs runs = RunsOf(glyphs[k], room);
            const RunShape shape = ShapeOf(runs);
            // The pairs where only the dark or only the lit counts part
            // runs, counted once for each width of the field that parts.
            std::array<std::optional<PairCount>, LastDark - FirstDark + 1> darkOnly;
            std::array<std::optional<PairCount>, LitWidths> litOnly;
            for (int dark = FirstDark; dark <= LastDark; ++dark) {
                for (int lit = FirstLit; lit <= LastLit; ++lit) {
                    const std::size_t trial = TrialOf({dark, lit});
                    const bool darkParts = shape.longestDark >= (1U << dark) - 1;
                    const bool litParts = shape.longestLit >= (1U << lit) - 1;
                    std::optional<PairCount>* once = darkParts == litParts ? nullptr
                        : darkParts ? &darkOnly[static_cast<std::size_t>(dark - FirstDark)]
                                    : &litOnly[static_cast<std::size_t>(lit - FirstLit)];
                    if (once != nullptr && !*once)
                        *once = PairsAt(runs, shape, {dark, lit});
                    const PairCount pairs = once != nullptr ? **once : PairsAt(runs, shape, {dark, lit});
                    const std::size_t bits = StreamBits(pairs, {dark, lit}) + ByteBits - 1;
                    own.bytes[trial] += bits / ByteBits;
                    ++own.remainders[trial][bits % ByteBits];
                }
            }
        }
    });
    RunChoice choice;
    for (const RangeSums& range : sums)
        Widen(choice.fields, range.fields);
    const auto head = static_cast<std::size_t>(HeadBits(choice.fields));
    const auto runBytes = [&](const RangeSums& range, std::size_t trial) {
        std::size_t bytes = range.bytes[trial];
        for (std::size_t left = ByteBits - head % ByteBits; left < ByteBits; ++left)
            bytes += range.remainders[trial][left];
        return bytes;
    };
    std::array<std::size_t, Trials> bytes{};
    for (const RangeSums& range : sums) {
        for (std::size_t trial = 0; trial < Trials; ++trial)
            bytes[trial] += runBytes(range, trial);
    }
    // The first smallest, in the order tried.
    const auto smallest = static_cast<std::size_t>(std::min_element(bytes.begin(), bytes.end()) - bytes.begin());
    choice.widths
        = {FirstDark + static_cast<int>(smallest) / LitWidths, FirstLit + static_cast<int>(smallest) % LitWidths};
    for (const RangeSums& range : sums)
        choice.rangeRunBytes.push_back(runBytes(range, smallest));
    return choice;
}

// The box that holds every glyph, grown as u8g2's converter grows it: from
// the first glyph's on, and never right of a glyph's advance.
struct Frame {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

Frame FrameOf(std::span<const GlyphSource> glyphs)
{
    Frame frame;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const Glyph& glyph = glyphs[k].glyph;
        if (k == 0) {
            frame = {glyph.x, glyph.y, glyph.x + glyph.width, glyph.y + glyph.height};
            continue;
        }
        frame.left = std::min({frame.left, glyph.x, glyph.advance});
        frame.right = std::max(frame.right, glyph.x + glyph.width);
        frame.bottom = std::min(frame.bottom, glyph.y);
        frame.top = std::max(frame.top, glyph.y + glyph.height);
    }
    return frame;
}

// The glyphs come by code, each code once.
const Glyph* Find(std::span<const GlyphSource> glyphs, char32_t code)
{
    const auto at = std::lower_bound(glyphs.begin(), glyphs.end(), code,
        [](const GlyphSource& source, char32_t wanted) { return source.glyph.code < wanted; });
    return at == glyphs.end() || at->glyph.code != code ? nullptr : &at->glyph;
}

int Ascent(const Glyph* glyph)
{
    return glyph != nullptr ? glyph->height + glyph->y : 0;
}

// Where the glyph of code starts in the 8-bit part, from the end of the
// header on; 0 where there is none, from which the search starts anyway.
unsigned StartOf(std::span<const std::uint8_t> font, std::uint8_t code)
{
    for (std::size_t at = HeaderBytes; at + 1 < font.size() && font[at + 1] != 0; at += font[at + 1]) {
        if (font[at] == code)
            return static_cast<unsigned>(at - HeaderBytes);
    }
    return 0;
}

void PutWord(std::span<std::uint8_t> font, std::size_t at, unsigned value)
{
    font[at] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
    font[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// The whole font: the header, the glyphs below 256 and an empty one, the
// Unicode look-up table, the glyphs from 256 on and an empty code; and
// where each glyph starts. Its bytes are not set to nothing first: each
// is written once, the glyphs' on the threads, where setting them all on
// one thread first was half of laying out the font (convertbench's
// --format u8g2).
struct U8g2Font {
    std::unique_ptr<std::uint8_t[]> made;
    std::span<std::uint8_t> bytes;
    std::vector<std::size_t> glyphAt;

    // Where glyph k ends, as its length byte tells.
    std::size_t EndOf(std::size_t k, const Glyph& glyph) const
    {
        return glyphAt[k] + bytes[glyphAt[k] + CodeBytes(glyph)];
    }
};

U8g2Font FontOf(std::span<const GlyphSource> glyphs, const RunChoice& choice)
{
    const Fields& fields = choice.fields;
    const RunWidths widths = choice.widths;
    const std::size_t count = glyphs.size();
    const auto unicode
        = static_cast<std::size_t>(std::partition_point(glyphs.begin(), glyphs.end(), [](const GlyphSource& source) {
              return source.glyph.code <= 0xFF;
          }) - glyphs.begin());
    const std::size_t entries = (count - unicode) / GlyphsPerEntry;
    // The empty glyph that ends the 8-bit part, and the look-up table.
    const std::size_t between = 2 + 4 * std::max<std::size_t>(entries, 1);
    // Where each range's glyphs start and end, from what each glyph takes
    // besides its runs: its code, its length and the fields' whole bytes.
    // Each range is then encoded in its place, a range on each thread, with
    // no pass to measure each glyph first (convertbench's --format u8g2).
    const std::size_t ranges = choice.rangeRunBytes.size();
    const auto fieldBytes = static_cast<std::size_t>(HeadBits(fields)) / ByteBits;
    std::vector<std::size_t> rangeAt(ranges + 1, HeaderBytes);
    for (std::size_t part = 0; part < ranges; ++part) {
        const std::size_t begin = RangeBegin(count, ranges, part);
        const std::size_t end = RangeBegin(count, ranges, part + 1);
        const std::size_t wide = end - std::clamp(unicode, begin, end);
        rangeAt[part + 1] = rangeAt[part] + (end - begin) * (2 + fieldBytes) + wide + choice.rangeRunBytes[part]
            + (unicode >= begin && unicode < end ? between : 0);
    }
    // The two zeros that end the font.
    const std::size_t size = rangeAt[ranges] + (unicode == count ? between : 0) + 2;
    U8g2Font built{std::make_unique_for_overwrite<std::uint8_t[]>(size), {}, std::vector<std::size_t>(count)};
    built.bytes = std::span<std::uint8_t>(built.made.get(), size);
    const std::span<std::uint8_t> font = built.bytes;
    std::vector<std::size_t>& glyphAt = built.glyphAt;
    InParallelRanges(count, LeastRange, [&](std::size_t part, std::size_t begin, std::size_t end) {
        RunRoom room;
        std::array<std::uint8_t, GlyphRoom> encoded;
        std::size_t at = rangeAt[part];
        for (std::size_t k = begin; k < end; ++k) {
            at += k == unicode ? between : 0;
            const std::size_t length = Encode(encoded.data(), glyphs[k].glyph, RunsOf(glyphs[k], room), fields, widths);
            // Bytes counted wrong would be written over another range's.
            if (at + length > rangeAt[part + 1])
                throw std::logic_error("u8g2: a glyph past its range");
            std::copy_n(encoded.begin(), length, font.begin() + static_cast<std::ptrdiff_t>(at));
            glyphAt[k] = at;
            at += length;
        }
        if (at != rangeAt[part + 1])
            throw std::logic_error("u8g2: a range's glyphs short of its end");
    });
    const Frame frame = FrameOf(glyphs);
    const int capitalAscent = Ascent(Find(glyphs, 'A')) > 0 ? Ascent(Find(glyphs, 'A')) : Ascent(Find(glyphs, '1'));
    const Glyph* g = Find(glyphs, 'g');
    const Glyph* parenthesis = Find(glyphs, '(');
    const int descent = g != nullptr ? g->y : 0;
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value & 0xFF); };
    const std::array<std::uint8_t, HeaderBytes> header{byte(static_cast<int>(glyphs.size())), 0, byte(widths.dark),
        byte(widths.lit), byte(fields.width), byte(fields.height), byte(fields.x), byte(fields.y), byte(fields.advance),
        byte(frame.right - frame.left), byte(frame.top - frame.bottom), byte(frame.left), byte(frame.bottom),
        byte(capitalAscent), byte(descent), byte(parenthesis != nullptr ? Ascent(parenthesis) : capitalAscent),
        byte(parenthesis != nullptr ? parenthesis->y : descent), 0, 0, 0, 0, 0, 0};
    std::copy(header.begin(), header.end(), font.begin());
    // Where the 8-bit part ends, and the look-up table after its end mark.
    const std::size_t table = (unicode > 0 ? built.EndOf(unicode - 1, glyphs[unicode - 1].glyph) : HeaderBytes) + 2;
    const std::size_t unicodeStart = table - HeaderBytes;
    // Where the look-up table ends and the Unicode glyphs start.
    const std::size_t tableEnd = table + 4 * std::max<std::size_t>(entries, 1);
    // The end mark, and the table, whose entries the codes are put into.
    std::fill(
        font.begin() + static_cast<std::ptrdiff_t>(table) - 2, font.begin() + static_cast<std::ptrdiff_t>(tableEnd), 0);
    font[size - 2] = 0;
    font[size - 1] = 0;
    // The last entry's code is above every code: the search stops there.
    PutWord(font, tableEnd - 4, 4);
    PutWord(font, tableEnd - 2, 0xFFFF);
    // Each entry tells how far its hundred glyphs start from the last
    // entry's, and the code of the glyph after them, which the search
    // goes on past.
    std::size_t entry = 0;
    std::size_t counted = 0;
    std::size_t anchor = tableEnd;
    std::size_t step = tableEnd - table;
    for (std::size_t k = unicode; k < count; ++k) {
        if (++counted > GlyphsPerEntry && entry < entries) {
            const std::size_t at = table + 4 * entry;
            const std::size_t end = built.EndOf(k, glyphs[k].glyph);
            PutWord(font, at, static_cast<unsigned>(step));
            PutWord(font, at + 2, (font[at + 2] << 8 | font[at + 3]) | static_cast<unsigned>(glyphs[k].glyph.code));
            ++entry;
            counted = 0;
            step = end - anchor;
            anchor = end;
        }
    }
    if (entry < entries) {
        PutWord(font, table + 4 * entry, static_cast<unsigned>(step));
        PutWord(font, table + 4 * entry + 2, 0xFFFF);
    }
    PutWord(font, 17, StartOf(font, 'A'));
    PutWord(font, 19, StartOf(font, 'a'));
    PutWord(font, 21, static_cast<unsigned>(unicodeStart));
    return built;
}

// Bytes as a C string holds them, put at the end of text: an octal escape
// where a byte is no plain letter, and for digits, which would lengthen an
// escape before them. Each byte's length is looked up first and the text
// grown once: appended letter by letter, the string was most of writing
// the font's text, as every byte of a font is written so (convertbench's
// --format u8g2).
void PutQuoted(std::string& text, const std::uint8_t* bytes, std::size_t count)
{
    // How many letters each byte takes: itself, or a backslash and its
    // octal digits, as few as it has.
    static constexpr std::array<std::uint8_t, 256> Letters = [] {
        std::array<std::uint8_t, 256> letters{};
        for (unsigned value = 0; value < letters.size(); ++value) {
            const bool escaped = value < 0x20 || value >= 0x7F || value == '"' || value == '\\' || value == '?'
                || (value >= '0' && value <= '9');
            letters[value] = !escaped ? 1 : value >= 0100 ? 4 : value >= 010 ? 3 : 2;
        }
        return letters;
    }();
    std::size_t length = 2;
    for (std::size_t k = 0; k < count; ++k)
        length += Letters[bytes[k]];
    const std::size_t start = text.size();
    text.resize(start + length);
    char* out = text.data() + start;
    *out++ = '"';
    for (std::size_t k = 0; k < count; ++k) {
        const unsigned value = bytes[k];
        switch (Letters[value]) {
        case 4:
            *out++ = '\\';
            *out++ = static_cast<char>('0' + (value >> 6));
            *out++ = static_cast<char>('0' + (value >> 3 & 7U));
            break;
        case 3:
            *out++ = '\\';
            *out++ = static_cast<char>('0' + (value >> 3 & 7U));
            break;
        case 2:
            *out++ = '\\';
            break;
        default:
            *out++ = static_cast<char>(value);
            continue;
        }
        *out++ = static_cast<char>('0' + (value & 7U));
    }
    *out = '"';
}

// The characters the font takes, by code.
std::vector<const ExportCharacter*> KeptOf(const std::vector<ExportCharacter>& characters)
{
    std::vector<const ExportCharacter*> kept = ByCode(characters, LastU8g2Code);
    kept.erase(kept.begin(),
        std::lower_bound(kept.begin(), kept.end(), FirstU8g2Code,
            [](const ExportCharacter* character, char32_t code) { return character->code < code; }));
    return kept;
}

// A u8g2 font: the bytes u8g2's own converter (bdfconv -f 1, its
// proportional build mode) writes from the BDF export of the same font, as
// the C string it writes them in; each glyph's bytes after the block
// comments of its character, so that the export pasted back walks.
class U8g2 final : public ExportFormat {
public:
    std::string_view Id() const override { return "u8g2"; }
    std::string_view Label() const override { return "u8g2 betűkészlet"; }
    ExportLayout DefaultLayout() const override { return {}; }
    FormatLimits Limits() const override
    {
        return {.target = "u8g2", .firstCode = FirstU8g2Code, .lastCode = LastU8g2Code};
    }

    void Write(
        TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
    {
        const std::vector<const ExportCharacter*> kept = KeptOf(characters);
        const int baseline = Baseline(characters, options);
        const auto made = std::make_unique_for_overwrite<GlyphSource[]>(kept.size());
        const std::span<GlyphSource> glyphs(made.get(), kept.size());
        const RunChoice choice
            = ChosenRuns(glyphs, [&](std::size_t k) { return GlyphOf(*kept[k], options, baseline); });
        const U8g2Font font = FontOf(glyphs, choice);
        const std::span<const std::uint8_t> bytes = font.bytes;
        const std::string& name = options.name;
        text += "// " + name + ": u8g2 betűkészlet, " + std::to_string(glyphs.size())
            + " karakter, a setFont()-hoz; az U8g2lib.h után kell beilleszteni.\n";
        // AVR's compilers take no larger array: u8g2 keeps such fonts for
        // the boards that ask for them.
        const bool large = bytes.size() - 1 > LargeFont;
        if (large)
            text += "#ifdef U8G2_USE_LARGE_FONTS\n";
        text += "const uint8_t " + name + "[" + std::to_string(bytes.size()) + "] U8G2_FONT_SECTION(\"" + name
            + "\") =\n";
        // Where the glyph before k ended: the header, or the 8-bit part's end
        // mark and the look-up table, stand between.
        const auto endBefore = [&](std::size_t k) { return k == 0 ? 0 : font.EndOf(k - 1, glyphs[k - 1].glyph); };
        PutEach(text, kept.size(), [&] {
            return [&](std::string& part, std::size_t k) {
                const std::size_t at = endBefore(k);
                if (font.glyphAt[k] > at) {
                    part += "  ";
                    PutQuoted(part, bytes.data() + at, font.glyphAt[k] - at);
                    part += '\n';
                }
                PutComments(part, *kept[k], "//");
                part += "  ";
                PutQuoted(part, bytes.data() + font.glyphAt[k], font.EndOf(k, glyphs[k].glyph) - font.glyphAt[k]);
                part += '\n';
            };
        });
        const std::size_t at = endBefore(kept.size());
        // The last zero is the string's own.
        std::string last = "  ";
        PutQuoted(last, bytes.data() + at, bytes.size() - 1 - at);
        text += last + ";\n";
        if (large)
            text += "#endif\n";
    }

    // The dots where u8g2 draws them, decoding the character's own glyph
    // from the pen at the window's left edge, its box's bottom y above the
    // baseline.
    DotGrid::CellSet ReadBack(const ExportCharacter& character, const ExportOptions& options) const override
    {
        const int baseline = Baseline({character}, options);
        std::array<GlyphSource, 1> one{};
        const RunChoice choice = ChosenRuns(one, [&](std::size_t) { return GlyphOf(character, options, baseline); });
        const Glyph& glyph = one.front().glyph;
        const Fields& fields = choice.fields;
        const RunWidths widths = choice.widths;
        RunRoom room;
        const Runs runs = RunsOf(one.front(), room);
        std::array<std::uint8_t, GlyphRoom> encoded;
        const std::vector<std::uint8_t> bytes(encoded.begin(),
            encoded.begin() + static_cast<std::ptrdiff_t>(Encode(encoded.data(), glyph, runs, fields, widths)));
        const DrawnGlyph drawnGlyph = Decoded(bytes, CodeBytes(glyph) + 1, fields, widths, glyph.code);
        const Glyph& drawn = drawnGlyph.glyph;
        DotGrid::CellSet cells;
        for (int k = 0; k < drawn.width * drawn.height; ++k) {
            if (drawnGlyph.dots[static_cast<std::size_t>(k)])
                LightAt(
                    cells, baseline - (drawn.height + drawn.y) + 1 + k / drawn.width, drawn.x + 1 + k % drawn.width);
        }
        return cells;
    }

    // The string of a U8G2_FONT_SECTION: its header, the glyphs below 256
    // up to a length of 0, the look-up table, and the glyphs from 256 on up
    // to code 0, each decoded as u8g2 draws it.
    std::optional<LibraryFont> ReadFont(std::string_view text) const override
    {
        if (!MayHoldNames(text, {"U8G2_FONT_SECTION"}))
            return std::nullopt;
        const std::vector<CToken> tokens = CTokens(text);
        std::size_t at = 0;
        while (at < tokens.size() && !(tokens[at].kind == CToken::Kind::Name && tokens[at].text == "U8G2_FONT_SECTION"))
            ++at;
        if (at < 4 || at >= tokens.size())
            return std::nullopt;
        std::string name;
        for (std::size_t k = at; k-- > 0 && name.empty();) {
            if (tokens[k].kind == CToken::Kind::Name)
                name = tokens[k].text;
        }
        while (at < tokens.size() && tokens[at].text != "=")
            ++at;
        std::vector<std::uint8_t> bytes;
        for (++at; at < tokens.size() && tokens[at].kind == CToken::Kind::String; ++at)
            bytes.insert(bytes.end(), tokens[at].text.begin(), tokens[at].text.end());
        bytes.push_back(0);
        if (bytes.size() < HeaderBytes + 2)
            return std::nullopt;
        LibraryFont font;
        font.name = name;
        for (std::size_t k = 0; k < HeaderBytes; ++k)
            font.fields.push_back({FontField::NoCode, "header", static_cast<int>(k), bytes[k]});
        const Fields fields{bytes[4], bytes[5], bytes[6], bytes[7], bytes[8]};
        const RunWidths widths{bytes[2], bytes[3]};
        // Modes 0 to 2 differ in how the converter made the boxes only; 3
        // is u8x8's tiles.
        // u8g2 reads each field into a byte or two.
        const bool narrow
            = std::all_of(bytes.begin() + 2, bytes.begin() + 9, [](std::uint8_t bits) { return bits <= 16; });
        if (bytes[1] > 2 || !narrow)
            return std::nullopt;
        std::vector<DrawnGlyph> glyphs;
        const auto take = [&](std::size_t place, std::size_t head, char32_t code) {
            const std::size_t length = bytes[place + head - 1];
            font.fields.push_back({code, "length", -1, static_cast<std::int64_t>(length)});
            for (std::size_t k = head; k < length && place + k < bytes.size(); ++k)
                font.fields.push_back({code, "bytes", static_cast<int>(k), bytes[place + k]});
            glyphs.push_back(Decoded(bytes, place + head, fields, widths, code));
            return length;
        };
        std::size_t place = HeaderBytes;
        while (place + 1 < bytes.size() && bytes[place + 1] != 0) {
            const std::size_t length = take(place, 2, bytes[place]);
            place += length;
        }
        const std::size_t table = HeaderBytes + Word(bytes, 21);
        if (table + 4 <= bytes.size()) {
            for (std::size_t k = table; k + 4 <= bytes.size(); k += 4) {
                font.fields.push_back({FontField::NoCode, "lookup", static_cast<int>(k - table), Word(bytes, k)});
                font.fields.push_back(
                    {FontField::NoCode, "lookup", static_cast<int>(k - table + 2), Word(bytes, k + 2)});
                if (Word(bytes, k + 2) == 0xFFFF)
                    break;
            }
            place = table + Word(bytes, table);
            while (place + 2 < bytes.size() && Word(bytes, place) != 0 && bytes[place + 2] != 0) {
                const std::size_t length = take(place, 3, Word(bytes, place));
                place += length;
            }
        }
        // The line from the top of the box that holds every glyph to its
        // bottom, the baseline within it.
        // A signed byte.
        const int frameBottom = bytes[12] >= 0x80 ? bytes[12] - 0x100 : bytes[12];
        const int frameTop = frameBottom + bytes[10];
        font.baseline = std::max(1, frameTop);
        std::vector<LibraryGlyph> library;
        library.reserve(glyphs.size());
        for (DrawnGlyph& drawn : glyphs) {
            const Glyph& glyph = drawn.glyph;
            library.push_back({glyph.code, glyph.width, glyph.height, glyph.x,
                font.baseline - (glyph.height + glyph.y) + 1, glyph.advance, std::move(drawn.dots)});
        }
        PutGlyphs(font, library, font.baseline - std::min(0, frameBottom));
        return font;
    }
};

} // namespace

const ExportFormat& U8g2Format()
{
    static const U8g2 format;
    return format;
}

} // namespace glyph
