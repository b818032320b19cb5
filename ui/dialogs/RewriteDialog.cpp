/*
 * Builds the form for rewriting all blocks and turns its fields into two values. Settings() is a
 * copy of the present settings with three texts replaced, and Reshape() is a shift with an
 * optional new size. The dialog rewrites nothing itself: its buttons only accept or reject, and
 * both values are worked out from the fields at the moment they are asked for.
 */
#include "dialogs/RewriteDialog.h"

#include "controls/EditBox.h"
#include "controls/Utf8Text.h"
#include "dialogs/DialogFit.h"
#include "dialogs/FormRows.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

RewriteDialog::RewriteDialog(const glyph::OutputSettings& current, glyph::GridWindow window, QWidget* parent)
    : QDialog(parent)
    , CommentSign(new EditBox(FromUtf8(current.commentSign), this))
    , DataLineStart(new EditBox(FromUtf8(current.dataLineStart), this))
    , DataLineEnd(new EditBox(FromUtf8(current.dataLineEnd), this))
    , NewSize(new QCheckBox(QStringLiteral("Új mé&ret:"), this))
    , NewWidth(new QSpinBox(this))
    , NewHeight(new QSpinBox(this))
    , Right(new QSpinBox(this))
    , Down(new QSpinBox(this))
    , m_current(current)
{
    setWindowTitle(QStringLiteral("Minden blokk átírása"));
    auto* explanation = new QLabel(QStringLiteral("A kód minden blokkját újraírja a rekordjából ezekkel a "
                                                  "szövegekkel; a nevük marad. Utána ezek lesznek a beállítások. "
                                                  "A pontjai el is tolhatók, és a blokkok új méretet is kaphatnak; "
                                                  "enélkül mindegyik megtartja a sajátját."),
        this);
    explanation->setWordWrap(true);
    auto* form = new QFormLayout;
    const std::pair<EditBox*, QString> fields[] = {
        {CommentSign, QStringLiteral("&Megjegyzés jel:")},
        {DataLineStart, QStringLiteral("Adatsor &kezdete:")},
        {DataLineEnd, QStringLiteral("Adatsor &vége:")},
    };
    for (const auto& [field, label] : fields)
        AddNamedRow(*form, label, field);
    // Every block keeps its own size unless a new one is asked for: the
    // fields start at the main window's size, the one most likely wanted.
    for (auto [side, value] : {std::pair{NewWidth, window.Columns()}, std::pair{NewHeight, window.Rows()}}) {
        side->setRange(glyph::GridWindow::MinimumSide, glyph::GridWindow::MaximumSide);
        // A window side below the minimum is raised to it. The range has to be set first, since a
        // spin box cuts each value to the range it has at the time.
        side->setValue(std::max(value, glyph::GridWindow::MinimumSide));
        // Matches the unchecked box: toggled comes only with a change, so the starting state is
        // set by hand.
        side->setEnabled(false);
        connect(NewSize, &QCheckBox::toggled, side, &QWidget::setEnabled);
    }
    // The two boxes share the check box as their label, so each gets a name of its own for screen
    // readers.
    NewWidth->setAccessibleName(QStringLiteral("Új szélesség"));
    NewHeight->setAccessibleName(QStringLiteral("Új magasság"));
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(NewWidth);
    sizeRow->addWidget(new QLabel(QStringLiteral("×"), this));
    sizeRow->addWidget(NewHeight);
    sizeRow->addStretch();
    form->addRow(NewSize, sizeRow);
    // The farthest shift is one short of the grid's side: with a side of 12 the offsets would run
    // from -11 to 11.
    for (QSpinBox* offset : {Right, Down})
        offset->setRange(-(glyph::GridSide - 1), glyph::GridSide - 1);
    Right->setAccessibleName(QStringLiteral("Eltolás jobbra"));
    Down->setAccessibleName(QStringLiteral("Eltolás lefelé"));
    Right->setToolTip(QStringLiteral("Negatív szám balra tol."));
    Down->setToolTip(QStringLiteral("Negatív szám felfelé tol."));
    auto* offsetRow = new QHBoxLayout;
    for (const auto& [offset, label] :
        {std::pair{Right, QStringLiteral("&jobbra:")}, std::pair{Down, QStringLiteral("l&efelé:")}}) {
        auto* offsetLabel = new QLabel(label, this);
        // The form links labels only to its own rows; inside this nested row the buddy is what
        // lets the label's shortcut reach its box.
        offsetLabel->setBuddy(offset);
        offsetRow->addWidget(offsetLabel);
        offsetRow->addWidget(offset);
    }
    offsetRow->addStretch();
    form->addRow(new QLabel(QStringLiteral("Eltolás (pont):"), this), offsetRow);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Átírás"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Mégse"), QDialogButtonBox::RejectRole);
    for (QAbstractButton* button : buttons->buttons())
        button->setIcon({});
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(form);
    layout->addWidget(buttons);
    DialogFit::Apply(*this, 480);
}

glyph::OutputSettings RewriteDialog::Settings() const
{
    // Starting from the copy keeps every setting the form does not offer.
    glyph::OutputSettings settings = m_current;
    settings.commentSign = CommentSign->text().toStdString();
    settings.dataLineStart = DataLineStart->text().toStdString();
    settings.dataLineEnd = DataLineEnd->text().toStdString();
    return settings;
}

glyph::Reshape RewriteDialog::Reshape() const
{
    // Right and down are positive: -2 in Right and 1 in Down move the dots two columns left and
    // one row down. Without the check mark size stays empty, whatever the disabled boxes show.
    glyph::Reshape reshape{.columns = Right->value(), .rows = Down->value(), .size = std::nullopt};
    if (NewSize->isChecked())
        reshape.size = glyph::GridWindow{NewWidth->value(), NewHeight->value()};
    return reshape;
}
