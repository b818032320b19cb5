/*
 * Brings characters from a font, installed or opened from a file, into the program, one into the
 * grid or a range as blocks of code. Every font passes through UseFont, which puts it in m_font
 * and fills the sizes; size and offsets then act on that font. The preview and the single
 * character share Placement, while a range goes to ImportBlocks with the same window and offsets.
 * Results leave as signals, and Tell reports the outcome, keeping long lists of codes for
 * ShowFullList.
 */
#include "dialogs/ImportDialog.h"

#include "RangeImport.h"
#include "block/CharacterCode.h"
#include "controls/CharacterPicture.h"
#include "controls/StatusLine.h"
#include "controls/Utf8Text.h"
#include "dialogs/DialogFit.h"
#include "dialogs/FormRows.h"
#include "dialogs/LongWork.h"
#include "dialogs/TableImportDialog.h"
#include "support/Hungarian.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int DotSize = 4;
constexpr int Gap = 8;
const QColor Cut(0xD0, 0x00, 0x00);

// A code above U+FFFF becomes two UTF-16 units, a surrogate pair, which a single QChar could not
// hold.
QString FromCode(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

// The sample characters as they would land in the window: a dashed box for
// one the font lacks, a red frame round one that is cut.
class ImportPreview : public QWidget {
public:
    ImportPreview(const ImportDialog& dialog, glyph::GridWindow window)
        : m_dialog(dialog)
        , m_window(window)
    {
        const QSize picture = CharacterPicture::Size(window, DotSize);
        // Counts up to the closing zero, where the paint loop stops too, so there is room for
        // exactly the characters drawn. Five pictures 64 pixels wide need 5 * (64 + 8) + 8 = 368
        // pixels.
        const int count = static_cast<int>(std::char_traits<char32_t>::length(ImportDialog::PreviewCharacters));
        setMinimumSize(count * (picture.width() + Gap) + Gap, picture.height() + 2 * Gap);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QSize picture = CharacterPicture::Size(m_window, DotSize);
        int left = Gap;
        for (const char32_t* code = ImportDialog::PreviewCharacters; *code != 0; ++code) {
            const QRect box(QPoint(left, Gap), picture);
            // Moved on before the character is looked up, since the branch for one the font lacks
            // leaves by continue. With pictures 64 pixels wide the boxes start at 8, 80 and 152.
            left += picture.width() + Gap;
            // Placed anew at each paint with the font, size and offsets of that moment, so a
            // change to any of them needs no more than an update of this widget.
            const auto placed = m_dialog.Placement(*code);
            if (!placed) {
                painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
                // A one-pixel outline covers one pixel more than its rectangle's width and height,
                // so one is taken off to keep it inside the box.
                painter.drawRect(box.adjusted(0, 0, -1, -1));
                painter.drawText(box, Qt::AlignCenter, FromCode(*code));
                continue;
            }
            CharacterPicture::Paint(painter, box.topLeft(), placed->cells, m_window, DotSize);
            if (placed->cut) {
                painter.setPen(QPen(Cut, 2));
                // Drawn outside the picture, so the frame hides no dots. For a box from x = 8 to
                // 71 its sides lie at 6 and 73, and the next box's frame starts at 78, so two
                // neighbours' frames stay apart.
                painter.drawRect(box.adjusted(-2, -2, 1, 1));
            }
        }
    }

private:
    const ImportDialog& m_dialog;
    glyph::GridWindow m_window;
};

// A label for control, beside it in its parent, and its accessible name.
QLabel* Buddy(const QString& text, QWidget* control)
{
    // The control must already have a parent for the label to join. The buddy makes the label's
    // mnemonic move the focus to the control; a form does that by itself for a field that is a
    // widget, but not for one that is a layout, such as the row with the file path.
    auto* label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    control->setAccessibleName(SpokenName(text));
    return label;
}

} // namespace

// Takes the grid's present cells as the starting point for single characters. The widgets are made
// first, then laid out, then connected, and a font is opened last, because UseFont writes to most
// of them and counts on the connection of Size.
ImportDialog::ImportDialog(glyph::GridWindow window, const glyph::OutputSettings& settings,
    const glyph::DotGrid::CellSet& cells, QWidget* parent)
    : QDialog(parent)
    , Installed(new QComboBox(this))
    , FilePath(new QLineEdit(this))
    , Browse(new QPushButton(QStringLiteral("Ta&llózás…"), this))
    , Size(new QComboBox(this))
    , Right(new QSpinBox(this))
    , Down(new QSpinBox(this))
    , Character(new QLineEdit(this))
    , ToGrid(new QPushButton(QStringLiteral("Betöltés a &rácsba"), this))
    , Range(new QLineEdit(this))
    , ToOutput(new QPushButton(QStringLiteral("Blokkok &hozzáfűzése a kódhoz"), this))
    , Status(new StatusLine(this))
    , FullList(new QPushButton(QStringLiteral("&A teljes lista…"), this))
    , FromTable(new QPushButton(QStringLiteral("Táblá&zat (szöveg)…"), this))
    , m_window(window)
    , m_settings(settings)
    , m_cells(cells)
    , m_installed(fontread::InstalledFonts())
{
    setWindowTitle(QStringLiteral("Karakterek importálása betűkészletből"));
    setMinimumWidth(460);
    Preview = new ImportPreview(*this, window);
    Preview->setAccessibleName(QStringLiteral("Előnézet"));
    Preview->setAccessibleDescription(QStringLiteral("Néhány karakter úgy, ahogy az ablakba kerülne"));
    Browse->setAccessibleName(QStringLiteral("Betűkészlet-fájl tallózása"));
    ToGrid->setAccessibleName(QStringLiteral("Betöltés a rácsba"));
    ToOutput->setAccessibleName(QStringLiteral("Blokkok hozzáfűzése a kódhoz"));
    FullList->setAccessibleName(QStringLiteral("A hiányzó karakterek teljes listája"));
    FullList->hide();
    for (const fontread::InstalledFont& font : m_installed)
        Installed->addItem(QString::fromStdString(font.ListLabel()));
    FilePath->setPlaceholderText(QStringLiteral("BDF, PCF, TTF vagy OTF fájl"));
    // Negative values shift the other way: -3 in Right moves a character three dots to the left.
    for (QSpinBox* offset : {Right, Down})
        offset->setRange(-glyph::GridSide, glyph::GridSide);
    Range->setPlaceholderText(QStringLiteral("például 0123456789 vagy 0x20-0x7E"));
    // The limit counts UTF-16 units, and a character above U+FFFF takes two. Two ordinary letters
    // fit as well; ImportCharacter then uses the first.
    Character->setMaxLength(2);
    // The name typed in the main window, a letter of it, is the character
    // most likely wanted.
    const QString name = FromUtf8(settings.characterName);
    // Takes a whole surrogate pair if the name starts with one, otherwise one unit: "Alma" gives
    // "A". The test for an empty name comes first because front() needs at least one unit.
    Character->setText(name.left(!name.isEmpty() && name.front().isHighSurrogate() ? 2 : 1));

    auto* fontBox = new QGroupBox(QStringLiteral("Betűkészlet"), this);
    auto* fontForm = new QFormLayout(fontBox);
    fontForm->addRow(Buddy(QStringLiteral("&Telepített:"), Installed), Installed);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FilePath, 1);
    fileRow->addWidget(Browse);
    fontForm->addRow(Buddy(QStringLiteral("&Fájl:"), FilePath), fileRow);
    fontForm->addRow(Buddy(QStringLiteral("&Méret (képpont):"), Size), Size);
    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(Buddy(QStringLiteral("&jobbra:"), Right));
    offsetRow->addWidget(Right);
    offsetRow->addWidget(Buddy(QStringLiteral("l&efelé:"), Down));
    offsetRow->addWidget(Down);
    offsetRow->addStretch();
    fontForm->addRow(new QLabel(QStringLiteral("Eltolás:"), this), offsetRow);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(FromTable);
    tableRow->addStretch();
    fontForm->addRow(new QLabel(QStringLiteral("Vagy egy kész táblázat:"), this), tableRow);
    FromTable->setAccessibleName(QStringLiteral("Táblázat (szöveg)"));
    // Buddy has named these two "jobbra" and "lefelé", which says little without the row's
    // heading. The fuller names have to be set after it, or Buddy would overwrite them.
    Right->setAccessibleName(QStringLiteral("Eltolás jobbra"));
    Down->setAccessibleName(QStringLiteral("Eltolás lefelé"));

    auto* previewBox = new QGroupBox(QStringLiteral("Előnézet: így kerülnek a karakterek a pontmátrixba"), this);
    (new QVBoxLayout(previewBox))->addWidget(Preview);

    auto* oneBox = new QGroupBox(QStringLiteral("Egy karakter a rácsba"), this);
    auto* oneRow = new QHBoxLayout(oneBox);
    oneRow->addWidget(Buddy(QStringLiteral("&Karakter:"), Character));
    oneRow->addWidget(Character);
    oneRow->addWidget(ToGrid);
    oneRow->addStretch();

    auto* rangeBox = new QGroupBox(QStringLiteral("Több karakter blokkokként a kódba"), this);
    auto* rangeRow = new QHBoxLayout(rangeBox);
    rangeRow->addWidget(Buddy(QStringLiteral("Karakter&sor:"), Range));
    rangeRow->addWidget(Range, 1);
    rangeRow->addWidget(ToOutput);

    // All the dialog's buttons must exist by the loop below, which finds them by searching the
    // children; one added later would keep its auto-default.
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&Bezárás"), QDialogButtonBox::RejectRole);
    // Enter in a field does what that field is for, and never presses a
    // button elsewhere in the dialog, the file chooser's least of all.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(Status, 1);
    statusRow->addWidget(FullList, 0, Qt::AlignTop);
    for (QWidget* part : std::initializer_list<QWidget*>{fontBox, previewBox, oneBox, rangeBox})
        layout->addWidget(part);
    layout->addLayout(statusRow);
    layout->addWidget(buttons);
    connect(FullList, &QPushButton::clicked, this, &ImportDialog::ShowFullList);
    // Room for what a range import tells, a count and the first few of two
    // lists: a window that grew to show it was drawn anew whole, a twentieth
    // of bringing in 0x20-0xFFFF (windowbench's import).
    Status->KeepRoomFor(4);
    DialogFit::Apply(*this, 460);

    // The activated signal comes from the user's choice alone, so setting the index in code opens
    // nothing. It also comes when the current row is picked again, which brings an installed font
    // back after a file was opened.
    connect(Installed, &QComboBox::activated, this, &ImportDialog::OpenInstalled);
    // Fires on Enter and when the field loses the focus, so an empty field is passed over: merely
    // tabbing through it must not report an unreadable file.
    connect(FilePath, &QLineEdit::editingFinished, this, [this] {
        if (!FilePath->text().isEmpty())
            OpenFile(FilePath->text());
    });
    connect(Browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Betűkészlet-fájl választása"),
            QStringLiteral("/usr/share/fonts"),
            QStringLiteral("Betűkészletek (*.bdf *.pcf *.pcf.gz *.ttf *.otf);;Minden fájl (*)"));
        // The path is empty when the chooser was cancelled. Setting the text does not fire
        // editingFinished, so the file is opened here.
        if (!path.isEmpty()) {
            FilePath->setText(path);
            OpenFile(path);
        }
    });
    connect(Size, &QComboBox::currentIndexChanged, this, &ImportDialog::ChooseSize);
    for (QSpinBox* offset : {Right, Down})
        connect(offset, &QSpinBox::valueChanged, Preview, qOverload<>(&QWidget::update));
    connect(ToGrid, &QPushButton::clicked, this, &ImportDialog::ImportCharacter);
    connect(Character, &QLineEdit::returnPressed, this, &ImportDialog::ImportCharacter);
    connect(ToOutput, &QPushButton::clicked, this, &ImportDialog::ImportRange);
    connect(FromTable, &QPushButton::clicked, this, [this] {
        // Lives on the stack, since exec returns when it is closed. Its blocks are passed on
        // through this dialog's own signal, so a receiver of BlocksImported need not know which
        // dialog they came from.
        TableImportDialog table(m_window, m_settings, this);
        if (m_outputFont)
            table.SetOutputFont(m_outputFont);
        table.setFont(font());
        connect(&table, &TableImportDialog::BlocksImported, this, &ImportDialog::BlocksImported);
        table.exec();
    });
    connect(Range, &QLineEdit::returnPressed, this, &ImportDialog::ImportRange);

    // A bitmap font drawn for the window's height, if one is installed.
    const auto fitting = std::find_if(m_installed.begin(), m_installed.end(),
        [window](const fontread::InstalledFont& font) { return !font.scalable && font.pixelSize == window.Rows(); });
    // The first match wins: for a window of 16 rows, the first bitmap font listed with a pixel
    // size of 16. Its row is also its place in the combo box, which was filled in the same order.
    if (fitting != m_installed.end()) {
        const int row = static_cast<int>(fitting - m_installed.begin());
        Installed->setCurrentIndex(row);
        // Called directly, because setCurrentIndex does not fire activated.
        OpenInstalled(row);
    } else {
        // With no font this disables the controls that need one and asks the user to choose.
        UseFont(nullptr, {});
    }
}

ImportDialog::~ImportDialog() = default;

// Ignores a row outside the list, such as the -1 of an empty combo box. A failed opening is passed
// on as a null font with its error, for UseFont to deal with.
void ImportDialog::OpenInstalled(int row)
{
    if (row < 0 || row >= static_cast<int>(m_installed.size()))
        return;
    const fontread::InstalledFont& installed = m_installed[static_cast<std::size_t>(row)];
    std::string error;
    auto font = fontread::Font::OpenFile(installed.file, installed.index, error);
    // A bitmap font is set to the size its list entry names before it is handed over, since
    // UseFont starts by selecting the size the font already has.
    if (font && !installed.scalable)
        font->SetPixelSize(installed.pixelSize);
    UseFont(std::move(font), error);
}

void ImportDialog::OpenFile(const QString& path)
{
    std::string error;
    // encodeName gives the path in the encoding the file system uses, which need not be the one
    // toStdString would give. The 0 opens the first font in the file.
    UseFont(fontread::Font::OpenFile(QFile::encodeName(path).toStdString(), 0, error), error);
}

// Takes over the font. A null one is accepted only while no font is in use, and then leaves the
// controls disabled; later it changes nothing but the status line.
void ImportDialog::UseFont(std::unique_ptr<fontread::Font> font, const std::string& error)
{
    // A font that cannot be read leaves the one in use as it was.
    if (!font && m_font) {
        Tell(FromUtf8(error));
        return;
    }
    m_font = std::move(font);
    for (QWidget* control : std::initializer_list<QWidget*>{Size, Right, Down, ToGrid, ToOutput})
        control->setEnabled(m_font != nullptr);
    {
        // Without this, clear and the first addItem would each change the current index, and
        // ChooseSize would set the font to a wrong size before its own is read below. It ends with
        // this block on purpose: the choice of the starting size further down must reach
        // ChooseSize, which sets it in the font.
        const QSignalBlocker blocker(Size);
        Size->clear();
        if (m_font) {
            for (const int size : m_font->Sizes())
                Size->addItem(QString::number(size), size);
            Size->setCurrentIndex(Size->findData(m_font->PixelSize()));
        }
    }
    if (!m_font) {
        Tell(error.empty() ? QStringLiteral("Válasszon betűkészletet.") : FromUtf8(error));
    } else {
        // A scalable font starts at the window's height.
        Size->setCurrentIndex(Size->findData(fontread::StartingPixelSize(*m_font, m_window)));
        Tell(QStringLiteral("%1, %2 képpont").arg(FromUtf8(m_font->Name())).arg(m_font->PixelSize()));
    }
    Preview->update();
}

// Runs for a choice by the user and for the one UseFont makes. If the font refuses the size, the
// message says so and the preview is not redrawn.
void ImportDialog::ChooseSize()
{
    if (!m_font)
        return;
    if (!m_font->SetPixelSize(Size->currentData().toInt())) {
        Tell(QStringLiteral("Ezt a méretet a betűkészlet nem adja."));
        return;
    }
    Tell(QStringLiteral("%1, %2 képpont").arg(FromUtf8(m_font->Name())).arg(m_font->PixelSize()));
    Preview->update();
}

// Gives nothing both when no font is open and when the font lacks the character. Otherwise the
// picture is placed in the window by the font's ascent and the offsets now set; ImportCharacter
// passes the grid's cells as around.
std::optional<fontread::Placed> ImportDialog::Placement(char32_t code, const glyph::DotGrid::CellSet& around) const
{
    if (!m_font)
        return std::nullopt;
    const auto picture = m_font->Render(code);
    if (!picture)
        return std::nullopt;
    return fontread::Place(
        *picture, m_font->Ascent(), m_window, {.right = Right->value(), .down = Down->value()}, around);
}

void ImportDialog::ImportCharacter()
{
    // Needed although the button is disabled without a font: the text field stays enabled, and
    // Enter in it leads here too.
    if (!m_font)
        return;
    std::string error;
    const std::vector<char32_t> codes = fontread::CharactersOf(Character->text().toStdString(), error);
    if (!error.empty()) {
        Tell(FromUtf8(error));
        return;
    }
    // An empty field is no error to CharactersOf's caller but an empty list, and codes.front()
    // below needs at least one code.
    if (codes.empty()) {
        Tell(QStringLiteral("Írjon be egy karaktert."));
        return;
    }
    const QString name = FromUtf8(glyph::NameOfCode(codes.front()));
    const auto placed = Placement(codes.front(), m_cells);
    if (!placed) {
        Tell(QStringLiteral("A betűkészletben nincs „%1” karakter.").arg(name));
        return;
    }
    // Kept so that the next character is placed among the cells as this import left them, not as
    // they were when the dialog opened.
    m_cells = placed->cells;
    emit CharacterImported(placed->cells);
    const QString article = FromUtf8(std::string(glyph::SentenceArticle(name.toStdString())));
    Tell(placed->cut ? QStringLiteral("%1 „%2” a rácsban van, de nem fért el egészen.").arg(article, name)
                     : QStringLiteral("%1 „%2” a rácsban van.").arg(article, name));
}

namespace {

// The codes a status line names; the rest are in the full list.
constexpr std::size_t Shown = 20;

// The count of codes and the first few of them, as names: a range of all
// Unicode may miss a million.
QString Listed(const std::vector<char32_t>& codes)
{
    // At most Shown names are made however long the list is: 23 codes give "23 karakter:", twenty
    // names and an ellipsis.
    QStringList names;
    for (std::size_t k = 0; k < std::min(codes.size(), Shown); ++k)
        names << FromUtf8(glyph::NameOfCode(codes[k]));
    if (codes.size() > Shown)
        names << QStringLiteral("…");
    // The names go in last, so a percent sign among them is never taken for a placeholder.
    return QStringLiteral("%1 karakter: %2").arg(codes.size()).arg(names.join(u' '));
}

// Every code with its name, a line each, under a heading.
QStringList Every(const QString& heading, const std::vector<char32_t>& codes)
{
    // An empty list gives no heading either, so the full text holds just the lists that have
    // something in them.
    if (codes.empty())
        return {};
    QStringList lines = {heading + QStringLiteral(" (%1):").arg(codes.size())};
    for (const char32_t code : codes) {
        // At least four hexadecimal digits, padded with zeros: 0x41 becomes U+0041 and 0x1F600
        // becomes U+1F600. The conversion writes small letters, hence toUpper.
        QString line = QStringLiteral("U+%1").arg(static_cast<unsigned>(code), 4, 16, QChar(u'0')).toUpper();
        // A code no character is given shows no letter: U+FDD0 and its
        // kin even mark paragraphs inside a text box.
        if (QChar::category(code) != QChar::Other_NotAssigned)
            line += QStringLiteral("  ") + FromUtf8(glyph::NameOfCode(code));
        lines << line;
    }
    return lines;
}

} // namespace

void ImportDialog::ImportRange()
{
    // As in ImportCharacter, Enter in the field gets here even while the button is disabled.
    if (!m_font)
        return;
    std::string error;
    const std::vector<char32_t> codes = fontread::CharactersOf(Range->text().toStdString(), error);
    if (!error.empty()) {
        Tell(FromUtf8(error));
        return;
    }
    if (codes.empty()) {
        Tell(QStringLiteral("Írja be a karaktereket, vagy az első és az utolsó kódot (például 0x20-0x7E)."));
        return;
    }
    auto imported = WithProgress(this, QStringLiteral("Karakterek importálása…"), [&](const glyph::Progress& progress) {
        auto blocks = fontread::ImportBlocks(
            *m_font, codes, m_window, {.right = Right->value(), .down = Down->value()}, m_settings, progress);
        // Appended while the progress window is still up: the output box
        // takes a second and a half to take 0x20-0xFFFF, which was a still
        // screen after the window had gone (windowbench's import).
        if (blocks && !blocks->lines.empty()) {
            // The signal has to go out before the lines are moved away on the next step. The lists
            // of missing and cut codes stay in blocks and are read after the progress window has
            // closed.
            emit BlocksImported(blocks->lines);
            m_lettingGo.Let(std::move(blocks->lines));
        }
        return blocks;
    });
    // An interrupted import gives no value, and then the lambda has emitted nothing either, so the
    // message that the code is unchanged holds.
    if (!imported) {
        Tell(QStringLiteral("Az importálás megszakadt; a kód nem változott."));
        return;
    }
    std::vector<char32_t>& missing = imported->missing;
    std::vector<char32_t>& cut = imported->cut;
    // Cut characters count as blocks, missing ones do not: 0x20-0x7E is 95 codes, so with 3
    // missing the message says 92. Counted here, before the list is moved into Tell.
    const auto blocks = static_cast<int>(codes.size() - missing.size());
    QString told = QStringLiteral("%1 blokk került a kódba.").arg(blocks);
    if (!missing.empty())
        told += QStringLiteral(" Hiányzik a betűkészletből %1").arg(Listed(missing));
    if (!cut.empty())
        told += QStringLiteral(" Nem fért el egészen %1").arg(Listed(cut));
    // With 20 codes or fewer in each list the status line already names them all. If either is
    // longer, both are handed over, so that the full list is complete. They are moved last, after
    // Listed has read them.
    if (missing.size() > Shown || cut.size() > Shown)
        Tell(told, {std::move(missing), std::move(cut)});
    else
        Tell(told);
}

// Each message replaces the lists of the one before. One told without lists therefore empties them
// and hides the button, which never opens a list belonging to an earlier import.
void ImportDialog::Tell(const QString& text, Unlisted unlisted)
{
    m_unlisted = std::move(unlisted);
    FullList->setVisible(!m_unlisted.missing.empty() || !m_unlisted.cut.empty());
    Status->Tell(text);
}

void ImportDialog::ShowFullList()
{
    QDialog list(this);
    list.setWindowTitle(QStringLiteral("A teljes lista"));
    list.setFont(font());
    // Made when asked for: tens of thousands of lines would slow down every
    // import for a list that is seldom read (windowbench's import of a
    // range).
    const QString fullList = (Every(QStringLiteral("Hiányzik a betűkészletből"), m_unlisted.missing)
                                 + Every(QStringLiteral("Nem fért el egészen"), m_unlisted.cut))
                                 .join(u'\n')
        + u'\n';
    auto* text = new QPlainTextEdit(fullList, &list);
    text->setReadOnly(true);
    text->setAccessibleName(QStringLiteral("A teljes lista"));
    auto* buttons = new QDialogButtonBox(&list);
    QPushButton* copy = buttons->addButton(QStringLiteral("&Másolás"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("&Bezárás"), QDialogButtonBox::RejectRole);
    for (QAbstractButton* button : buttons->buttons())
        button->setIcon({});
    // Capturing the local text by reference is sound because exec below returns only after the
    // window has closed, and the button is destroyed together with the dialog.
    connect(copy, &QPushButton::clicked, &list, [&fullList] { QGuiApplication::clipboard()->setText(fullList); });
    connect(buttons, &QDialogButtonBox::rejected, &list, &QDialog::reject);
    auto* layout = new QVBoxLayout(&list);
    layout->addWidget(text);
    layout->addWidget(buttons);
    list.resize(420, 480);
    DialogFit::Apply(list, 420);
    list.exec();
}
