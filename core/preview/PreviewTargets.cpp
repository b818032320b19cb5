/*
 * Turns a chosen font and a text into the dots a display would show, by writing the font out as
 * its firmware's source and letting the display's driver read that source back. PreviewOf reads
 * the characters with the target's export options and hands them to PreviewOfCharacters, which
 * trims them, exports them and calls the target's Show. The remaining functions are helpers the
 * targets share: they fix the export options, and read tables, defines and single numbers out of
 * the exported text.
 */
#include "preview/PreviewTarget.h"

#include "formats/CSource.h"
#include "formats/FormatRegistry.h"
#include "tables/TableNumbers.h"

#include <algorithm>
#include <set>

namespace glyph {

const PreviewTarget& Ssd1306Target();
const PreviewTarget& Max7219Target();
const PreviewTarget& Hd44780Target();
const PreviewTarget& GfxTarget();
const PreviewTarget& SignTarget();

const std::vector<const PreviewTarget*>& PreviewTargets()
{
    // Built on the first call; the pointers stay good because each target is a static object
    // inside its own function.
    static const std::vector<const PreviewTarget*> targets{
        &Ssd1306Target(), &Max7219Target(), &Hd44780Target(), &GfxTarget(), &SignTarget()};
    return targets;
}

const PreviewTarget* FindPreviewTarget(std::string_view id)
{
    for (const PreviewTarget* target : PreviewTargets()) {
        if (target->Id() == id)
            return target;
    }
    return nullptr;
}

PreviewFrame PreviewOf(
    const PreviewTarget& target, const OutputLines& output, const ExportOptions& chosen, const PreviewRequest& request)
{
    return PreviewOfCharacters(target, ExportCharacters(output, target.Export(chosen)), chosen, request);
}

PreviewFrame PreviewOfCharacters(const PreviewTarget& target, std::vector<ExportCharacter> characters,
    const ExportOptions& chosen, const PreviewRequest& request)
{
    // A table by code from the font's first code to its last would hold a
    // million blank characters for one named U+10FFFF, and the text reads
    // only its own: the codes from its lowest to its highest are exported,
    // which puts each of its characters where the whole table would.
    const auto [lowest, highest] = std::minmax_element(request.text.begin(), request.text.end());
    // An empty text has no lowest or highest code, so both iterators are the end and must not be
    // read; all the characters are then kept. The text "CAB" keeps codes 65 to 67, and a line
    // break in the text pulls the lowest down to 10.
    if (lowest != request.text.end()) {
        std::erase_if(characters, [low = *lowest, high = *highest](const ExportCharacter& character) {
            return character.code < low || character.code > high;
        });
    }
    // The trimming has to come first: Show gets the same characters the text is written from, so a
    // first code taken from either agrees.
    const ExportOptions options = target.Export(chosen);
    return target.Show(ExportText(characters, options), characters, request);
}

ExportOptions FirmwareExport(const ExportOptions& chosen, std::string_view format, bool byCode)
{
    ExportOptions options = chosen;
    options.format = FindFormat(format);
    options.byCode = byCode;
    if (byCode)
        options.proportional = false;
    options.codePage = CodePage::Unicode;
    // No driver reads a table of widths beside the font.
    options.widths = false;
    return options;
}

ExportedTable ExportedTableOf(std::string_view exported)
{
    // A firmware's export holds one table, the font's.
    ExportedTable table;
    const TableScan scan = ScanTable(exported);
    if (const FoundTable* found = ChosenTable(scan)) {
        table.name = found->name;
        for (const TableNumber& number : found->numbers)
            table.numbers.push_back(number.value);
    }
    return table;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
std::optional<std::int64_t> ExportedDefine(std::string_view exported, std::string_view name)
{
    // The space at the end keeps a longer name that begins with this one from matching.
    const std::string wanted = "#define " + std::string(name) + " ";
    const std::size_t at = exported.find(wanted);
    if (at == std::string_view::npos)
        return std::nullopt;
    // Only the rest of that line is read. On a last line without a line break the length comes out
    // far too large, and substr cuts it at the end of the text.
    const std::vector<CToken> tokens
        = CTokens(exported.substr(at + wanted.size(), exported.find('\n', at) - at - wanted.size()));
    if (tokens.empty() || tokens.front().kind != CToken::Kind::Number)
        return std::nullopt;
    return tokens.front().value;
}

std::vector<char32_t> MissingOf(const std::u32string& text, const std::vector<ExportCharacter>& characters)
{
    std::set<char32_t> drawn;
    for (const ExportCharacter& character : characters) {
        if (!character.blank)
            drawn.insert(character.character);
    }
    std::vector<char32_t> missing;
    std::set<char32_t> told;
    for (const char32_t letter : text) {
        // The insert succeeds only the first time, so a repeated letter is listed once; a blank
        // character counts as missing.
        if (letter != U' ' && letter != U'\n' && !drawn.contains(letter) && told.insert(letter).second)
            missing.push_back(letter);
    }
    return missing;
}

std::uint32_t NumberAt(const std::vector<std::int64_t>& numbers, std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(numbers.size()))
        return 0;
    // The cast keeps the low 32 bits and doesn't cut to a byte: -1 comes back as 0xFFFFFFFF.
    return static_cast<std::uint32_t>(numbers[static_cast<std::size_t>(index)]);
}

} // namespace glyph
