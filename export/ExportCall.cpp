/*
 * Turns the command line into a Call and builds the usage text. ReadCall walks the arguments once,
 * checking each value as it comes, then tests the demands that options make on each other, and
 * last settles the layout from the preview driver or the chosen format. That order matters,
 * because options may stand in any sequence and the format or display may be named after the
 * switches that depend on it. A failure at any step leaves a Hungarian message in error and
 * returns no call. The lists of formats, displays and code pages in the messages are built from
 * the program's own tables, so they follow what those hold.
 */
#include "ExportCall.h"

#include "preview/PreviewTarget.h"

#include "formats/CodePage.h"
#include "support/Hungarian.h"

#include <charconv>
#include <map>

namespace {

// Where the options' explanations begin in the usage.
constexpr std::size_t ExplanationColumn = 37;

// Usage puts the line for --format between this text and UsageOptions, since that line depends on
// the formats at hand. This part therefore has to end with an empty line and the next has to begin
// with an option.
constexpr std::string_view UsageHead
    = "Használat: pontmatrix-export [KAPCSOLÓK] [FÁJL...]\n"
      "A szerkesztő generált kódját (a fájlokat, vagy a szabványos bemenetet) olvassa, és a betűkészletet\n"
      "a kért formában írja a szabványos kimenetre.\n"
      "\n";

// The explanations are aligned by hand to ExplanationColumn, counted in characters as seen and not
// in bytes, because the accented letters take two bytes in UTF-8. An option whose own text reaches
// that column has its explanation on the next line. The limits and default values quoted here are
// plain text, so a change to a limit or a default in the code has to be repeated here.
constexpr std::string_view UsageOptions
    = "  --name NÉV                         a táblázat neve (font)\n"
      "  --columns                          8 soros lapok, oszloponként (grafikus kijelzőkhöz)\n"
      "  --lsb                              a felső (sorban a bal szélső) pont a 0. bit\n"
      "  --rows                             soronként: ez az alapértelmezés, a --preview-nál kimondandó\n"
      "  --msb                              a felső (sorban a bal szélső) pont a legfelső bit: ez az\n"
      "                                     alapértelmezés, a --preview-nál kimondandó\n"
      "  --radix 2|10|16                    a számok alapja\n"
      "  --wide high|low|word               a 8 bitnél szélesebb sor: két bájt, a felső vagy az alsó\n"
      "                                     elöl, vagy egy 16 bites szó (pic: high, c: word)\n"
      "  --first KÓD                        a nem kódként olvasható nevű karakterek kódja innen\n"
      "                                     sorban (0x20)\n"
      "  --baseline N                       az alapvonal ennyi sorral a karakter teteje alatt (gfx, bdf,\n"
      "                                     u8g2, lvgl)\n"
      "  --widths                           a karakterek szélessége külön táblázatban is (c)\n"
      "  --proportional                     minden karakter olyan széles, mint a pontjai (gfx, bdf,\n"
      "                                     max7219, u8g2, lvgl, és a c --widths táblázata)\n"
      "  --by-code                          kódonként egy karakter az elsőtől az utolsóig, a hiányzók\n"
      "                                     helyén üres (c, pic, cgram)\n"
      "  --flash none|progmem|flash         a C táblázat helye: RAM (none), az AVR flash-e PROGMEM-mel\n"
      "                                     vagy __flash-sel (c, cgram)\n"
      "  --codepage unicode|latin1|latin2|cp437|cp852|cp1250\n"
      "                                     minden karakter a kódlapbeli kódján (c, pic, cgram, gfx,\n"
      "                                     max7219); a c ehhez NÉV_Index és NÉV_NextIndex függvényt is ír\n"
      "  --pictures                         a karakterek pontjai megjegyzésben a számok mellett (c, cgram;\n"
      "                                     a --radix 2 mindig így ír, mert a C-ben nincs kettes szám)\n"
      "  --size SZxM                        a méret az adatsor nélküli karaktereknek (5x7)\n"
      "  --comment JEL, --start SZÖVEG, --end SZÖVEG\n"
      "                                     a megjegyzés jel és az adatsor szövegei (;  RETLW B'  ')\n"
      "  --check                            csak ellenőriz: minden hiba egy sor, hibánál 1 a kilépési kód\n"
      "  --strict                           minden hiba megállít: nem ír semmit, 1 a kilépési kód\n"
      "  -o FÁJL, --output FÁJL             a kimenet ebbe a fájlba, csak ha a kivitel sikerült\n"
      "  --version                          a program változata\n"
      "  --from blocks|table|font           a bemenet a szerkesztő blokkjai (alapértelmezés), egy C vagy\n"
      "                                     assembler táblázat számai --size méretű karakterekkel, a\n"
      "                                     --columns, --lsb és --wide szerinti elrendezésben, vagy egy\n"
      "                                     betűkészlet (BDF, PCF, TTF, OTF) karakterei --size méretben\n"
      "  --table NÉV                        több táblázat közül ez (a legnagyobb helyett)\n"
      "  --guess                            a táblázat elrendezése (--size nélkül a mérete is) a\n"
      "                                     táblázatpárbeszéd javaslata szerint; a szabványos hibakimenetre\n"
      "                                     egy sorban kiírja\n"
      "  --range KÓDOK, --chars SZÖVEG      a betűkészlet karakterei: 0x20-0x7E, vagy maguk a karakterek\n"
      "  --pixel-size N                     a betűkészlet mérete képpontban (a bitképes sajátja, a\n"
      "                                     méretezhető a --size magassága)\n"
      "  --offset X,Y                       a karakterek eltolása jobbra és lefelé (0,0)\n"
      "  --preview ssd1306[:64|32]|max7219[:N]|hd44780[:2|4]|gfx|sign[:SZÉLESSÉG]\n"
      "                                     a --text szövege a kijelzőn, ahogy a meghajtója a kivitt\n"
      "                                     számokból rajzolja: -o KÉP.png képként, -o KÉP.gif\n"
      "                                     gördülő animációként; a --columns, --rows, --lsb és --msb\n"
      "                                     a kivitt elrendezést állítja (nélkülük a meghajtóé)\n"
      "  --text SZÖVEG                      a --preview szövege\n"
      "\n"
      "Kilépési kód: 0 kész, 1 hibát talált a --check vagy a --strict, 2 hibás hívás vagy bemenet.\n"
      "\n"
      "Példák:\n"
      "  pontmatrix-export --format c --name digits -o digits.h font.inc\n"
      "  pontmatrix-export --format c --columns --lsb --strict -o ssd1306.h font.inc\n"
      "  echo '0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11' | pontmatrix-export --from table --size 5x7 --first 0x41\n"
      "  pontmatrix-export --preview max7219:8 --text 'Árvíztűrő' -o scroll.gif font.inc\n";

// The formats' Ids as a sentence lists them: asm, pic vagy c.
std::string FormatChoices()
{
    const auto& formats = glyph::ExportFormats();
    std::string choices;
    for (std::size_t k = 0; k < formats.size(); ++k) {
        // The separator goes before an item, so the first has none and the last gets the word for
        // "or". Three formats give "a, b vagy c", two give "a vagy b", and a single one stands
        // alone.
        if (k > 0)
            choices += k + 1 == formats.size() ? " vagy " : ", ";
        choices += formats[k]->Id();
    }
    return choices;
}

// The formats a table by code is written in, as a list.
std::string ByCodeFormats()
{
    std::string ids;
    for (const glyph::ExportFormat* format : glyph::ExportFormats()) {
        // The same question ReadCall asks before it refuses --by-code, so the formats its message
        // offers are just the ones it would accept.
        if (format->TakesByCode())
            ids += (ids.empty() ? "" : ", ") + std::string(format->Id());
    }
    return ids;
}

// Reads a whole text as a decimal int, or gives nothing. A leading minus is taken, which --offset
// needs, but a plus sign, spaces and a hexadecimal prefix are not.
std::optional<int> Number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed. An empty text, one without digits or one too large for int sets
    // error, while "12a" or "0x20" reads its leading digits without an error and is caught because
    // end stops short of the text's end.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The displays --preview shows a font on, as a list.
std::string PreviewChoices()
{
    std::string ids;
    for (const glyph::PreviewTarget* target : glyph::PreviewTargets())
        ids += (ids.empty() ? "" : ", ") + std::string(target->Id());
    return ids;
}

} // namespace

// Gives the call, or nothing with the reason in error; error is left untouched on success. The
// first fault found ends the reading. An option given twice keeps its last value, except the pairs
// guarded by once, where two different switches are refused.
std::optional<Call> ReadCall(const std::vector<std::string>& args, std::string& error)
{
    Call call;
    // The radix and the wide rows wait here until all arguments are read, because their defaults
    // belong to the format or the display, which may be named later. Being optional, they also
    // tell a value that was asked for from one left unsaid, even when the two are equal.
    std::optional<int> radix;
    std::optional<glyph::ExportLayout::WideRows> wide;
    std::string orderSaid;
    std::string bitSaid;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // Takes the argument after the current switch and steps k onto it, so the loop goes on
        // behind the value. It has to be called once at most for each switch. The value is taken
        // even when it begins with a dash, which lets --offset -1,0 work. The reference arg still
        // names the switch afterwards, because it is bound to the element and not to k.
        const auto value = [&]() -> std::optional<std::string> {
            if (k + 1 >= args.size()) {
                error = std::string(glyph::Article(arg)) + " " + arg + " kapcsoló után érték kell";
                return std::nullopt;
            }
            return args[++k];
        };
        // One of each pair: both would leave the layout a guess.
        const auto once = [&](std::string& said) {
            // Repeating the same switch is harmless: --lsb --lsb passes, --lsb --msb does not.
            // What is kept is the switch as it was written, so the message can name both.
            if (!said.empty() && said != arg) {
                error = "a ";
                error.append(said).append(" és a ").append(arg).append(" közül csak az egyik adható meg");
                return false;
            }
            said = arg;
            return true;
        };
        if (arg == "--columns" || arg == "--rows") {
            if (!once(orderSaid))
                return std::nullopt;
            // Remembered apart from the value, because --rows may set what the layout held
            // already. The preview needs to know that it was said, to put it over the driver's own
            // order.
            call.orderGiven = true;
            call.options.layout.order
                = arg == "--columns" ? glyph::ExportLayout::Order::ColumnPages : glyph::ExportLayout::Order::Rows;
        } else if (arg == "--lsb" || arg == "--msb") {
            if (!once(bitSaid))
                return std::nullopt;
            call.lsbGiven = true;
            call.options.layout.lsbFirst = arg == "--lsb";
        } else if (arg == "--preview" || arg == "--text") {
            const auto given = value();
            if (!given)
                return std::nullopt;
            if (arg == "--text") {
                call.previewText = *given;
                continue;
            }
            // The size after the colon is optional: max7219:8 splits into max7219 and 8. Without a
            // colon find gives npos, and substr(0, npos) is the whole text, so the lookup below
            // serves both forms.
            const std::size_t colon = given->find(':');
            call.preview = glyph::FindPreviewTarget(given->substr(0, colon));
            if (call.preview == nullptr) {
                error = "ismeretlen kijelző: " + *given + " (" + PreviewChoices() + ")";
                return std::nullopt;
            }
            // The sizes the display offers, of which there has to be at least one, since the first
            // serves as the default when no size is given. A colon with nothing after it does not
            // mean the default: Number refuses the empty text, and the call fails.
            const std::vector<int> sizes = call.preview->Sizes();
            if (colon != std::string::npos) {
                const auto size = Number(given->substr(colon + 1));
                if (!size || std::find(sizes.begin(), sizes.end(), *size) == sizes.end()) {
                    error = "a " + std::string(call.preview->Id()) + " kijelző mérete nem lehet "
                        + given->substr(colon + 1);
                    return std::nullopt;
                }
                call.previewSize = *size;
            } else {
                call.previewSize = sizes.front();
            }
        } else if (arg == "--guess") {
            call.guess = true;
        } else if (arg == "--check") {
            call.check = true;
        } else if (arg == "--widths") {
            call.options.widths = true;
        } else if (arg == "--proportional") {
            call.options.proportional = true;
        } else if (arg == "--by-code") {
            call.options.byCode = true;
        } else if (arg == "--codepage") {
            const auto given = value();
            if (!given)
                return std::nullopt;
            const auto page = glyph::CodePageOf(*given);
            if (!page) {
                std::string ids;
                for (const glyph::CodePageName& name : glyph::CodePages())
                    ids += (ids.empty() ? "" : ", ") + std::string(name.id);
                error = "ismeretlen kódlap: " + *given + " (" + ids + ")";
                return std::nullopt;
            }
            // A code page can be known by name and still be missing from the system's iconv, so
            // this is asked separately and has its own message. Refusing it here stops the call
            // before any input is read.
            if (!glyph::CodePageAvailable(*page)) {
                error = "a rendszer iconv-ja nem ismeri " + std::string(glyph::Article(*given)) + " " + *given
                    + " kódlapot";
                return std::nullopt;
            }
            call.options.codePage = *page;
        } else if (arg == "--pictures") {
            call.options.pictures = true;
        } else if (arg == "--flash") {
            const auto given = value();
            if (!given)
                return std::nullopt;
            static const std::map<std::string, glyph::ExportOptions::Memory> memories{
                {"none", glyph::ExportOptions::Memory::Ram},
                {"progmem", glyph::ExportOptions::Memory::Progmem},
                {"flash", glyph::ExportOptions::Memory::Flash},
            };
            const auto found = memories.find(*given);
            if (found == memories.end()) {
                error = "a --flash értéke none, progmem vagy flash lehet, nem " + *given;
                return std::nullopt;
            }
            call.options.memory = found->second;
        } else if (arg == "--strict") {
            call.strict = true;
        } else if (arg == "--help" || arg == "-h") {
            call.help = true;
        } else if (arg == "--version") {
            call.version = true;
        } else if (arg == "-o" || arg == "--output") {
            const auto given = value();
            if (!given)
                return std::nullopt;
            if (given->empty()) {
                error = "a " + arg + " után fájlnév kell";
                return std::nullopt;
            }
            call.outputFile = *given;
        } else if (arg == "--from") {
            const auto given = value();
            if (!given)
                return std::nullopt;
            if (*given != "blocks" && *given != "table" && *given != "font") {
                error = "a --from értéke blocks, table vagy font lehet, nem " + *given;
                return std::nullopt;
            }
            // Both flags are set from the same value, so they are never true together, and a later
            // --from blocks clears what an earlier --from table set.
            call.fromTable = *given == "table";
            call.fromFont = *given == "font";
        } else if (arg == "--range" || arg == "--chars") {
            const auto given = value();
            if (!given)
                return std::nullopt;
            // Both switches fill the same field, the later one winning, and the text is kept as
            // written without a check of its form. An empty value counts as none given when --from
            // font asks for its characters below.
            call.characters = *given;
        } else if (arg == "--pixel-size") {
            const auto given = value();
            if (!given)
                return std::nullopt;
            call.pixelSize = Number(*given);
            if (!call.pixelSize || *call.pixelSize < 1 || *call.pixelSize > fontread::Font::MaximumPixelSize) {
                error = "a képpontméret 1 és " + std::to_string(fontread::Font::MaximumPixelSize)
                    + " közötti szám lehet, nem " + *given;
                return std::nullopt;
            }
        } else if (arg == "--offset") {
            const auto given = value();
            if (!given)
                return std::nullopt;
            // The text is cut at the first comma: "1,0" gives right 1 and down 0. Without a comma
            // both halves stay empty and are refused, and in "1,2,3" the second half is "2,3",
            // which Number does not take.
            const std::size_t comma = given->find(',');
            const auto right = comma == std::string::npos ? std::nullopt : Number(given->substr(0, comma));
            const auto down = comma == std::string::npos ? std::nullopt : Number(given->substr(comma + 1));
            // Tests that there is a number before looking at it, so a half that could not be read
            // fails like one out of range. The message spells its limits out as text and does not
            // follow GridSide, so the two have to be changed together.
            const auto fits
                = [](std::optional<int> by) { return by && *by >= -glyph::GridSide && *by <= glyph::GridSide; };
            if (!fits(right) || !fits(down)) {
                error = "az eltolás X,Y alakú, mindkettő -12 és 12 között: például 1,0, nem " + *given;
                return std::nullopt;
            }
            call.offset = {.right = *right, .down = *down};
        } else if (arg == "--format" || arg == "--name" || arg == "--radix" || arg == "--wide" || arg == "--first"
            || arg == "--baseline" || arg == "--size" || arg == "--comment" || arg == "--start" || arg == "--end"
            || arg == "--table") {
            const auto given = value();
            if (!given)
                return std::nullopt;
            if (arg == "--format") {
                const glyph::ExportFormat* format = glyph::FindFormat(*given);
                if (format == nullptr) {
                    error = "ismeretlen forma: " + *given + " (" + FormatChoices() + ")";
                    return std::nullopt;
                }
                call.options.format = format;
            } else if (arg == "--table") {
                call.table = *given;
            } else if (arg == "--name") {
                if (!glyph::IsTableName(*given)) {
                    error = glyph::NoTableName(*given);
                    return std::nullopt;
                }
                call.options.name = *given;
                call.nameGiven = true;
            } else if (arg == "--radix") {
                radix = Number(*given);
                // An empty optional differs from every number, so a text that Number could not
                // read fails all three comparisons and is refused here without a test of its own.
                if (radix != 2 && radix != 10 && radix != 16) {
                    error = "az alap 2, 10 vagy 16 lehet, nem " + *given;
                    return std::nullopt;
                }
            } else if (arg == "--wide") {
                static const std::map<std::string, glyph::ExportLayout::WideRows> wides{
                    {"high", glyph::ExportLayout::WideRows::HighByteFirst},
                    {"low", glyph::ExportLayout::WideRows::LowByteFirst},
                    {"word", glyph::ExportLayout::WideRows::Word},
                };
                const auto found = wides.find(*given);
                if (found == wides.end()) {
                    error = "a --wide értéke high, low vagy word lehet, nem " + *given;
                    return std::nullopt;
                }
                wide = found->second;
            } else if (arg == "--first") {
                // Not read with Number, which takes decimal digits alone: a first code may be
                // written as 0x20, the form the usage shows.
                const auto code = glyph::FirstCodeOf(*given);
                if (!code) {
                    error = glyph::NoFirstCode(*given);
                    return std::nullopt;
                }
                call.options.firstCode = *code;
            } else if (arg == "--baseline") {
                const auto rows = Number(*given);
                if (!rows || *rows < 1 || *rows > glyph::GridSide) {
                    error = "az alapvonal 1 és 12 közötti sor lehet, nem " + *given;
                    return std::nullopt;
                }
                call.options.baseline = *rows;
            } else if (arg == "--size") {
                // Cut at the first x, as the offset is at its comma: 5x7 gives width 5 and height
                // 7, while "5" or "5x7x2" is refused. Both sides are checked before they reach
                // GridWindow, and sizeGiven records that the window was asked for, which --from
                // font requires.
                const std::size_t x = given->find('x');
                const auto width = x == std::string::npos ? std::nullopt : Number(given->substr(0, x));
                const auto height = x == std::string::npos ? std::nullopt : Number(given->substr(x + 1));
                const auto fits = [](std::optional<int> side) {
                    return side && *side >= glyph::GridWindow::MinimumSide && *side <= glyph::GridSide;
                };
                if (!fits(width) || !fits(height)) {
                    error = "a méret SZxM alakú, mindkettő 3 és 12 között: például 5x7, nem " + *given;
                    return std::nullopt;
                }
                call.options.window = glyph::GridWindow(*width, *height);
                call.sizeGiven = true;
            } else if (arg == "--comment") {
                call.options.settings.commentSign = *given;
            } else if (arg == "--start") {
                call.options.settings.dataLineStart = *given;
            } else {
                // Reached for --end, the one name in the branch's condition without a test of its
                // own. A new option added to that condition needs its own test above, or its value
                // would land here.
                call.options.settings.dataLineEnd = *given;
            }
        } else if (arg.starts_with("-") && arg != "-") {
            error = "ismeretlen kapcsoló: " + arg;
            return std::nullopt;
        } else {
            // Whatever is not a switch is an input, kept in the order given. A lone "-" gets here
            // too, while any other unknown argument with a leading dash is refused, so a mistyped
            // switch is not taken for a file name.
            call.files.push_back(arg);
        }
    }
    // A table's size is asked for once its text is read: a display
    // library's font says its own.
    if (call.fromFont && !call.sizeGiven) {
        error = "a --from font mellé a karakterek mérete is kell: --size SZxM";
        return std::nullopt;
    }
    // Exactly one file, and not "-": a font is read from a named file, so neither the standard
    // input nor a list of files will do.
    if (call.fromFont && (call.files.size() != 1 || call.files.front() == "-")) {
        error = "a --from font egy betűkészletfájlt olvas, a nevét kell megadni";
        return std::nullopt;
    }
    if (call.fromFont && call.characters.empty()) {
        error = "a --from font mellé a karakterek is kellenek: --range 0x20-0x7E vagy --chars SZÖVEG";
        return std::nullopt;
    }
    // This and the test for --by-code have to wait until the loop is over, since --format may come
    // after the switch that depends on it. They stand before the preview branch returns, so they
    // hold for a preview as well.
    if (call.options.codePage != glyph::CodePage::Unicode && !call.options.format->TakesCodePage()) {
        const std::string id(call.options.format->Id());
        error = "a --codepage a 8 bites kódú formákkal megy, " + std::string(glyph::Article(id)) + " " + id
            + " formával nem";
        return std::nullopt;
    }
    if (call.options.byCode && !call.options.format->TakesByCode()) {
        const std::string id(call.options.format->Id());
        error = "a --by-code a kód szerinti táblázatok formáival megy (" + ByCodeFormats() + "), "
            + std::string(glyph::Article(id)) + " " + id + " formával nem";
        return std::nullopt;
    }
    if (call.preview != nullptr) {
        // The ending decides, and it is compared as written, so KEP.PNG is refused. The test for
        // outputFile comes first because there may be no file name to look at.
        const bool picture
            = call.outputFile && (call.outputFile->ends_with(".png") || call.outputFile->ends_with(".gif"));
        if (!picture) {
            error = "a --preview képet ír: -o KÉP.png vagy -o KÉP.gif kell mellé";
            return std::nullopt;
        }
        if (call.previewText.empty()) {
            error = "a --preview mellé a szöveg is kell: --text SZÖVEG";
            return std::nullopt;
        }
        // The layout its driver reads, but for what the call sets itself.
        glyph::ExportLayout layout = call.preview->DriverLayout();
        // Each field is taken over just when its switch was given. With --preview ssd1306 --rows
        // the order becomes rows, while the bit order, wide rows and radix stay as the driver has
        // them.
        if (call.orderGiven)
            layout.order = call.options.layout.order;
        if (call.lsbGiven)
            layout.lsbFirst = call.options.layout.lsbFirst;
        call.options.layout = layout;
        if (wide)
            call.options.layout.wideRows = *wide;
        if (radix)
            call.options.layout.radix = *radix;
        // Returns before the format's defaults are applied, which would otherwise replace the
        // driver's radix and wide rows with those of the export format.
        return call;
    }
    // What the call leaves unsaid comes from the format's own defaults.
    const glyph::ExportLayout defaults = call.options.format->DefaultLayout();
    // What was said wins, otherwise the format's default is used: by the usage, pic alone puts the
    // high byte first, and with --wide low the low byte. The order and the bit order are not taken
    // from defaults; they keep what the layout began with or what the switches set.
    call.options.layout.radix = radix.value_or(defaults.radix);
    call.options.layout.wideRows = wide.value_or(defaults.wideRows);
    // Once the default is filled in, wideRows no longer shows whether it was asked for, so that is
    // kept here.
    call.wideGiven = wide.has_value();
    return call;
}

std::string Usage()
{
    std::string ids;
    for (const glyph::ExportFormat* format : glyph::ExportFormats())
        ids += (ids.empty() ? "" : "|") + std::string(format->Id());
    // The Ids join with no spaces, as the choices do elsewhere in the usage. The explanation stays
    // on this line while at least three spaces fit before its column: a line of 34 bytes is padded
    // with 3, one of 35 sends the explanation to the next line. The size is counted in bytes,
    // which matches the column as long as the Ids are plain ASCII.
    std::string line = "  --format " + ids;
    // A line too long for its explanation has it on the next one.
    line += line.size() + 2 < ExplanationColumn ? std::string(ExplanationColumn - line.size(), ' ')
                                                : "\n" + std::string(ExplanationColumn, ' ');
    line += "a forma (alapértelmezés: " + std::string(glyph::DefaultFormat().Id()) + ", a szerkesztő blokkjai)\n";
    // The two constant parts are string views, which do not join to a string with +, hence the
    // explicit copies.
    return std::string(UsageHead) + line + std::string(UsageOptions);
}
