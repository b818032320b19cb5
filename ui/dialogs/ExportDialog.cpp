#include "dialogs/ExportDialog.h"

#include "controls/CharacterPicture.h"
#include "controls/Utf8Text.h"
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
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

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
        const glyph::ExportOptions options = m_dialog.Options();
        int top = Gap;
        for (const glyph::ExportCharacter& character : m_dialog.Characters()) {
            const glyph::DotGrid::CellSet back = glyph::ExportedCells(character, options);
            const glyph::GridWindow shown(glyph::GridSide, glyph::GridSide);
            CharacterPicture::Paint(painter, {Gap, top}, character.cells, character.window, DotSize);
            CharacterPicture::Paint(
                painter, {2 * Gap + cell.width(), top}, back, ReadWindow(character, options), DotSize);
            if (back != character.cells && options.format != glyph::ExportFormat::Cgram) {
                painter.setPen(QPen(QColor(0xD0, 0x00, 0x00), 2));
                painter.drawRect(QRect(QPoint(2 * Gap + cell.width(), top), CharacterPicture::Size(shown, DotSize)));
            }
            top += cell.height();
        }
    }

private:
    static QSize CellSize()
    {
        return CharacterPicture::Size({glyph::GridSide, glyph::GridSide}, DotSize) + QSize(0, Gap);
    }

    static glyph::GridWindow ReadWindow(const glyph::ExportCharacter& character, const glyph::ExportOptions& options)
    {
        return options.format == glyph::ExportFormat::Cgram ? glyph::GridWindow(5, 8) : character.window;
    }

    const ExportDialog& m_dialog;
};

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
{
    setWindowTitle(QStringLiteral("Másolás mint…"));
    using glyph::ExportFormat;
    Format = Choices(this,
        {
            {QStringLiteral("A szerkesztő blokkjai"), static_cast<int>(ExportFormat::Asm)},
            {QStringLiteral("PIC assembler (RETLW)"), static_cast<int>(ExportFormat::Pic)},
            {QStringLiteral("C tömb"), static_cast<int>(ExportFormat::C)},
            {QStringLiteral("Adafruit GFX betűkészlet"), static_cast<int>(ExportFormat::Gfx)},
            {QStringLiteral("BDF betűkészlet"), static_cast<int>(ExportFormat::Bdf)},
            {QStringLiteral("HD44780 CGRAM (5 × 8)"), static_cast<int>(ExportFormat::Cgram)},
        });
    Name = new QLineEdit(QStringLiteral("font"), this);
    Order = new QComboBox(this);
    BitOrder = new QComboBox(this);
    WideRows = new QComboBox(this);
    LayoutChoices::Fill(*Order, *BitOrder, *WideRows);
    Radix = Choices(
        this, {{QStringLiteral("Kettes"), 2}, {QStringLiteral("Tízes"), 10}, {QStringLiteral("Tizenhatos"), 16}});
    FirstCode = new QLineEdit(QStringLiteral("0x20"), this);
    Baseline = new QSpinBox(this);
    Baseline->setRange(0, glyph::GridSide);
    Baseline->setSpecialValueText(QStringLiteral("a legmagasabb karakter alja"));
    Widths = new QCheckBox(QStringLiteral("A karakterek szélessége külön táblázatban is"), this);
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
    picturesArea->setWidgetResizable(false);
    picturesArea->setMinimumWidth(Pictures->sizeHint().width() + 24);

    auto* form = new QFormLayout;
    const std::pair<QWidget*, QString> fields[] = {
        {Format, QStringLiteral("&Forma:")},
        {Name, QStringLiteral("&Név:")},
        {Order, QStringLiteral("&Elrendezés:")},
        {BitOrder, QStringLiteral("&Bitsorrend:")},
        {Radix, QStringLiteral("&Számrendszer:")},
        {WideRows, QStringLiteral("8 bitnél &szélesebb sor:")},
        {FirstCode, QStringLiteral("Névtelen karakterek első &kódja:")},
        {Baseline, QStringLiteral("&Alapvonal (sor):")},
    };
    for (const auto& [field, label] : fields)
        AddNamedRow(*form, label, field);
    form->addRow(Widths);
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
    Copy = buttons->addButton(QStringLiteral("&Másolás a vágólapra"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("Bezárás"), QDialogButtonBox::RejectRole);
    for (QPushButton* button : {Copy, close})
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

    // Each format starts from the layout its target reads best.
    connect(Format, &QComboBox::currentIndexChanged, this, [this] {
        const auto format = static_cast<ExportFormat>(Format->currentData().toInt());
        const bool c = format == ExportFormat::C || format == ExportFormat::Cgram;
        const QSignalBlocker radix(Radix);
        const QSignalBlocker wide(WideRows);
        Radix->setCurrentIndex(Radix->findData(c ? 16 : 2));
        WideRows->setCurrentIndex(WideRows->findData(
            static_cast<int>(format == ExportFormat::C ? glyph::ExportLayout::WideRows::Word
                                                       : glyph::ExportLayout::WideRows::HighByteFirst)));
        Refresh();
    });
    for (QComboBox* box : {Order, BitOrder, Radix, WideRows})
        connect(box, &QComboBox::currentIndexChanged, this, &ExportDialog::Refresh);
    for (QLineEdit* edit : {Name, FirstCode})
        connect(edit, &QLineEdit::textChanged, this, &ExportDialog::Refresh);
    connect(Baseline, &QSpinBox::valueChanged, this, &ExportDialog::Refresh);
    connect(Widths, &QCheckBox::toggled, this, &ExportDialog::Refresh);
    Refresh();
}

glyph::ExportOptions ExportDialog::Options() const
{
    glyph::ExportOptions options;
    options.format = static_cast<glyph::ExportFormat>(Format->currentData().toInt());
    options.layout = LayoutChoices::Chosen(*Order, *BitOrder, *WideRows, Radix->currentData().toInt());
    // A name that is no C identifier would break the table; the default
    // stands in for it until it is one.
    const QString name = Name->text();
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    options.name = identifier.match(name).hasMatch() ? name.toStdString() : std::string("font");
    const std::string first = FirstCode->text().trimmed().toStdString();
    options.firstCode = glyph::CodeOfName(first).value_or(0x20);
    options.baseline = Baseline->value();
    options.widths = Widths->isChecked();
    options.settings = m_settings;
    return options;
}

void ExportDialog::Refresh()
{
    const glyph::ExportOptions options = Options();
    m_characters = glyph::ExportCharacters(m_output, options);
    Preview->setPlainText(FromUtf8(glyph::ExportText(m_characters, options)));
    QStringList problems;
    for (const std::string& problem : glyph::ExportProblems(m_characters, options))
        problems << FromUtf8(problem);
    Problems->setText(problems.isEmpty() ? QStringLiteral("Az ellenőrzés nem talált hibát.")
                                         : QStringLiteral("Figyelem:\n") + problems.join(u'\n'));
    Pictures->resize(Pictures->sizeHint());
    Pictures->update();
}
