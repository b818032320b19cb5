/*
 * Shows the font as a list of small pictures and draws a sample text with its characters. The list
 * and the sample both read the characters straight from the model's Index, and both line pictures
 * up by the height of the largest one, so that they share a baseline. The constructor makes the
 * sample line before the sample picture, which keeps a reference to it, and connects text and
 * model changes to repaints. Activating a list item emits its record line, not its row. The model
 * is held by reference throughout, so it has to outlive the window.
 */
#include "FontOverview.h"

#include "CharacterPicture.h"
#include "ExportDialog.h"
#include "FontModel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int Spacing = 6;
const QColor Problem(0xD0, 0x00, 0x00);

// The largest picture, a 12 × 12 block.
QSize LargestPicture()
{
    return CharacterPicture::Size({glyph::GridSide, glyph::GridSide}, FontOverview::DotSize);
}

// The window a character is drawn in: its block's size when it has data
// lines, otherwise the whole grid.
glyph::GridWindow PictureWindow(const glyph::FontCharacter& character)
{
    // A character with zero height is shown on the full 12 by 12 grid; one 5 wide and 7 high gets
    // a window of 5 by 7.
    if (character.height == 0)
        return {glyph::GridSide, glyph::GridSide};
    return {character.width, character.height};
}

// Finds the character by row in the model's Index and asks the item index only for the name.
// sizeHint and paint rest on the same layout sums, so a change to one needs the other.
class CharacterDelegate : public QStyledItemDelegate {
public:
    explicit CharacterDelegate(const FontModel& model, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const QSize picture = LargestPicture();
        // The three gaps lie above the picture, between picture and name, and below the name. The
        // index plays no part, so items are equal in size, which setUniformItemSizes relies on.
        return {picture.width() + 2 * Spacing, picture.height() + option.fontMetrics.height() + 3 * Spacing};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A row at or past the index's count stays blank, without even the selection colour, and
        // is not passed to At.
        if (index.row() >= m_model.Index().Count())
            return;
        const glyph::FontCharacter& character = m_model.Index().At(index.row());
        // The view draws its items with a shared painter, so the pen and brush set here must not
        // reach the next one.
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const glyph::GridWindow window = PictureWindow(character);
        const QSize picture = CharacterPicture::Size(window, FontOverview::DotSize);
        const QSize largest = LargestPicture();
        // Pictures of every size stand on one baseline, centred across.
        const QPoint topLeft = option.rect.topLeft()
            + QPoint((option.rect.width() - picture.width()) / 2, Spacing + largest.height() - picture.height());
        CharacterPicture::Paint(*painter, topLeft, character.cells, window, FontOverview::DotSize);
        // The name strip starts below the largest picture's place, not below this picture, so
        // names line up as well.
        const QRect nameArea(option.rect.left(), option.rect.top() + 2 * Spacing + largest.height(),
            option.rect.width(), option.fontMetrics.height());
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : option.palette.text().color());
        painter->drawText(nameArea, Qt::AlignHCenter | Qt::AlignVCenter,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, nameArea.width()));
        if (!m_model.Problems(index.row()).isEmpty()) {
            // A red frame and corner, which tell without colour alone.
            painter->setPen(QPen(Problem, 2));
            // A pen 2 pixels wide straddles its line, so the inset of 1 keeps the frame inside the
            // item. The brush is set only afterwards; set before, it would fill the frame over the
            // picture.
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter->setBrush(Problem);
            const QPoint corner = option.rect.topRight();
            painter->drawPolygon(QPolygon({corner, corner + QPoint(-10, 0), corner + QPoint(0, 10)}));
        }
        painter->restore();
    }

private:
    const FontModel& m_model;
};

// The sample text drawn with the output's characters, each looked up by its
// name; a letter no character is named after shows as a dashed box.
class SampleView : public QWidget {
public:
    SampleView(const FontModel& model, const QLineEdit& sample, QWidget* parent)
        : QWidget(parent)
        , m_model(model)
        , m_sample(sample)
    {
        setMinimumHeight(LargestPicture().height() + 2 * Spacing);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QSize largest = LargestPicture();
        int left = Spacing;
        const int baseline = Spacing + largest.height();
        for (const QChar letter : m_sample.text()) {
            // A negative result means that no character has this name; otherwise it is the
            // position At takes.
            const int found = m_model.Index().Find(QString(letter).toStdString());
            if (found < 0) {
                const QSize missing = CharacterPicture::Size({5, 7}, FontOverview::DotSize);
                const QRect box(QPoint(left, baseline - missing.height()), missing);
                painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
                // A 1-pixel outline reaches one pixel past the rectangle's width and height, hence
                // the shrinking.
                painter.drawRect(box.adjusted(0, 0, -1, -1));
                painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
                left += missing.width() + FontOverview::DotSize;
                continue;
            }
            const glyph::FontCharacter& character = m_model.Index().At(found);
            const glyph::GridWindow window = PictureWindow(character);
            const QSize picture = CharacterPicture::Size(window, FontOverview::DotSize);
            CharacterPicture::Paint(
                painter, QPoint(left, baseline - picture.height()), character.cells, window, FontOverview::DotSize);
            // One dot of space parts neighbours, the same as after a dashed box.
            left += picture.width() + FontOverview::DotSize;
        }
    }

private:
    const FontModel& m_model;
    const QLineEdit& m_sample;
};

} // namespace

FontOverview::FontOverview(FontModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , Sample(new QLineEdit(this))
    , Characters(new QListView(this))
    , m_model(model)
{
    setObjectName(QStringLiteral("FontOverview"));
    setWindowTitle(QStringLiteral("Karakterek áttekintése"));
    auto* sampleLabel = new QLabel(QStringLiteral("&Mintaszöveg:"), this);
    sampleLabel->setBuddy(Sample);
    Sample->setAccessibleName(QStringLiteral("Mintaszöveg"));
    Sample->setPlaceholderText(QStringLiteral("Írjon ide szöveget a karakterekkel való megjelenítéshez"));
    SamplePicture = new SampleView(model, *Sample, this);
    SamplePicture->setAccessibleName(QStringLiteral("A mintaszöveg a karakterekkel"));
    auto* listLabel = new QLabel(QStringLiteral("&Karakterek (dupla kattintás vagy Enter: betöltés a rácsba):"), this);
    listLabel->setBuddy(Characters);
    Characters->setAccessibleName(QStringLiteral("Karakterek"));
    Characters->setModel(&model);
    // setItemDelegate takes no ownership; the list, as parent, deletes the delegate.
    Characters->setItemDelegate(new CharacterDelegate(model, Characters));
    Characters->setViewMode(QListView::IconMode);
    Characters->setMovement(QListView::Static);
    Characters->setResizeMode(QListView::Adjust);
    Characters->setUniformItemSizes(true);
    Characters->setWrapping(true);
    Characters->setSelectionMode(QAbstractItemView::SingleSelection);
    Characters->setSpacing(2);

    CopyAs = new QPushButton(QStringLiteral("Másolás &mint…"), this);
    CopyAs->setToolTip(QStringLiteral("A betűkészlet PIC, C, GFX, BDF vagy HD44780 formában (Ctrl+Shift+C)"));
    auto* copyAs = new QAction(this);
    copyAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copyAs->setShortcutContext(Qt::WindowShortcut);
    addAction(copyAs);
    connect(copyAs, &QAction::triggered, this, &FontOverview::ShowExport);
    connect(CopyAs, &QPushButton::clicked, this, &FontOverview::ShowExport);
    // A window beside the main one goes as a dialog does.
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CopyAs);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sampleLabel);
    layout->addWidget(Sample);
    layout->addWidget(SamplePicture);
    layout->addWidget(listLabel);
    layout->addWidget(Characters, 1);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(Sample, &QLineEdit::textChanged, SamplePicture, qOverload<>(&QWidget::update));
    // The sample depends on the characters too, so rows that come, go or change repaint it. These
    // two signals share a signature and fit one loop; dataChanged has another.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model, signal, SamplePicture, qOverload<>(&QWidget::update));
    connect(&model, &QAbstractItemModel::dataChanged, SamplePicture, qOverload<>(&QWidget::update));
    connect(Characters, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // As in painting, a row the index lacks is passed over, and nothing is emitted for it.
        if (index.row() < m_model.Index().Count())
            emit CharacterChosen(m_model.Index().At(index.row()).recordLine);
    });
}

void FontOverview::ShowExport()
{
    ExportDialog dialog(m_model.Output(), m_model.Settings(), this);
    // A dialog is a window and does not take its parent's font by itself.
    dialog.setFont(font());
    dialog.exec();
}
