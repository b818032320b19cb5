/*
 * Turns pasted or loaded source text into characters and offers them as blocks. A text change
 * starts a timer, after which ReadText lists the tables, Guess proposes layouts, Apply puts one
 * into the fields, and Refresh reads the characters into m_read, which the preview, the status and
 * Append share. Other changes join this chain further on: a table or a size at Guess, a layout or
 * a name at Refresh. The steps that set fields block their signals, or each would start the chain
 * again. Nothing is handed to the output until Append emits BlocksImported.
 */
#include "dialogs/TableImportDialog.h"

#include "controls/CharacterPicture.h"
#include "controls/StatusLine.h"
#include "controls/Utf8Text.h"
#include "dialogs/DialogFit.h"
#include "dialogs/FormRows.h"
#include "dialogs/LayoutChoices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int DotSize = 3;
// Left free to the right of each picture, and in the preview below it too.
constexpr int Gap = 4;
// A table larger than this is no font of 12 × 12 characters.
constexpr qint64 LargestTable = qint64{16} << 20;
// The characters a proposal shows.
constexpr int Shown = 8;

// Draws up to count characters side by side on a transparent strip. If one picture is 15 pixels
// wide, eight of them take 8 × (15 + 4) = 152 pixels.
QPixmap Pictures(const std::vector<glyph::DotGrid::CellSet>& characters, glyph::GridWindow window, int count)
{
    const QSize one = CharacterPicture::Size(window, DotSize);
    // At least one picture's room, even for no characters: a pixmap of no width is null and cannot
    // be painted on. The loop below goes by the real count, so that room then stays empty.
    const int shown = std::max(1, std::min(count, static_cast<int>(characters.size())));
    QPixmap pixmap(shown * (one.width() + Gap), one.height());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (int k = 0; k < std::min(count, static_cast<int>(characters.size())); ++k)
        CharacterPicture::Paint(
            painter, {k * (one.width() + Gap), 0}, characters[static_cast<std::size_t>(k)], window, DotSize);
    return pixmap;
}

QString Said(const glyph::ExportLayout& layout, glyph::GridWindow window)
{
    const bool columns = layout.order == glyph::ExportLayout::Order::ColumnPages;
    QString said = QStringLiteral("%1 × %2, ").arg(window.Columns()).arg(window.Rows());
    said += columns ? QStringLiteral("oszloponként") : QStringLiteral("soronként");
    said += layout.lsbFirst ? QStringLiteral(", az első pont a 0. bit")
                            : QStringLiteral(", az első pont a legmagasabb helyi értékű bit");
    // The byte order matters only where a row needs more than one byte: 12 × 16 by rows gets this
    // part, while 8 × 16, or anything by columns, does not.
    if (!columns && window.Columns() > 8) {
        using Wide = glyph::ExportLayout::WideRows;
        said += layout.wideRows == Wide::Word       ? QStringLiteral(", 16 bites szavak")
            : layout.wideRows == Wide::LowByteFirst ? QStringLiteral(", az alsó bájt elöl")
                                                    : QStringLiteral(", a felső bájt elöl");
    }
    return said;
}

// Every character the table reads as, in rows of pictures.
class ReadView : public QWidget {
public:
    // Keeps only a reference to the dialog and asks it for the characters at each paint, so after
    // a new reading an update is enough. The dialog has to outlive the view, which it does as its
    // parent.
    explicit ReadView(const TableImportDialog& dialog)
        : m_dialog(dialog)
    {
    }

    QSize sizeHint() const override
    {
        const QSize one = Cell();
        const int count = static_cast<int>(m_dialog.LastRead().characters.size());
        // Before the first layout the width may be tiny, so 200 pixels are assumed at least. With
        // cells 19 wide and a width of 640, 33 fit across; 95 characters then need (95 + 32) / 33
        // = 3 rows.
        const int across = std::max(1, (std::max(width(), 200)) / one.width());
        return {across * one.width(), std::max(1, (count + across - 1) / across) * one.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QSize one = Cell();
        const int across = std::max(1, width() / one.width());
        int k = 0;
        for (const glyph::ExportCharacter& character : m_dialog.LastRead().characters) {
            // Places the characters in reading order: with 33 across, the one at k = 40 lands in
            // column 7 of row 1, both counted from 0.
            CharacterPicture::Paint(painter, {k % across * one.width(), k / across * one.height()}, character.cells,
                character.window, DotSize);
            ++k;
        }
    }

private:
    // The room of one character: the largest read (a library's font has
    // characters of their own sizes), or the size set.
    QSize Cell() const
    {
        // Starting from the size set gives a usable cell when nothing was read. Each side grows by
        // itself: 8 × 8 set, with characters of 5 × 7 and 10 × 6, makes a cell of 10 × 8.
        int columns = m_dialog.Window().Columns();
        int rows = m_dialog.Window().Rows();
        for (const glyph::ExportCharacter& character : m_dialog.LastRead().characters) {
            columns = std::max(columns, character.window.Columns());
            rows = std::max(rows, character.window.Rows());
        }
        return CharacterPicture::Size(glyph::GridWindow(columns, rows), DotSize) + QSize(Gap, Gap);
    }

    const TableImportDialog& m_dialog;
};

} // namespace

TableImportDialog::TableImportDialog(glyph::GridWindow window, const glyph::OutputSettings& settings, QWidget* parent)
    : QDialog(parent)
    , Text(new QPlainTextEdit(this))
    , Load(new QPushButton(QStringLiteral("Betöltés &fájlból…"), this))
    , Table(new QComboBox(this))
    , Width(new QSpinBox(this))
    , Height(new QSpinBox(this))
    , Guesses(new QListWidget(this))
    , Order(new QComboBox(this))
    , BitOrder(new QComboBox(this))
    , WideRows(new QComboBox(this))
    , FirstCode(new QLineEdit(QStringLiteral("0x20"), this))
    , Status(new StatusLine(this))
    , ToOutput(new QPushButton(QStringLiteral("Blokkok &hozzáfűzése a kódhoz"), this))
    , m_settings(settings)
{
    setWindowTitle(QStringLiteral("Táblázat (szöveg) importálása"));
    Text->setPlaceholderText(QStringLiteral("Illessze ide a táblázatot: C tömb, RETLW vagy DB sorok…"));
    Text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Text->setAccessibleName(QStringLiteral("A táblázat szövege"));
    // A window side outside this range is cut to its nearest end when the value is set below.
    for (QSpinBox* side : {Width, Height})
        side->setRange(glyph::GridWindow::MinimumSide, glyph::GridSide);
    Width->setValue(window.Columns());
    Height->setValue(window.Rows());
    Width->setAccessibleName(QStringLiteral("Szélesség"));
    Height->setAccessibleName(QStringLiteral("Magasság"));
    Guesses->setAccessibleName(QStringLiteral("A legvalószínűbb elrendezések"));
    Guesses->setIconSize(QSize(400, 40));
    // A description longer than the list is wide goes on to a second line
    // rather than out of sight.
    Guesses->setWordWrap(true);
    Guesses->setMaximumHeight(150);
    // Filled before the signals are connected further down, since the first item added to a box
    // already changes its current index.
    LayoutChoices::Fill(*Order, *BitOrder, *WideRows);
    // Made after Width and Height, which the view's cell size is worked out from.
    Preview = new ReadView(*this);
    Preview->setAccessibleName(QStringLiteral("A karakterek, ahogy a táblázatból olvasva lesznek"));
    auto* previewArea = new QScrollArea(this);
    previewArea->setWidget(Preview);
    // The view takes the area's width, and its size hint, worked out from that width, gives the
    // height to scroll over.
    previewArea->setWidgetResizable(true);
    previewArea->setMinimumHeight(120);

    auto* size = new QHBoxLayout;
    size->addWidget(Width);
    size->addWidget(new QLabel(QStringLiteral("×"), this));
    size->addWidget(Height);
    size->addStretch();
    auto* form = new QFormLayout;
    auto* sizeLabel = new QLabel(QStringLiteral("&Méret:"), this);
    sizeLabel->setBuddy(Width);
    form->addRow(QStringLiteral("&Táblázat:"), Table);
    Table->setAccessibleName(QStringLiteral("Táblázat"));
    form->addRow(sizeLabel, size);
    form->addRow(QStringLiteral("&Javaslatok:"), Guesses);
    form->addRow(QStringLiteral("&Elrendezés:"), Order);
    form->addRow(QStringLiteral("&Bitsorrend:"), BitOrder);
    form->addRow(QStringLiteral("8 bitnél &szélesebb sor:"), WideRows);
    form->addRow(QStringLiteral("Az első karakter &kódja, vagy a nevek:"), FirstCode);
    FirstCode->setToolTip(QStringLiteral("0x41 vagy U+0041: az első kód, a többi utána sorban; "
                                         "több betű: minden karakter neve sorban (például FL7JR)"));
    // Takes the spoken name from the label the form made for the row. A field listed here must
    // have been added above with a text label, as the result of the cast is used unchecked.
    for (QWidget* field : std::initializer_list<QWidget*>{Order, BitOrder, WideRows, FirstCode})
        field->setAccessibleName(SpokenName(qobject_cast<QLabel*>(form->labelForField(field))->text()));
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(Text, 1);
    textRow->addWidget(Load, 0, Qt::AlignTop);

    auto* buttons = new QDialogButtonBox(this);
    // An action button does not close the dialog, so one table after another can be appended.
    buttons->addButton(ToOutput, QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("Bezárás"), QDialogButtonBox::RejectRole);
    // Push buttons in a dialog are automatic defaults, so Enter in the code field would press one
    // of them. This runs after the button box is filled, to reach its closing button as well.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setIcon({});
    }
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(textRow, 1);
    layout->addLayout(form);
    layout->addWidget(previewArea, 1);
    layout->addWidget(Status);
    layout->addWidget(buttons);
    resize(640, 640);
    // Room for the status lines a table gives most often, so that the
    // controls above stay where they are as lines come and go.
    Status->KeepRoomFor(3);
    DialogFit::Apply(*this, 640);

    // A paste or a key is answered first, and the text is read once the
    // typing pauses: reading and guessing 10,000 characters takes a tenth
    // of a second, which each key would otherwise wait for.
    m_textChanged.setSingleShot(true);
    m_textChanged.setInterval(200);
    connect(&m_textChanged, &QTimer::timeout, this, &TableImportDialog::ReadText);
    // Each change starts the timer anew, so a reading comes only 200 ms after the last one.
    connect(Text, &QPlainTextEdit::textChanged, &m_textChanged, qOverload<>(&QTimer::start));
    // Another table may hold characters of another size, so all sizes are open again.
    connect(Table, &QComboBox::currentIndexChanged, this, [this] { Guess(true); });
    for (QSpinBox* side : {Width, Height})
        connect(side, &QSpinBox::valueChanged, this, [this] { Guess(false); });
    // The row can be -1 when nothing is current. Apply sets the fields silently, which is why
    // Refresh is called here, once for all of them.
    connect(Guesses, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(m_guesses.size()))
            return;
        Apply(m_guesses[static_cast<std::size_t>(row)]);
        Refresh();
    });
    for (QComboBox* box : {Order, BitOrder, WideRows})
        connect(box, &QComboBox::currentIndexChanged, this, &TableImportDialog::Refresh);
    connect(FirstCode, &QLineEdit::textChanged, this, &TableImportDialog::Refresh);
    connect(Load, &QPushButton::clicked, this, &TableImportDialog::LoadFile);
    connect(ToOutput, &QPushButton::clicked, this, &TableImportDialog::Append);
    // Ends in Refresh, which gives the status, the button and the preview their first state. No
    // table is listed yet, so the guess is made from an empty list of numbers.
    Guess(false);
}

glyph::ExportLayout TableImportDialog::Layout() const
{
    // The radix is no field of this dialog, so a fixed one completes the layout.
    return LayoutChoices::Chosen(*Order, *BitOrder, *WideRows, 16);
}

glyph::GridWindow TableImportDialog::Window() const
{
    return {Width->value(), Height->value()};
}

void TableImportDialog::ReadText()
{
    // Read() may call this before the timer runs out; left running, it would read the same text a
    // second time.
    m_textChanged.stop();
    // The tables the text holds, the largest chosen.
    m_scan = glyph::ScanTable(Text->toPlainText().toStdString());
    // Clearing, adding the first item and choosing a row all change the index, and each would
    // guess from a half-filled list. The one Guess at the end takes their place.
    const QSignalBlocker quiet(Table);
    Table->clear();
    const glyph::FoundTable* largest = glyph::ChosenTable(m_scan);
    for (const glyph::FoundTable& table : m_scan.tables) {
        Table->addItem(QStringLiteral("%1 (%2. sor, %3 szám)")
                           .arg(table.name.empty() ? QStringLiteral("névtelen") : FromUtf8(table.name))
                           .arg(table.line + 1)
                           .arg(table.numbers.size()));
        // Compared by address, so the loop has to go over m_scan's own tables: a copy would never
        // match.
        if (&table == largest)
            Table->setCurrentIndex(Table->count() - 1);
    }
    Table->setEnabled(m_scan.tables.size() > 1);
    Guess(true);
}

// A running timer means that m_read is older than the text, so the reading is done at once instead
// of waited for. The reference is to m_read itself and changes with the next Refresh.
const glyph::TextCharacters& TableImportDialog::Read()
{
    if (m_textChanged.isActive())
        ReadText();
    return m_read;
}

void TableImportDialog::Guess(bool anySize)
{
    // For a text just given every size the numbers allow is proposed, the
    // one set first of those that read alike; a size the user sets is kept.
    const glyph::GridWindow window = Window();
    const std::vector<glyph::TableNumber> numbers = ChosenNumbers();
    m_guesses = glyph::GuessTableLayouts(numbers, anySize ? nullptr : &window, 3, window);
    const QSignalBlocker quiet(Guesses);
    Guesses->clear();
    std::vector<QPixmap> pictures;
    int widest = 0;
    for (const glyph::TableGuess& guess : m_guesses) {
        pictures.push_back(
            Pictures(glyph::ReadTable(numbers, guess.window, guess.layout).characters, guess.window, Shown));
        widest = std::max(widest, pictures.back().width());
    }
    // Pictures of one width each, so that the descriptions beside them
    // start in one column.
    for (std::size_t k = 0; k < m_guesses.size(); ++k) {
        QPixmap icon(widest, pictures[k].height());
        icon.fill(Qt::transparent);
        // The painter is a temporary that ends with this statement, before the pixmap goes into
        // the icon.
        QPainter(&icon).drawPixmap(0, 0, pictures[k]);
        Guesses->addItem(new QListWidgetItem(QIcon(icon), Said(m_guesses[k].layout, m_guesses[k].window)));
    }
    // The best is chosen, to be seen in the preview; nothing is applied
    // before the user appends.
    if (!m_guesses.empty()) {
        // With the list's signals blocked, choosing the row applies nothing by itself, so Apply is
        // called as well. Without a guess the fields stay as they are, and Refresh reads with
        // them.
        Guesses->setCurrentRow(0);
        Apply(m_guesses.front());
    }
    Refresh();
}

// Puts a guess into the fields without a signal from any of them, so the caller has to call
// Refresh afterwards, as both callers here do.
void TableImportDialog::Apply(const glyph::TableGuess& guess)
{
    LayoutChoices::Show(*Order, *BitOrder, *WideRows, guess.layout);
    // The size shown is the guess's: set without guessing again.
    const QSignalBlocker quietWidth(Width);
    const QSignalBlocker quietHeight(Height);
    Width->setValue(guess.window.Columns());
    Height->setValue(guess.window.Rows());
}

// Refresh calls this on each run, so the fields come back as soon as the text is no longer a
// library's font.
void TableImportDialog::ShowTableChoices(bool shown)
{
    // A library's font says its own size and layout: nothing to choose.
    for (QWidget* choice :
        std::initializer_list<QWidget*>{Width, Height, Guesses, Order, BitOrder, WideRows, FirstCode})
        choice->setEnabled(shown);
    Table->setEnabled(shown && m_scan.tables.size() > 1);
}

std::vector<glyph::TableNumber> TableImportDialog::ChosenNumbers() const
{
    // The box's rows stand in the order of m_scan.tables, as ReadText filled it, so the row is the
    // index. An empty box gives -1 and with it no numbers.
    const int chosen = Table->currentIndex();
    if (chosen < 0 || chosen >= static_cast<int>(m_scan.tables.size()))
        return {};
    const glyph::NumberList& numbers = m_scan.tables[static_cast<std::size_t>(chosen)].numbers;
    return {numbers.begin(), numbers.end()};
}

// Calls outputFont at once, so it must not be empty. What it gives is kept, and taken anew only
// after an append, so that Refresh need not read the output at every change.
void TableImportDialog::SetOutputFont(std::function<std::vector<glyph::FontCharacter>()> outputFont)
{
    m_outputFont = std::move(outputFont);
    m_fontInOutput = m_outputFont();
    Refresh();
}

// What the characters read would clash with in the output's font, a
// sentence each.
QStringList TableImportDialog::Clashes() const
{
    QStringList told;
    const glyph::AppendClash clash = glyph::ClashWithFont(m_fontInOutput, m_read.characters);
    if (clash.fontSize)
        told << QStringLiteral("A kód karaktereinek többsége %1 × %2 méretű, ezek %3 × %4 méretűek: "
                               "egy kód szerint indexelt táblázatban elcsúsznának.")
                    .arg(clash.fontSize->Columns())
                    .arg(clash.fontSize->Rows())
                    .arg(Window().Columns())
                    .arg(Window().Rows());
    // Names at most eight: of eleven taken names the first eight are listed, followed by " és még
    // 3".
    if (!clash.taken.empty()) {
        constexpr std::size_t Named = 8;
        QStringList names;
        for (std::size_t k = 0; k < std::min(Named, clash.taken.size()); ++k)
            names << FromUtf8(clash.taken[k]);
        QString taken
            = QStringLiteral("Ilyen nevű karakter már van a kódban: %1").arg(names.join(QStringLiteral(", ")));
        if (clash.taken.size() > Named)
            taken += QStringLiteral(" és még %1").arg(clash.taken.size() - Named);
        told << taken + u'.';
    }
    return told;
}

void TableImportDialog::Refresh()
{
    const std::string text = Text->toPlainText().toStdString();
    if (auto library = glyph::FindLibraryFont(text)) {
        // Read as its library reads it: the size and layout say nothing.
        std::vector<glyph::Problem> problems = library->font.problems;
        // Both lists are gathered before the characters are moved out of library->font below.
        const std::vector<glyph::Problem> differences = glyph::SourceDifferences(*library->format, library->font);
        problems.insert(problems.end(), differences.begin(), differences.end());
        // Emptied first, so that no counts, notes or refusals of an earlier table stay beside
        // these characters. From here on the characters are in m_read, and the lines below count
        // and name them there.
        m_read = {};
        m_read.characters = std::move(library->font.characters);
        QStringList told{QStringLiteral("%1 (%2): %3 karakter, ahogy a könyvtár olvassa.")
                             .arg(FromUtf8(std::string(library->format->Label())), FromUtf8(library->font.name))
                             .arg(m_read.characters.size())};
        for (const glyph::Problem& problem : problems)
            told << FromUtf8(glyph::ExportProblemText(problem, m_read.characters));
        told << Clashes();
        Status->Tell(told.join(u'\n'));
        ToOutput->setEnabled(!m_read.characters.empty());
        ShowTableChoices(false);
        // The number or size of the characters may have changed, so the scroll area has to ask for
        // the view's size again; update() alone would only repaint at the old height.
        Preview->updateGeometry();
        Preview->update();
        return;
    }
    ShowTableChoices(true);
    const int chosen = Table->currentIndex();
    const std::string tableName = chosen >= 0 && chosen < static_cast<int>(m_scan.tables.size())
        ? m_scan.tables[static_cast<std::size_t>(chosen)].name
        : std::string();
    m_read = glyph::CharactersOfText(text, Window(), Layout(), m_settings, 0x20, tableName);
    // Blocks from records keep their own names.
    // A table's header says its codes.
    if (m_read.perCharacter != 0 && !(m_read.sized && m_read.perCharacter > 0))
        glyph::NameCharacters(m_read.characters, FirstCode->text().trimmed().toStdString());
    QStringList told;
    // A perCharacter of 0 with characters means record lines, and a negative one that no single
    // count fits, so none is told. Otherwise the count is given: 760 numbers at 8 each are 95
    // characters. A 0 without characters also ends in the last form.
    if (m_read.perCharacter == 0 && !m_read.characters.empty())
        told << QStringLiteral("A szöveg rekordsorokat tartalmaz: a %1 karakter azokból jön.")
                    .arg(m_read.characters.size());
    else if (m_read.perCharacter < 0)
        told << QStringLiteral("%1 szám: %2 karakter.").arg(m_read.numbers).arg(m_read.characters.size());
    else
        told << QStringLiteral("%1 szám, karakterenként %2: %3 karakter.")
                    .arg(m_read.numbers)
                    .arg(m_read.perCharacter)
                    .arg(m_read.characters.size());
    // For example, 50 numbers at 8 a character make 6 characters and leave 2.
    if (m_read.read.leftOver > 0)
        told << QStringLiteral("A végén %1 szám nem ad ki egész karaktert; ezek kimaradnak.").arg(m_read.read.leftOver);
    // A number refused is told once, as written.
    if (m_read.refused.empty()) {
        for (const std::string& problem : m_read.read.problems)
            told << FromUtf8(problem);
    }
    for (const std::string& note : m_read.notes)
        told << FromUtf8(note);
    // A number no table holds stops the reading, as the converter stops.
    for (const std::string& refused : m_read.refused)
        told << FromUtf8(refused);
    // With a refused number nothing can be appended, as the button is disabled below, so a clash
    // would be of no interest.
    if (m_read.refused.empty())
        told << Clashes();
    Status->Tell(told.join(u'\n'));
    ToOutput->setEnabled(!m_read.characters.empty() && m_read.refused.empty());
    Preview->updateGeometry();
    Preview->update();
}

void TableImportDialog::Append()
{
    // A text pasted just now is appended as it reads.
    Read();
    const glyph::BlockCodec codec(m_settings);
    std::vector<std::string> lines;
    for (const glyph::ExportCharacter& character : m_read.characters) {
        // Each character is written with its own window, so a library's font of mixed sizes keeps
        // them.
        for (std::string& line : codec.Block(character.block.cells, character.window, character.block.name))
            lines.push_back(std::move(line));
    }
    if (lines.empty())
        return;
    // All blocks go out in one signal. A directly connected receiver has appended them by the time
    // it returns, so the font read next already holds the new names.
    emit BlocksImported(lines);
    // Appended, the names are taken: a second press would repeat them.
    if (m_outputFont)
        m_fontInOutput = m_outputFont();
    // Takes the place of the reading's report and stays until the next Refresh, which then names
    // the clashes with the blocks just added.
    Status->Tell(QStringLiteral("%1 blokk került a kódba.").arg(m_read.characters.size()));
}

void TableImportDialog::LoadFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Táblázat választása"), QString(),
        QStringLiteral("Forrásfájlok (*.c *.h *.inc *.asm *.s *.txt);;Minden fájl (*)"));
    if (path.isEmpty())
        return;
    // Read only, and only a regular file: a FIFO would hold the dialog.
    const QFileInfo info(path);
    QFile file(path);
    // The order matters: open() is reached only once the path is known to be a regular file of at
    // most 16 MiB.
    if (!info.isFile() || info.size() > LargestTable || !file.open(QIODevice::ReadOnly)) {
        Status->Tell(QStringLiteral("A fájl nem olvasható táblázatként: %1").arg(path));
        return;
    }
    // Setting the text starts the timer as a paste does, so a file takes the same way from here.
    // Bytes that are not valid UTF-8 become replacement characters and do not stop the loading.
    Text->setPlainText(QString::fromUtf8(file.readAll()));
}
