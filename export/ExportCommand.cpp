#include "ExportCommand.h"

#include "ExportCall.h"
#include "ExportFiles.h"
#include "PictureFile.h"
#include "RangeImport.h"
#include "block/CharacterCode.h"
#include "formats/FontExport.h"
#include "formats/FormatWriting.h"
#include "support/Hungarian.h"
#include "support/Utf8.h"
#include "tables/LayoutGuess.h"
#include "tables/TableCharacters.h"
#include "text/TextSink.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <optional>

namespace {

constexpr std::string_view Program = "pontmatrix-export";

// The characters a call asks of a font, as the blocks the import dialog
// would append; what the font lacks, or could not fit, is warned of.
std::optional<std::string> FontBlocks(const Call& call, std::ostream& errors, std::string& error)
{
    const std::vector<char32_t> codes = fontread::CharactersOf(call.characters, error);
    if (!error.empty())
        return std::nullopt;
    auto font = fontread::Font::OpenFile(call.files.front(), 0, error);
    if (!font) {
        error = call.files.front() + ": " + error;
        return std::nullopt;
    }
    const glyph::GridWindow window = call.options.window;
    const int size = call.pixelSize.value_or(fontread::StartingPixelSize(*font, window));
    if (!font->SetPixelSize(size)) {
        error = "a betűkészlet nem adja a " + std::to_string(size) + " képpontos méretet";
        return std::nullopt;
    }
    const auto imported = fontread::ImportBlocks(*font, codes, window, call.offset, call.options.settings);
    const auto named = [](const std::vector<char32_t>& some) {
        std::string names;
        for (const char32_t code : some)
            names += " " + glyph::NameOfCode(code);
        return names;
    };
    if (!imported->missing.empty())
        errors << Program << ": figyelmeztetés: a betűkészletben nincs " << imported->missing.size()
               << " karakter:" << named(imported->missing) << "\n";
    if (!imported->cut.empty())
        errors << Program << ": figyelmeztetés: nem fért el egészen " << imported->cut.size()
               << " karakter:" << named(imported->cut) << "\n";
    std::string text;
    for (const std::string& line : imported->lines)
        text += line + "\r\n";
    return text;
}

// The line break of the input's first line, seen as the input is read: the
// editor's copies have CR LF, which the blocks written back keep.
class FirstLineBreak {
public:
    void See(std::string_view piece)
    {
        for (std::size_t at = 0; !m_known && at < piece.size(); ++at) {
            if (m_afterCr) {
                m_crLf = piece[at] == '\n';
                m_known = true;
            } else {
                m_known = piece[at] == '\n';
                m_afterCr = piece[at] == '\r';
            }
        }
    }
    std::string Break() const { return m_crLf ? "\r\n" : "\n"; }

private:
    bool m_known = false;
    bool m_afterCr = false;
    bool m_crLf = false;
};

// Whatever output holds has reached its file; one line says so when not:
// a full disk, a closed standard output. The streams stand in for the
// standard ones, in their order.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
bool Written(std::ostream& output, std::ostream& errors)
{
    output.flush();
    if (output)
        return true;
    errors << Program << ": a kimenet nem írható (betelt a lemez, vagy be van zárva?)\n";
    return false;
}

// A guess in words, and the options that read the table so.
std::string GuessSaid(const glyph::TableGuess& guess)
{
    const glyph::ExportLayout& layout = guess.layout;
    const bool columns = layout.order == glyph::ExportLayout::Order::ColumnPages;
    const bool wide = !columns && guess.window.Columns() > 8;
    static constexpr const char* wides[] = {"high", "low", "word"};
    std::string options = "--size " + std::to_string(guess.window.Columns()) + "x" + std::to_string(guess.window.Rows())
        + (columns ? " --columns" : "") + (layout.lsbFirst ? " --lsb" : "");
    if (wide)
        options += std::string(" --wide ") + wides[static_cast<int>(layout.wideRows)];
    return std::to_string(guess.window.Columns()) + " × " + std::to_string(guess.window.Rows()) + ", "
        + glyph::LayoutSaid(layout) + " (" + options + ")";
}

// The call's text on its display, drawn from the export the display's
// firmware is built with, written as a picture: a PNG of the text from the
// display's left edge, or a GIF of it scrolling through where it scrolls.
int WritePreview(const Call& call, const std::vector<glyph::ExportCharacter>& characters,
    const glyph::ExportOptions& chosen, std::ostream& errors)
{
    std::u32string text;
    for (std::size_t at = 0; at < call.previewText.size();) {
        const char32_t letter = glyph::NextCodePoint(call.previewText, at);
        text += letter == glyph::BadCodePoint ? U'\uFFFD' : letter;
    }
    const glyph::PreviewFrame frame
        = glyph::PreviewOfCharacters(*call.preview, characters, chosen, {text, call.previewSize});
    if (!frame.missing.empty()) {
        std::string names;
        for (const char32_t letter : frame.missing)
            names += " " + glyph::NameOfCode(letter);
        errors << Program << ": figyelmeztetés: a kijelzőn nem jelenik meg " << frame.missing.size()
               << " karakter:" << names << "\n";
    }
    const glyph::PictureStyle style;
    std::string bytes;
    if (call.outputFile->ends_with(".gif")) {
        std::vector<glyph::RgbPicture> pictures;
        for (const int first : glyph::ScrollSteps(frame))
            pictures.push_back(glyph::DisplayPicture(frame, first, style));
        // A column every 40 ms, as MD_Parola scrolls at its usual speed.
        bytes = GifBytes(pictures, 4);
    } else {
        bytes = PngBytes(glyph::DisplayPicture(frame, 0, style));
    }
    std::string error;
    if (!WriteWhole(*call.outputFile, bytes, error)) {
        errors << Program << ": " << error << "\n";
        return 2;
    }
    return 0;
}

// The font's characters go into characters, which the caller lets go of.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
int Run(const std::vector<std::string>& args, std::istream& input, std::ostream& output, std::ostream& errors,
    std::vector<glyph::ExportCharacter>& characters)
{
    std::string error;
    const auto call = ReadCall(args, error);
    if (!call) {
        errors << Program << ": " << error << "\n";
        return 2;
    }
    if (call->help || call->version) {
        output << (call->help ? Usage() : std::string(Program) + " " + PONTMATRIX_VERSION + "\n");
        return Written(output, errors) ? 0 : 2;
    }
    // Blocks are read as the input comes; a table, and a library's font in
    // one, are read from the whole text, as are the blocks made of a font.
    const bool streamed = !call->fromFont && !call->fromTable;
    std::optional<std::string> text;
    if (!streamed) {
        text = call->fromFont ? FontBlocks(*call, errors, error) : ReadInputs(call->files, input, error);
        if (!text) {
            errors << Program << ": " << error << "\n";
            return 2;
        }
    }
    glyph::ExportOptions options = call->options;
    // A table named, or a layout to guess, is a table's: no library font.
    const bool libraryFont = call->fromTable && call->table.empty() && !call->guess;
    const auto library = libraryFont ? glyph::FindLibraryFont(*text) : std::nullopt;
    if (library) {
        // A display library's font is read as its library reads it, and
        // written again as it was unless the call says otherwise.
        const glyph::LibraryFont& font = library->font;
        errors << Program << ": " << library->format->Label() << " (" << font.name << "): " << font.characters.size()
               << " karakter\n";
        characters = font.characters;
        // A font of a code page holds its characters at their codes there.
        if (options.codePage != glyph::CodePage::Unicode && library->format->TakesCodePage()) {
            for (glyph::ExportCharacter& character : characters) {
                const char32_t own = glyph::CharacterInPage(character.code, options.codePage).value_or(character.code);
                character.code = own;
                character.character = own;
                character.block.name = glyph::NameOfCode(own);
            }
        }
        std::vector<glyph::Problem> told = font.problems;
        const std::vector<glyph::Problem> differences = glyph::SourceDifferences(*library->format, font);
        told.insert(told.end(), differences.begin(), differences.end());
        for (const glyph::Problem& problem : told)
            errors << Program << ": figyelmeztetés: " << glyph::ExportProblemText(problem, characters) << "\n";
        if (options.baseline == 0)
            options.baseline = font.baseline;
        options.proportional = options.proportional || font.proportional;
        if (!call->nameGiven)
            options.name = font.name;
        glyph::PlaceInCodePage(characters, options);
    } else if (call->fromTable) {
        // The table's layout is what --columns, --lsb and --wide say, as for
        // writing one: the same meaning in both directions.
        glyph::TableScan scan = glyph::ScanTable(*text);
        const glyph::FoundTable* chosen = glyph::ChosenTable(scan, call->table);
        if (call->guess && chosen != nullptr) {
            // As the table dialog proposes: at the size given, or at any.
            const std::vector<glyph::TableGuess> guesses
                = glyph::GuessTableLayouts(chosen->numbers, call->sizeGiven ? &options.window : nullptr, 1);
            if (guesses.empty()) {
                errors << Program << ": a táblázat számaiból nem adódik karakter egyik méretben sem\n";
                return 2;
            }
            const glyph::TableGuess& guess = guesses.front();
            options.window = guess.window;
            options.layout.order = guess.layout.order;
            options.layout.lsbFirst = guess.layout.lsbFirst;
            options.layout.wideRows = guess.layout.wideRows;
            errors << Program << ": javaslat: " << GuessSaid(guess) << "\n";
        } else if (!call->wideGiven && chosen != nullptr) {
            options.layout.wideRows = glyph::WideRowsOf(chosen->numbers, options.layout.wideRows);
        }
        // The scan holds all a table needs of the text, which is let go
        // before the table's characters are made (convertbench's
        // "--from table").
        glyph::TextCharacters table;
        table.characters = glyph::BlocksOfText(*text, options.window, options.settings, options.firstCode);
        if (table.characters.empty()) {
            text.reset();
            table = glyph::CharactersOfTable(
                std::move(scan), options.window, options.layout, options.firstCode, call->table);
        }
        // A table that does not say its own size needs it said.
        if (!call->sizeGiven && !call->guess && !table.sized && table.perCharacter != 0) {
            errors << Program << ": a --from table mellé a karakterek mérete is kell: --size SZxM\n";
            return 2;
        }
        if (table.perCharacter > 0 && !table.table) {
            std::string names;
            for (const glyph::FoundTable& each : table.scan.tables)
                names += (names.empty() ? "" : ", ") + each.name;
            errors << Program << ": nincs " << call->table << " nevű táblázat a szövegben (van: " << names << ")\n";
            return 2;
        }
        for (const std::string& refused : table.refused)
            errors << Program << ": " << refused << "\n";
        if (!table.refused.empty())
            return 2;
        for (const std::string& note : table.notes)
            errors << Program << ": megjegyzés: " << note << "\n";
        if (table.perCharacter > 0 && (table.characters.empty() || table.read.leftOver > 0)) {
            errors << Program << ": a táblázatban " << table.numbers << " szám van, de egy karakterhez "
                   << table.perCharacter << " kell, így " << table.read.leftOver << " nem ad ki egész karaktert\n";
            return 2;
        }
        for (const std::string& problem : table.read.problems)
            errors << Program << ": figyelmeztetés: " << problem << "\n";
        characters = std::move(table.characters);
        glyph::PlaceInCodePage(characters, options);
    } else {
        FirstLineBreak lineBreak;
        bool read = true;
        characters = glyph::ExportCharacters(
            [&](const glyph::TextPieces& take) {
                const auto seen = [&](std::string_view piece) {
                    lineBreak.See(piece);
                    take.piece(piece);
                };
                if (text)
                    seen(*text);
                else
                    read = ReadInputPieces(call->files, input, error, seen, take.sized, take.room);
            },
            call->preview != nullptr ? call->preview->Export(options) : options);
        if (!read) {
            errors << Program << ": " << error << "\n";
            return 2;
        }
        options.lineBreak = lineBreak.Break();
    }
    // The characters hold all they need of the input, whose room the
    // checks and the export can have.
    text.reset();
    if (characters.empty()) {
        errors << Program << ": a bemenetben nincs karakterrekord (" << glyph::RecordMarker(call->options.settings)
               << "…)\n";
        return 2;
    }
    if (std::all_of(characters.begin(), characters.end(),
            [](const glyph::ExportCharacter& character) { return character.outsidePage; })) {
        const std::string_view page = glyph::CodePageId(options.codePage);
        errors << Program << ": egy karakternek sincs helye " << glyph::Article(page) << " " << page << " kódlapban\n";
        return 2;
    }
    if (call->preview != nullptr)
        return WritePreview(*call, characters, options, errors);
    // Let go once told, so that the export may have their room: tens of
    // thousands for a large font in a small format (convertbench's --format
    // gfx, max7219 and u8g2).
    bool faults = false;
    {
        const std::vector<glyph::Problem> problems = glyph::ExportProblems(characters, options);
        faults = std::any_of(
            problems.begin(), problems.end(), [](const glyph::Problem& problem) { return !glyph::IsNotice(problem); });
        if (call->check) {
            for (const glyph::Problem& problem : problems)
                output << glyph::ExportProblemText(problem, characters) << "\n";
            if (!Written(output, errors))
                return 2;
            return faults ? 1 : 0;
        }
        // Told a block of lines at a time, made on all threads as a format's
        // text is: the standard error stream writes each piece as it comes,
        // and a font of many thousands of characters may have as many lines to
        // tell (convertbench's --format gfx, max7219 and u8g2).
        constexpr std::size_t ToldAtOnce = std::size_t{1} << 16;
        glyph::TextSink told(
            [&errors](
                std::string_view piece) { errors.write(piece.data(), static_cast<std::streamsize>(piece.size())); },
            ToldAtOnce);
        glyph::PutEach(told, problems.size(), [&] {
            return [&](std::string& line, std::size_t k) {
                line += Program;
                line += glyph::IsNotice(problems[k]) ? ": megjegyzés: "
                    : call->strict                   ? ": hiba: "
                                                     : ": figyelmeztetés: ";
                glyph::PutExportProblemText(line, problems[k], characters);
                line += '\n';
            };
        });
        told.Flush();
    }
    if (call->strict && faults)
        return 1;
    if (call->outputFile) {
        OutputFile file;
        if (!file.Open(*call->outputFile, error)) {
            errors << Program << ": " << error << "\n";
            return 2;
        }
        glyph::TextSink sink([&file](std::string_view piece) { file.Write(piece); });
        glyph::WriteExport(sink, characters, options);
        if (!file.Commit(error)) {
            errors << Program << ": " << error << "\n";
            return 2;
        }
        return 0;
    }
    glyph::TextSink sink(
        [&output](std::string_view piece) { output.write(piece.data(), static_cast<std::streamsize>(piece.size())); });
    glyph::WriteExport(sink, characters, options);
    return Written(output, errors) ? 0 : 2;
}

} // namespace

// The three streams stand in for the standard ones, in their order.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
int RunExport(const std::vector<std::string>& args, std::istream& input, std::ostream& output, std::ostream& errors,
    Ending ending)
{
    std::vector<glyph::ExportCharacter> characters;
    int status = 2;
    // Input within the bound can still be more than a machine's memory
    // holds: that is said too, not left to end the program.
    try {
        status = Run(args, input, output, errors, characters);
    } catch (const std::bad_alloc&) {
        errors << Program << ": nincs elég memória a bemenethez\n";
    }
    if (ending == Ending::ProgramEnds) {
        // Held until the program ends, and taken back by the system with
        // the rest of its memory.
        static auto* const left = new std::vector<glyph::ExportCharacter>();
        *left = std::move(characters);
    }
    return status;
}
