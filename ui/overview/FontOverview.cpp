#include "overview/FontOverview.h"

#include "block/TypeAhead.h"
#include "controls/CharacterPicture.h"
#include "dialogs/DialogFit.h"
#include "overview/FontModel.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The list of characters, whose typed search finds a name as the font's
// user means it (TypeAheadChoice): "O" is O, not the o after it.
class CharacterList : public QListView {
public:
    CharacterList(const FontModel& model, QWidget* parent)
        : QListView(parent)
        , m_model(model)
    {
    }

    void keyboardSearch(const QString& search) override
    {
        // What is typed within the interval the platform gives is one name.
        if (!m_sinceTyped.isValid() || m_sinceTyped.elapsed() > QApplication::keyboardInputInterval())
            m_typed.clear();
        m_sinceTyped.start();
        m_typed += search;
        const glyph::FontIndex& index = m_model.Index();
        const int row = glyph::TypeAheadChoice(
            index.Count(), [&index](int k) { return index.Name(k); }, m_typed.toStdString(), currentIndex().row());
        if (row < 0)
            return;
        const QModelIndex chosen = model()->index(row, 0);
        setCurrentIndex(chosen);
        scrollTo(chosen);
    }

private:
    const FontModel& m_model;
    QString m_typed;
    QElapsedTimer m_sinceTyped;
};

constexpr int Spacing = 6;
const QColor Problem(0xD0, 0x00, 0x00);

// The largest picture, a 12 × 12 block.
QSize LargestPicture(int dotSize)
{
    return CharacterPicture::Size({glyph::GridSide, glyph::GridSide}, dotSize);
}

// The window a character is drawn in: its block's size when it has data
// lines, otherwise the whole grid.
glyph::GridWindow PictureWindow(const glyph::FontCharacter& character)
{
    if (character.height == 0)
        return {glyph::GridSide, glyph::GridSide};
    return {character.width, character.height};
}

class CharacterDelegate : public QStyledItemDelegate {
public:
    CharacterDelegate(const FontModel& model, const FontOverview& overview, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
        , m_overview(overview)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const QSize picture = LargestPicture(m_overview.DotSize());
        return {std::max(picture.width(), option.fontMetrics.horizontalAdvance(QStringLiteral("0x0000"))) + 2 * Spacing,
            picture.height() + option.fontMetrics.height() + 3 * Spacing};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() >= m_model.Index().Count())
            return;
        const int dotSize = m_overview.DotSize();
        const glyph::FontCharacter& character = m_model.Index().At(index.row());
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const glyph::GridWindow window = PictureWindow(character);
        const QSize picture = CharacterPicture::Size(window, dotSize);
        const QSize largest = LargestPicture(dotSize);
        // Pictures of every size stand on one baseline, centred across.
        const QPoint topLeft = option.rect.topLeft()
            + QPoint((option.rect.width() - picture.width()) / 2, Spacing + largest.height() - picture.height());
        CharacterPicture::Paint(*painter, topLeft, character.cells, window, dotSize);
        const QRect nameArea(option.rect.left(), option.rect.top() + 2 * Spacing + largest.height(),
            option.rect.width(), option.fontMetrics.height());
        const auto [loaded, unwritten] = m_model.LoadedMark(index.row());
        // The loaded character's name is underlined, and a change not yet
        // written into it puts a star after the name, as editors mark an
        // unsaved file: marks that need no colour.
        QFont nameFont = option.font;
        nameFont.setBold(loaded);
        nameFont.setUnderline(loaded);
        painter->setFont(nameFont);
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : option.palette.text().color());
        const QString name = index.data().toString() + (unwritten ? QStringLiteral(" *") : QString());
        painter->drawText(nameArea, Qt::AlignHCenter | Qt::AlignVCenter,
            QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, nameArea.width()));
        if (loaded) {
            painter->setPen(QPen(option.palette.text().color(), 2, Qt::DashLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(4, 4, -4, -4));
        }
        if (!m_model.Problems(index.row()).isEmpty()) {
            // A red frame and corner, which tell without colour alone.
            painter->setPen(QPen(Problem, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter->setBrush(Problem);
            const QPoint corner = option.rect.topRight();
            painter->drawPolygon(QPolygon({corner, corner + QPoint(-10, 0), corner + QPoint(0, 10)}));
        }
        painter->restore();
    }

private:
    const FontModel& m_model;
    const FontOverview& m_overview;
};

// The sample text drawn with the output's characters; a letter no character
// stands for shows as a dashed box.
class SampleView : public QWidget {
public:
    SampleView(const FontModel& model, const FontOverview& overview, QWidget* parent)
        : QWidget(parent)
        , m_model(model)
        , m_overview(overview)
    {
        FitHeight();
    }

    // As many lines as the text takes at this width, up to a few: a long
    // text must not squeeze the list out of the window.
    void FitHeight()
    {
        constexpr int MostLines = 3;
        const int line = LargestPicture(m_overview.DotSize()).height() + m_overview.DotSize();
        // No text takes no room, which a small screen needs for the list.
        int bottom = 0;
        for (const FontOverview::SamplePlace& place : m_overview.SampleLayout(width()))
            bottom = std::max(bottom, place.box.bottom() + 1 - Spacing);
        setMinimumHeight(std::min(bottom, MostLines * line) + 2 * Spacing);
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override { FitHeight(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int dotSize = m_overview.DotSize();
        for (const FontOverview::SamplePlace& place : m_overview.SampleLayout(width())) {
            if (place.character < 0) {
                painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
                painter.drawRect(place.box.adjusted(0, 0, -1, -1));
                painter.drawText(place.box, Qt::AlignCenter, QStringLiteral("?"));
                continue;
            }
            const glyph::FontCharacter& character = m_model.Index().At(place.character);
            CharacterPicture::Paint(painter, place.box.topLeft(), character.cells, PictureWindow(character), dotSize);
        }
    }

private:
    const FontModel& m_model;
    const FontOverview& m_overview;
};

} // namespace

std::vector<FontOverview::SamplePlace> FontOverview::SampleLayout(int width) const
{
    std::vector<SamplePlace> places;
    const int pitch = m_dotSize + 1;
    const int line = LargestPicture(m_dotSize).height() + m_dotSize;
    int left = Spacing;
    int baseline = Spacing + LargestPicture(m_dotSize).height();
    for (const char32_t code : Sample->text().toUcs4()) {
        const int found = m_model.Index().FindCode(code);
        // Each character takes its own width and one blank column, as a
        // proportional font does on a display.
        const glyph::GridWindow window = found < 0 ? glyph::GridWindow{5, 7} : PictureWindow(m_model.Index().At(found));
        const QSize picture = CharacterPicture::Size(window, m_dotSize);
        const int advance = (window.Columns() + 1) * pitch;
        if (left > Spacing && left + picture.width() > width - Spacing) {
            left = Spacing;
            baseline += line;
        }
        places.push_back({found, QRect(QPoint(left, baseline - picture.height()), picture)});
        left += advance;
    }
    return places;
}

void FontOverview::Zoom(int steps)
{
    const int dotSize = std::clamp(m_dotSize + steps, MinimumDotSize, MaximumDotSize);
    if (dotSize == m_dotSize)
        return;
    m_dotSize = dotSize;
    emit Characters->itemDelegate()->sizeHintChanged({});
    static_cast<SampleView*>(SamplePicture)->FitHeight();
    KeepTwoRows();
}

void FontOverview::KeepTwoRows()
{
    // However long the sample text, two rows of characters stay in sight:
    // one row is too little to choose from.
    QStyleOptionViewItem option;
    option.initFrom(Characters);
    const int item = Characters->itemDelegate()->sizeHint(option, {}).height() + 2 * Characters->spacing();
    Characters->setMinimumHeight(2 * item + 2 * Characters->frameWidth());
}

bool FontOverview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A notch is 120; a touchpad sends it in smaller pieces, which
            // add up to a step.
            m_wheelAngle += wheel->angleDelta().y();
            const int steps = m_wheelAngle / 120;
            m_wheelAngle -= steps * 120;
            Zoom(steps);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

FontOverview::FontOverview(FontModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , Sample(new QLineEdit(this))
    , Characters(new CharacterList(model, this))
    , m_model(model)
{
    setObjectName(QStringLiteral("FontOverview"));
    setWindowTitle(QStringLiteral("Karakterek áttekintése"));
    auto* sampleLabel = new QLabel(QStringLiteral("&Mintaszöveg:"), this);
    sampleLabel->setBuddy(Sample);
    Sample->setAccessibleName(QStringLiteral("Mintaszöveg"));
    Sample->setPlaceholderText(QStringLiteral("Írjon ide szöveget a karakterekkel való megjelenítéshez"));
    SamplePicture = new SampleView(model, *this, this);
    SamplePicture->setAccessibleName(QStringLiteral("A mintaszöveg a karakterekkel"));
    auto* listLabel = new QLabel(QStringLiteral("&Karakterek (dupla-klikk vagy Enter: betöltés a rácsba):"), this);
    listLabel->setBuddy(Characters);
    Characters->setAccessibleName(QStringLiteral("Karakterek"));
    Characters->setModel(&model);
    Characters->setItemDelegate(new CharacterDelegate(model, *this, Characters));
    Characters->setViewMode(QListView::IconMode);
    Characters->setMovement(QListView::Static);
    Characters->setResizeMode(QListView::Adjust);
    Characters->setUniformItemSizes(true);
    // Placed a few thousand at a time between frames: placing 50,000 at
    // once held the window's first frame back by as long as reading the
    // font, and more than a full screen at the smallest zoom is never
    // seen at first (windowbench's "open the overview (F2)").
    Characters->setLayoutMode(QListView::Batched);
    Characters->setBatchSize(2000);
    Characters->setWrapping(true);
    Characters->setSelectionMode(QAbstractItemView::SingleSelection);
    Characters->setSpacing(2);

    CopyAs = new QPushButton(QStringLiteral("Másolás m&int…"), this);
    CopyAs->setToolTip(QStringLiteral("A betűkészlet PIC, C, GFX, BDF vagy HD44780 formában (Ctrl+Shift+C)"));
    auto* copyAs = new QAction(this);
    copyAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copyAs->setShortcutContext(Qt::WindowShortcut);
    addAction(copyAs);
    connect(copyAs, &QAction::triggered, this, &FontOverview::ExportAsked);
    connect(CopyAs, &QPushButton::clicked, this, &FontOverview::ExportAsked);
    auto* preview = new QAction(this);
    preview->setShortcut(QKeySequence(Qt::Key_F3));
    preview->setShortcutContext(Qt::WindowShortcut);
    addAction(preview);
    connect(preview, &QAction::triggered, this, &FontOverview::PreviewAsked);
    // A window beside the main one goes as a dialog does.
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    const std::pair<QKeySequence, int> zooms[]
        = {{QKeySequence::ZoomIn, 1}, {QKeySequence(Qt::CTRL | Qt::Key_Equal), 1}, {QKeySequence::ZoomOut, -1}};
    for (const auto& [keys, steps] : zooms) {
        auto* zoom = new QAction(this);
        zoom->setShortcut(keys);
        zoom->setShortcutContext(Qt::WindowShortcut);
        addAction(zoom);
        connect(zoom, &QAction::triggered, this, [this, steps = steps] { Zoom(steps); });
    }
    Characters->viewport()->installEventFilter(this);
    SamplePicture->installEventFilter(this);
    Status = new QLabel(this);
    Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Status, 1);
    buttons->addWidget(CopyAs);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sampleLabel);
    layout->addWidget(Sample);
    layout->addWidget(SamplePicture);
    layout->addWidget(listLabel);
    layout->addWidget(Characters, 1);
    layout->addLayout(buttons);
    resize(640, 560);
    KeepTwoRows();
    DialogFit::Apply(*this, 640);

    auto* sample = static_cast<SampleView*>(SamplePicture);
    connect(Sample, &QLineEdit::textChanged, sample, &SampleView::FitHeight);
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model, signal, sample, &SampleView::FitHeight);
    connect(&model, &QAbstractItemModel::dataChanged, sample, &SampleView::FitHeight);
    connect(Characters, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.row() < m_model.Index().Count())
            emit CharacterChosen(m_model.Index().At(index.row()).recordLine);
    });
}
