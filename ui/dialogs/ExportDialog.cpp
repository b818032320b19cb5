/*
 * Turns the fields of a dialog into export options and keeps the exported text, the list of
 * problems and a drawing in step with them. A change of a field, of the output or of its settings
 * ends in Refresh, which takes one set of options, collects the characters again and fills the
 * views from them. The drawing keeps no data: when painted it asks the dialog for its characters
 * and options and has the format read its own numbers back. The output is held by reference, so it
 * must outlive the dialog.
 */
#include "dialogs/ExportDialog.h"

#include "block/CharacterCode.h"
#include "controls/CharacterPicture.h"
#include "controls/Utf8Text.h"
#include "dialogs/DialogFit.h"
#include "dialogs/FormRows.h"
#include "dialogs/LayoutChoices.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int DotSize = 3;
constexpr int Gap = 6;

// Each character twice, as its record holds it and as the export's numbers
// give it back; a red frame where the two differ.
class ReadBackView : public QWidget {
public:
    explicit ReadBackView(const ExportDialog& dialog)
        : m_dialog(dialog)
    {
    }

    // The width does not depend on the characters, so the constructor can ask for it before any
    // are collected. The height does: three characters take three cells and one more Gap above the
    // first.
    QSize sizeHint() const override
    {
        const QSize cell = CellSize();
        return {cell.width() * 2 + 3 * Gap, static_cast<int>(m_dialog.Characters().size()) * cell.height() + Gap};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QSize cell = CellSize();
        // Taken once for the whole paint, so every row is read back with the same options. The
        // characters were collected by the last Refresh, which runs on each change of a field and
        // asks for a repaint itself.
        const glyph::ExportOptions options = m_dialog.Options();
        int top = Gap;
        for (const glyph::ExportCharacter& character : m_dialog.Characters()) {
            const glyph::DotGrid::CellSet back = options.format->ReadBack(character, options);
            // The red frame has the size of the full grid, whatever window a character has, so
            // frames in successive rows line up.
            const glyph::GridWindow shown(glyph::GridSide, glyph::GridSide);
            CharacterPicture::Paint(painter, {Gap, top}, character.cells, character.window, DotSize);
            CharacterPicture::Paint(
                painter, {2 * Gap + cell.width(), top}, back, ReadWindow(character, options), DotSize);
            // A format of one window keeps only what fits it.
            if (back != character.cells && !options.format->FixedWindow()) {
                painter.setPen(QPen(QColor(0xD0, 0x00, 0x00), 2));
                painter.drawRect(QRect(QPoint(2 * Gap + cell.width(), top), CharacterPicture::Size(shown, DotSize)));
            }
            top += cell.height();
        }
    }

private:
    // The height includes the Gap below a picture, the width has none: paintEvent adds the
    // sideways gaps itself. Both sizeHint and paintEvent step by this height, so the last row ends
    // within the widget.
    static QSize CellSize()
    {
        return CharacterPicture::Size({glyph::GridSide, glyph::GridSide}, DotSize) + QSize(0, Gap);
    }

    // The window the numbers are drawn in: the format's own if it has a fixed one, otherwise the
    // one the character came with.
    static glyph::GridWindow ReadWindow(const glyph::ExportCharacter& character, const glyph::ExportOptions& options)
    {
        return options.format->FixedWindow().value_or(character.window);
    }

    const ExportDialog& m_dialog;
};

// Each value is stored as the item's data, so callers go by value and not by position: the third
// radix has index 2, but its currentData is 16, and findData(16) finds it again.
QComboBox* Choices(QWidget* parent, const std::vector<std::pair<QString, int>>& choices)
{
    auto* box = new QComboBox(parent);
    for (const auto& [text, value] : choices)
        box->addItem(text, value);
    return box;
}

} // namespace

ExportDialog::ExportDialog(const glyph::OutputLines& output, const glyph::OutputSettings& settings, QWidget* parent)
    : QDialog(parent)
    , m_output(output)
    , m_settings(settings)
    , m_follower(*this, output, [this] { Refresh(); })
{
    setWindowTitle(QStringLiteral("Másolás mint…"));
    Format = new QComboBox(this);
    for (const glyph::ExportFormat* format : glyph::ExportFormats())
        Format->addItem(FromUtf8(format->Label()));
    Name = new QLineEdit(QStringLiteral("font"), this);
    Order = new QComboBox(this);
    BitOrder = new QComboBox(this);
    WideRows = new QComboBox(this);
    LayoutChoices::Fill(*Order, *BitOrder, *WideRows);
    Radix = Choices(
        this, {{QStringLiteral("Kettes"), 2}, {QStringLiteral("Tízes"), 10}, {QStringLiteral("Tizenhatos"), 16}});
    FirstCode = new QLineEdit(QStringLiteral("0x20"), this);
    CodePage = new QComboBox(this);
    // The page travels as an int in the item's data; Options casts it back, so the order of the
    // list is free to change.
    for (const glyph::CodePageName& page : glyph::CodePages())
        CodePage->addItem(FromUtf8(page.label), static_cast<int>(page.page));
    Baseline = new QSpinBox(this);
    Baseline->setRange(0, glyph::GridSide);
    // Qt shows this text in place of the number at the minimum, so 0 reads as the bottom of the
    // tallest character, and Options passes on a plain 0.
    Baseline->setSpecialValueText(QStringLiteral("a legmagasabb karakter alja"));
    Widths = new QCheckBox(QStringLiteral("A karakterek szélessége külön táblázatban is"), this);
    ByCode = new QCheckBox(QStringLiteral("Kódonként egy karakter, a hiányzók helyén üres"), this);
    Proportional
        = new QCheckBox(QStringLiteral("Arányos szélesség: minden karakter olyan széles, mint a pontjai"), this);
    Problems = new QLabel(this);
    Problems->setWordWrap(true);
    Problems->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Preview = new QPlainTextEdit(this);
    Preview->setReadOnly(true);
    Preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    Preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Preview->setAccessibleName(QStringLiteral("A másolandó szöveg"));
    Pictures = new ReadBackView(*this);
    Pictures->setAccessibleName(QStringLiteral("A karakterek, és amit a számok visszaadnak"));
    auto* picturesArea = new QScrollArea(this);
    picturesArea->setWidget(Pictures);
    // The scroll area leaves the widget's size alone, which is why Refresh has to resize Pictures
    // when the number of characters changes.
    picturesArea->setWidgetResizable(false);
    picturesArea->setMinimumWidth(Pictures->sizeHint().width() + 24);

    auto* form = new QFormLayout;
    const std::pair<QWidget*, QString> fields[] = {
        {Format, QStringLiteral("&Forma:")},
        {Name, QStringLiteral("&Név:")},
        {Order, QStringLiteral("&Elrendezés:")},
        {BitOrder, QStringLiteral("&Bitsorrend:")},
        {Radix, QStringLiteral("&Számrendszer:")},
        {WideRows, QStringLiteral("8 bitnél szélesebb so&r:")},
        {FirstCode, QStringLiteral("Névtelen karakterek első &kódja:")},
        {CodePage, QStringLiteral("Kód&lap:")},
        {Baseline, QStringLiteral("&Alapvonal (sor):")},
    };
    // The label also becomes the accessible name, without its mnemonic and colon: "&Név:" is
    // spoken as "Név".
    for (const auto& [field, label] : fields)
        AddNamedRow(*form, label, field);
    form->addRow(Widths);
    form->addRow(ByCode);
    form->addRow(Proportional);
    auto* explanation
        = new QLabel(QStringLiteral("Balra a karakter, jobbra amit a kimásolt számok visszaadnak."), this);
    explanation->setWordWrap(true);
    auto* right = new QVBoxLayout;
    right->addWidget(explanation);
    right->addWidget(picturesArea, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(Preview, 1);
    body->addLayout(right);

    auto* buttons = new QDialogButtonBox(this);
    // An action button leaves the dialog open, so the text can be copied again after a change. The
    // close button has the reject role and goes through rejected.
    Copy = buttons->addButton(QStringLiteral("&Másolás a vágólapra"), QDialogButtonBox::ActionRole);
    ShowPreview = buttons->addButton(QStringLiteral("Kijelző előné&zet…"), QDialogButtonBox::ActionRole);
    ShowPreview->setToolTip(QStringLiteral("A mintaszöveg egy kijelzőn, a kivitt számokból (F3)"));
    ShowPreview->setShortcut(QKeySequence(Qt::Key_F3));
    connect(ShowPreview, &QPushButton::clicked, this, &ExportDialog::PreviewAsked);
    QPushButton* close = buttons->addButton(QStringLiteral("Bezárás"), QDialogButtonBox::RejectRole);
    for (QPushButton* button : {Copy, ShowPreview, close})
        button->setIcon({});
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(
        Copy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(Preview->toPlainText()); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Problems);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    resize(900, 620);
    DialogFit::Apply(*this, 900);

    // Each format starts from the layout its target reads best.
    connect(Format, &QComboBox::currentIndexChanged, this, [this] {
        const glyph::ExportLayout layout = Options().format->DefaultLayout();
        // Setting Radix and WideRows would each call Refresh, the first time with half of the new
        // layout. With both blocked, the single Refresh at the end sees the whole of it.
        const QSignalBlocker radix(Radix);
        const QSignalBlocker wide(WideRows);
        Radix->setCurrentIndex(Radix->findData(layout.radix));
        WideRows->setCurrentIndex(WideRows->findData(static_cast<int>(layout.wideRows)));
        // Disabling leaves the check mark and the chosen page as they are, so they are still there
        // when a format that takes them is picked again.
        ByCode->setEnabled(Options().format->TakesByCode());
        CodePage->setEnabled(Options().format->TakesCodePage());
        Refresh();
    });
    for (QComboBox* box : {Order, BitOrder, Radix, WideRows, CodePage})
        connect(box, &QComboBox::currentIndexChanged, this, &ExportDialog::Refresh);
    for (QLineEdit* edit : {Name, FirstCode})
        connect(edit, &QLineEdit::textChanged, this, &ExportDialog::Refresh);
    connect(Baseline, &QSpinBox::valueChanged, this, &ExportDialog::Refresh);
    for (QCheckBox* box : {Widths, ByCode, Proportional})
        connect(box, &QCheckBox::toggled, this, &ExportDialog::Refresh);
    // Filling Format made its first item current before the signal was connected, so the handler
    // has not run and the two fields are enabled or disabled here for that first format.
    ByCode->setEnabled(Options().format->TakesByCode());
    CodePage->setEnabled(Options().format->TakesCodePage());
    // Comes last, as it reads all the fields and writes to Preview, Problems and Pictures, which
    // must exist by then.
    Refresh();
}

glyph::ExportOptions ExportDialog::Options() const
{
    // Fields that hold unusable text leave the default set here, so the result can be exported
    // whatever has been typed.
    glyph::ExportOptions options;
    // The combo box lists the formats in the order of ExportFormats, so its index serves for both.
    // With no current item the index is -1, and max makes that the first format.
    options.format = glyph::ExportFormats()[static_cast<std::size_t>(std::max(Format->currentIndex(), 0))];
    options.layout = LayoutChoices::Chosen(*Order, *BitOrder, *WideRows, Radix->currentData().toInt());
    // A name or a first code the command line would refuse breaks nothing
    // here: the default stands in for it, and the problems say so.
    const std::string name = Name->text().toStdString();
    if (glyph::IsTableName(name))
        options.name = name;
    // Spaces round the code are dropped first, so " 0x20 " counts as "0x20". Refresh trims alike
    // when it checks the field, so the two agree on what is accepted.
    options.firstCode = glyph::FirstCodeOf(FirstCode->text().trimmed().toStdString()).value_or(options.firstCode);
    options.baseline = Baseline->value();
    options.widths = Widths->isChecked();
    options.byCode = ByCode->isChecked();
    options.proportional = Proportional->isChecked();
    options.codePage = static_cast<glyph::CodePage>(CodePage->currentData().toInt());
    options.settings = m_settings;
    return options;
}

// The new settings are stored before the follower is told, because the Refresh it calls reads them
// through Options.
void ExportDialog::SetSettings(const glyph::OutputSettings& settings)
{
    m_settings = settings;
    m_follower.Changed();
}

void ExportDialog::Refresh()
{
    // The characters must be collected before anything else: the text, the problems and the size
    // of Pictures all come from m_characters.
    const glyph::ExportOptions options = Options();
    m_characters = glyph::ExportCharacters(m_output, options);
    Preview->setPlainText(FromUtf8(glyph::ExportText(m_characters, options)));
    QStringList problems;
    const std::string name = Name->text().toStdString();
    if (!glyph::IsTableName(name))
        problems << FromUtf8(glyph::NoTableName(name) + " (helyette: " + options.name + ")");
    const std::string first = FirstCode->text().trimmed().toStdString();
    if (!glyph::FirstCodeOf(first))
        problems << FromUtf8(glyph::NoFirstCode(first) + " (helyette: " + glyph::CodeText(options.firstCode) + ")");
    for (const std::string& problem : glyph::ExportProblemTexts(m_characters, options))
        problems << FromUtf8(problem);
    Problems->setText(problems.isEmpty() ? QStringLiteral("Az ellenőrzés nem talált hibát.")
                                         : QStringLiteral("Figyelem:\n") + problems.join(u'\n'));
    // The height follows the number of characters. A resize to the same size repaints nothing, so
    // update is needed for a change in the dots alone.
    Pictures->resize(Pictures->sizeHint());
    Pictures->update();
}
