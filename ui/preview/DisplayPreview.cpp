/*
 * Turns a sample text and the chosen display, size, layout and colours into a picture that can
 * scroll and be copied. Choosing a display refills the dependent boxes and leads to Refresh, which
 * builds the frame and its scroll steps and hands over to Show; Show draws the image and fits the
 * view to it. The timer takes a shorter path: it only moves the step index and redraws from the
 * same frame. The step index belongs to the current list of steps, so the two have to be replaced
 * together.
 */
#include "preview/DisplayPreview.h"

#include "controls/Utf8Text.h"
#include "dialogs/DialogFit.h"
#include "dialogs/LayoutChoices.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The index is a row of the Target box, which the constructor fills in the order of
// PreviewTargets(). A box without a selection gives -1, which is taken as the first display.
const glyph::PreviewTarget& TargetAt(int index)
{
    return *glyph::PreviewTargets()[static_cast<std::size_t>(std::max(index, 0))];
}

// The display's picture, at the size of its pixels.
class PictureView : public QWidget {
public:
    explicit PictureView(const DisplayPreview& preview)
        : m_preview(preview)
    {
    }

    // Logical size, not image pixels: an image 600 pixels wide at a pixel ratio of 2 asks for 300.
    QSize sizeHint() const override { return m_preview.Image().deviceIndependentSize().toSize(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.drawImage(QPoint(0, 0), m_preview.Image());
    }

private:
    // Read afresh at each paint, so a new image needs only an update() of the view, no handing
    // over.
    const DisplayPreview& m_preview;
};

} // namespace

DisplayPreview::DisplayPreview(const glyph::OutputLines& output, const glyph::OutputSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , Target(new QComboBox(this))
    , Size(new QComboBox(this))
    , Colouring(new QComboBox(this))
    , Order(new QComboBox(this))
    , BitOrder(new QComboBox(this))
    , Text(new QLineEdit(QStringLiteral("Árvíztűrő tükörfúrógép"), this))
    , Speed(new QSpinBox(this))
    , Pause(new QPushButton(QStringLiteral("&Szünet"), this))
    , CopyPicture(new QPushButton(QStringLiteral("Kép &másolása"), this))
    , Missing(new QLabel(this))
    , m_output(output)
    , m_settings(settings)
    , m_follower(*this, output, [this] { Refresh(); })
{
    setObjectName(QStringLiteral("DisplayPreview"));
    setWindowTitle(QStringLiteral("Kijelző előnézet"));
    for (const glyph::PreviewTarget* target : glyph::PreviewTargets())
        Target->addItem(FromUtf8(std::string(target->Label())));
    LayoutChoices::FillOrder(*Order, *BitOrder);
    Speed->setRange(10, 1000);
    Speed->setValue(40);
    Speed->setSuffix(QStringLiteral(" ms"));
    Speed->setAccessibleName(QStringLiteral("Egy oszlopnyi gördülés ideje"));
    Picture = new PictureView(*this);
    Picture->setAccessibleName(QStringLiteral("A kijelző képe"));
    auto* area = new QScrollArea(this);
    // The scroll area becomes the owner of the view, which was made without a parent.
    area->setWidget(Picture);
    // The view keeps the size Show gives it, and scroll bars appear where the area is smaller.
    area->setWidgetResizable(false);
    area->setMinimumHeight(120);
    Missing->setWordWrap(true);
    Missing->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CopyPicture->setToolTip(QStringLiteral("A kijelző mostani képe a vágólapra"));

    auto* form = new QFormLayout;
    const std::pair<QWidget*, QString> fields[] = {
        {Target, QStringLiteral("&Kijelző:")},
        {Size, QStringLiteral("Mé&ret:")},
        {Colouring, QStringLiteral("S&zínek:")},
        {Order, QStringLiteral("&Elrendezés:")},
        {BitOrder, QStringLiteral("&Bitsorrend:")},
        {Text, QStringLiteral("Szö&veg:")},
        {Speed, QStringLiteral("&Gördülés:")},
    };
    for (const auto& [field, label] : fields) {
        auto* named = new QLabel(label, this);
        named->setBuddy(field);
        form->addRow(named, field);
        // The mnemonic mark and the closing colon go: "Mé&ret:" is announced as "Méret". A label
        // without a final colon would lose its last letter here.
        field->setAccessibleName(QString(label).remove(u'&').chopped(1));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Pause);
    buttons->addWidget(CopyPicture);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(area, 1);
    layout->addWidget(Missing);
    layout->addLayout(buttons);

    auto* close = new QAction(this);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);

    m_scroll.setInterval(Speed->value());
    connect(&m_scroll, &QTimer::timeout, this, &DisplayPreview::Step);
    connect(Speed, &QSpinBox::valueChanged, &m_scroll, qOverload<int>(&QTimer::setInterval));
    // The step index is left alone, so the scroll goes on from the column where it was paused.
    connect(Pause, &QPushButton::clicked, this, [this] {
        m_paused = !m_paused;
        Pause->setText(m_paused ? QStringLiteral("&Tovább") : QStringLiteral("&Szünet"));
        Scroll();
    });
    connect(CopyPicture, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setImage(Image()); });
    connect(Target, &QComboBox::currentIndexChanged, this, &DisplayPreview::ChooseTarget);
    for (QComboBox* box : {Size, Order, BitOrder})
        connect(box, &QComboBox::currentIndexChanged, this, &DisplayPreview::Refresh);
    // Colours do not change the frame, so drawing again is enough; going through Refresh would
    // also send the scroll back to its start.
    connect(Colouring, &QComboBox::currentIndexChanged, this, &DisplayPreview::Show);
    connect(Text, &QLineEdit::textChanged, this, &DisplayPreview::Refresh);
    ChooseTarget();
    resize(720, 420);
    DialogFit::Apply(*this, 720);
}

void DisplayPreview::SetSettings(const glyph::OutputSettings& settings)
{
    m_settings = settings;
    m_follower.Changed();
}

void DisplayPreview::SetText(const QString& text)
{
    // An empty text leaves the present sample standing. A different one reaches Refresh through
    // textChanged.
    if (!text.isEmpty())
        Text->setText(text);
}

void DisplayPreview::ChooseTarget()
{
    const glyph::PreviewTarget& target = TargetAt(Target->currentIndex());
    {
        // Clearing and refilling move the current index. Unblocked, that would call Refresh with
        // the boxes half filled, where a missing size reads as 0.
        const QSignalBlocker quietSize(Size);
        const QSignalBlocker quietColouring(Colouring);
        Size->clear();
        for (const int size : target.Sizes())
            Size->addItem(QString::number(size), size);
        Size->setEnabled(Size->count() > 1);
        Colouring->clear();
        const bool lcd = target.Id() == "hd44780";
        // The row number is what Style() passes on as the colouring, so the order of these two
        // items matters.
        Colouring->addItem(lcd ? QStringLiteral("Zöld háttérvilágítás") : QStringLiteral("Fehér"));
        Colouring->addItem(lcd ? QStringLiteral("Kék háttérvilágítás") : QStringLiteral("Kék"));
        Colouring->setEnabled(lcd || target.Id() == "ssd1306");
        // Each display starts from the layout its driver reads, so that
        // what shows wrong is what was changed.
        LayoutChoices::ShowOrder(*Order, *BitOrder, target.DriverLayout());
        Order->setEnabled(target.TakesLayout());
        BitOrder->setEnabled(target.TakesLayout());
    }
    Refresh();
}

// The widget already counts as visible here, so Refresh does its work instead of marking itself
// stale again. Refresh restarts the timer itself; otherwise only the timer stopped by hideEvent
// has to be resumed.
void DisplayPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale)
        Refresh();
    else
        Scroll();
}

// A scroll nobody sees would still draw every step.
void DisplayPreview::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_scroll.stop();
}

void DisplayPreview::Refresh()
{
    m_stale = !isVisible();
    if (m_stale)
        return;
    const glyph::PreviewTarget& target = TargetAt(Target->currentIndex());
    glyph::ExportOptions chosen;
    chosen.settings = m_settings;
    // The driver's layout is the base; only the page order and the bit order are then taken from
    // the boxes.
    chosen.layout = target.DriverLayout();
    chosen.layout.order = Order->currentData().toInt() == 1 ? glyph::ExportLayout::Order::ColumnPages
                                                            : glyph::ExportLayout::Order::Rows;
    chosen.layout.lsbFirst = BitOrder->currentData().toInt() == 1;
    // Whole code points, so that a character outside the BMP, two QChars long, counts as one
    // letter.
    const QList<uint> text = Text->text().toUcs4();
    m_frame = glyph::PreviewOf(
        target, m_output, chosen, {std::u32string(text.begin(), text.end()), Size->currentData().toInt()});
    m_steps = glyph::ScrollSteps(m_frame);
    // A scroll starts with the text at the left edge, as it is read.
    const auto atLeft = std::find(m_steps.begin(), m_steps.end(), 0);
    // With steps -2, -1, 0, 1 the scroll would start at index 2. Without a zero it starts at the
    // first step, and an empty list leaves 0, which FirstColumn guards.
    m_step = atLeft == m_steps.end() ? 0 : static_cast<std::size_t>(atLeft - m_steps.begin());
    QStringList missing;
    for (const char32_t letter : m_frame.missing)
        missing << QString::fromUcs4(&letter, 1);
    Missing->setText(missing.isEmpty() ? QString()
                                       : QStringLiteral("Nem jelenik meg, a kijelző memóriájában nincs: %1")
                                             .arg(missing.join(QStringLiteral(", "))));
    Scroll();
    Pause->setEnabled(m_steps.size() > 1);
    Show();
}

void DisplayPreview::Show()
{
    Draw();
    // Must follow Draw, since the size hint is read from the new image. A resize to the same size
    // repaints nothing, hence the update after it.
    Picture->resize(Picture->sizeHint());
    Picture->update();
}

// Called whenever the steps, the pause or the visibility may have changed. Starting a running
// timer restarts its interval, so after a refresh the first column stands for a full one.
void DisplayPreview::Scroll()
{
    if (m_steps.size() > 1 && !m_paused && isVisible())
        m_scroll.start();
    else
        m_scroll.stop();
}

int DisplayPreview::FirstColumn() const
{
    return m_steps.empty() ? 0 : m_steps[m_step];
}

void DisplayPreview::Step()
{
    // Also keeps the modulo below from dividing by zero when there are no steps.
    if (m_steps.size() <= 1)
        return;
    // Wraps round: with 4 steps, index 3 is followed by 0.
    m_step = (m_step + 1) % m_steps.size();
    Draw();
    Picture->update();
}

glyph::PictureStyle DisplayPreview::Style() const
{
    const qreal ratio = devicePixelRatioF();
    // The scale must be whole, so 3 times the ratio is rounded: 3 at 1, 4 at 1.25 (3.75), 6 at 2.
    return {.scale = static_cast<int>(std::lround(3 * ratio)), .colouring = std::max(Colouring->currentIndex(), 0)};
}

// Drawn once a change, not at each paint or size asked: an OLED's picture
// is 73,728 pixels (windowbench's "open the preview").
void DisplayPreview::Draw()
{
    const glyph::RgbPicture picture = glyph::DisplayPicture(m_frame, FirstColumn(), Style());
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        // Format_RGB32 keeps a pixel as 0xFFRRGGBB in 32 bits, so the top byte is filled in beside
        // the colour.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x)
            line[x] = 0xFF000000U | picture.At(x, y);
    }
    // The same ratio that enlarged the scale in Style() shrinks it back on screen: at 2, a scale
    // of 6 image pixels covers 3 logical ones.
    image.setDevicePixelRatio(devicePixelRatioF());
    m_image = image;
}
