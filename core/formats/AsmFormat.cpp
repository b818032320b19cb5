/*
 * Writes each character as an editor block through a BlockCodec made from the options' texts.
 * ReadBack has the same kind of codec make the data lines and reads the dots from them, so a dot
 * those lines do not carry is absent from its result.
 */
#include "formats/FormatWriting.h"

namespace glyph {
namespace {

// The blocks as "KÉSZ" writes them, with the texts given.
class Asm final : public ExportFormat {
public:
    std::string_view Id() const override { return "asm"; }
    std::string_view Label() const override { return "A szerkesztő blokkjai"; }
    ExportLayout DefaultLayout() const override { return {}; }
    // A data line such as RETLW takes a byte.
    FormatLimits Limits() const override { return {.rowBits = ByteBits}; }

    void Write(
        TextSink& text, const std::vector<ExportCharacter>& characters, const ExportOptions& options) const override
    {
        const BlockCodec codec(options.settings);
        // The outer lambda makes a writer, and the writer appends character k to the part it is
        // given. Both hold codec by reference, so it must outlive the PutEach call.
        PutEach(text, characters.size(), [&] {
            return [&](std::string& part, std::size_t k) {
                const ExportCharacter& character = characters[k];
                codec.PutBlock(part, character.block.cells, character.window, character.block.name, options.lineBreak);
            };
        });
    }

    DotGrid::CellSet ReadBack(const ExportCharacter& character, const ExportOptions& options) const override
    {
        const BlockCodec codec(options.settings);
        DotGrid::CellSet cells;
        int r = 0;
        for (const std::string& line : codec.DataLines(character.cells, character.window)) {
            // Counted even for a line whose bits cannot be read, so that the rows after it keep
            // their places.
            ++r;
            const auto bits = codec.DataBits(line);
            for (std::size_t c = 0; bits && c < bits->size(); ++c) {
                // Bits count from 0 and columns from 1: a '1' at index 0 lights column 1.
                if ((*bits)[c] == '1')
                    LightAt(cells, r, static_cast<int>(c) + 1);
            }
        }
        return cells;
    }
};

} // namespace

const ExportFormat& AsmFormat()
{
    static const Asm format;
    return format;
}

} // namespace glyph
