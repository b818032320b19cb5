/*
 * Registers one extra export format and checks that registration alone puts it in the usage text,
 * in the names --format takes and in the export dialog's list. The command line and the dialog are
 * both given the same sample letter and must produce the same line of numbers. The last test
 * writes random characters as blocks, reads them in again and has each registered format read back
 * its own output. The probe has to be registered before any of this, which initTestCase does.
 */
#include "ExportCommand.h"
#include "block/BlockCodec.h"
#include "dialogs/ExportDialog.h"
#include "formats/FontExport.h"
#include "text/MemoryOutputLines.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>

#include <random>
#include <sstream>

namespace {

// A format written here alone: each character one line of its column
// bytes, the top dot in bit 0, as two hexadecimal digits each. Registered,
// it must show wherever the formats are offered, with nothing else to add.
class ProbeFormat final : public glyph::ExportFormat {
public:
    std::string_view Id() const override { return "probe"; }
    std::string_view Label() const override { return "Próba oszlopbájtok"; }
    glyph::ExportLayout DefaultLayout() const override { return Columns(); }

    // The options are ignored: the layout is that of Columns() and the base is 16 whatever the
    // caller chose. Each item is followed by a space, the last one too, so a line ends in a space
    // and a line break.
    void Write(glyph::TextSink& text, const std::vector<glyph::ExportCharacter>& characters,
        const glyph::ExportOptions& /*options*/) const override
    {
        for (const glyph::ExportCharacter& character : characters) {
            for (const glyph::ExportItem item : glyph::LayoutItems(character.cells, character.window, Columns()))
                text += glyph::ItemDigits(item, 16) + " ";
            text += "\n";
        }
    }

    // Reads the line Write gives the character, as a target would.
    glyph::DotGrid::CellSet ReadBack(
        const glyph::ExportCharacter& character, const glyph::ExportOptions& options) const override
    {
        // The dots are recovered from the text itself, so a mistake in the digits or their order
        // shows up as a difference.
        glyph::TextSink text;
        Write(text, {character}, options);
        std::istringstream numbers(text.Take());
        std::vector<glyph::ExportItem> items;
        std::string number;
        while (numbers >> number)
            items.push_back({static_cast<std::uint16_t>(std::stoul(number, nullptr, 16)), 8});
        glyph::DotGrid::CellSet cells;
        for (std::size_t k = 0; k < items.size(); ++k) {
            // Items run left to right through one page of eight rows, then through the next. In a
            // window 5 wide and 9 high, item 7 is column 7 % 5 + 1 = 3 of page 1, whose bit 0 is
            // row 9.
            const int column = static_cast<int>(k) % character.window.Columns() + 1;
            const int page = static_cast<int>(k) / character.window.Columns();
            for (int bit = 0; bit < 8; ++bit) {
                const int row = page * 8 + bit + 1;
                // Bits below the window's last row are skipped, as bit 7 is in a window of seven
                // rows. CellIndex counts from 1 and the set from 0, hence the 1 taken off.
                if ((items[k].value >> bit & 1) != 0 && row <= character.window.Rows())
                    cells.set(static_cast<std::size_t>(glyph::DotGrid::CellIndex(row, column) - 1));
            }
        }
        return cells;
    }

private:
    // Shared by DefaultLayout and Write, so the layout offered and the one written cannot drift
    // apart.
    static glyph::ExportLayout Columns()
    {
        return {.order = glyph::ExportLayout::Order::ColumnPages, .lsbFirst = true, .radix = 16};
    }
};

const std::string LetterA = ";CHAR [A]\n;EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\nRETLW B'01110'\nRETLW B'10001'\n"
                            "RETLW B'10001'\nRETLW B'11111'\nRETLW B'10001'\nRETLW B'10001'\nRETLW B'10001'\n";

// Joins both streams, so an exact comparison also fails when an unexpected error message is
// written. The exit status is dropped.
std::string Run(const std::vector<std::string>& args, const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream errors;
    RunExport(args, in, out, errors);
    return out.str() + errors.str();
}

} // namespace

// A format is one type in one file: registered, it is in the command
// line's usage and --format, in the dialog's list, and every format of the
// registry reads back its own numbers.
class FormatRegistryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { glyph::RegisterFormat(m_probe); }

    void theCommandLineOffersIt()
    {
        QVERIFY(Run({"--help"}, "").find("--format asm|pic|c|gfx|bdf|cgram|max7219|u8g2|lvgl|probe\n")
            != std::string::npos);
        // The first column has dots in rows 2 to 7, bits 1 to 6, which is 7E; the next three have
        // rows 1 and 4, bits 0 and 3, which is 09.
        QCOMPARE(Run({"--format", "probe"}, LetterA), std::string("7E 09 09 09 7E \n"));
        QVERIFY(Run({"--format", "svg"}, LetterA).find("(asm, pic, c, gfx, bdf, cgram, max7219, u8g2, lvgl vagy probe)")
            != std::string::npos);
    }

    void theDialogListsItWithItsDefaults()
    {
        const glyph::MemoryOutputLines output(LetterA);
        ExportDialog dialog(output, {});
        const int at = dialog.Format->findText(QStringLiteral("Próba oszlopbájtok"));
        QVERIFY(at >= 0);
        dialog.Format->setCurrentIndex(at);
        QCOMPARE(dialog.Options().format, &m_probe);
        QCOMPARE(dialog.Options().layout.radix, 16);
        QCOMPARE(dialog.Preview->toPlainText(), QStringLiteral("7E 09 09 09 7E \n"));
    }

    void everyFormatReadsBackRandomCharacters()
    {
        // The fixed seed gives the same random sequence in each run, so a failure can be repeated.
        std::mt19937 random(11);
        std::string text;
        const glyph::BlockCodec codec({});
        for (int k = 0; k < 200; ++k) {
            glyph::DotGrid::CellSet cells;
            for (int bit = 0; bit < glyph::DotGrid::CellCount; ++bit)
                cells[static_cast<std::size_t>(bit)] = random() % 2 != 0;
            // Each side is 3 to 12 long.
            const glyph::GridWindow window(3 + static_cast<int>(random() % 10), 3 + static_cast<int>(random() % 10));
            for (const std::string& line : codec.Block(cells, window, "x"))
                text += line + "\n";
        }
        const glyph::MemoryOutputLines output(text);
        bool probed = false;
        for (const glyph::ExportFormat* format : glyph::ExportFormats()) {
            probed = probed || format == &m_probe;
            glyph::ExportOptions options;
            options.format = format;
            options.layout = format->DefaultLayout();
            for (const glyph::ExportCharacter& character : glyph::ExportCharacters(output, options)) {
                // A format with a fixed window can give back only the part it shares with the
                // character's own window; the expected dots outside that overlap stay unset.
                const glyph::GridWindow fixed = format->FixedWindow().value_or(character.window);
                glyph::DotGrid::CellSet expected;
                for (int r = 1; r <= std::min(fixed.Rows(), character.window.Rows()); ++r) {
                    for (int c = 1; c <= std::min(fixed.Columns(), character.window.Columns()); ++c) {
                        const auto at = static_cast<std::size_t>(glyph::DotGrid::CellIndex(r, c) - 1);
                        expected[at] = character.cells[at];
                    }
                }
                QVERIFY2(format->ReadBack(character, options) == expected, format->Id().data());
            }
        }
        QVERIFY(probed);
    }

private:
    // The registry hands out this very object's address, which the tests compare, so it must live
    // as long as they run.
    ProbeFormat m_probe;
};

QTEST_MAIN(FormatRegistryTest)
#include "FormatRegistryTest.moc"
