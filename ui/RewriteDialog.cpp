/*
 * Asks for three texts in edit boxes filled from the given settings, and hands back a copy of
 * those settings with the texts replaced. The dialog applies nothing itself: Settings reads the
 * boxes at the moment it is called, whether or not the dialog was accepted.
 */
#include "RewriteDialog.h"

#include "EditBox.h"
#include "Utf8Text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RewriteDialog::RewriteDialog(const glyph::OutputSettings& current, QWidget* parent)
    : QDialog(parent)
    , CommentSign(new EditBox(FromUtf8(current.commentSign), this))
    , DataLineStart(new EditBox(FromUtf8(current.dataLineStart), this))
    , DataLineEnd(new EditBox(FromUtf8(current.dataLineEnd), this))
    , m_current(current)
{
    setWindowTitle(QStringLiteral("Minden blokk átírása"));
    auto* explanation = new QLabel(QStringLiteral("A kimenet minden blokkját újraírja a rekordjából ezekkel a "
                                                  "szövegekkel; a nevük és a méretük marad. Utána ezek lesznek a "
                                                  "beállítások."),
        this);
    explanation->setWordWrap(true);
    auto* form = new QFormLayout;
    const std::pair<EditBox*, QString> fields[] = {
        {CommentSign, QStringLiteral("&Megjegyzés jel:")},
        {DataLineStart, QStringLiteral("Adatsor &kezdete:")},
        {DataLineEnd, QStringLiteral("Adatsor &vége:")},
    };
    for (const auto& [field, label] : fields) {
        // addRow makes the field its label's buddy, so the letter marked with & moves the focus
        // there.
        form->addRow(label, field);
        // The accessible name goes without the shortcut mark and the colon: "&Megjegyzés jel:"
        // becomes "Megjegyzés jel". chopped(1) cuts whatever comes last, so a label here has to
        // end in its colon.
        field->setAccessibleName(QString(label).remove(u'&').chopped(1));
    }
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
}

glyph::OutputSettings RewriteDialog::Settings() const
{
    // Starting from the stored copy keeps the settings that have no box here.
    glyph::OutputSettings settings = m_current;
    settings.commentSign = CommentSign->text().toStdString();
    settings.dataLineStart = DataLineStart->text().toStdString();
    settings.dataLineEnd = DataLineEnd->text().toStdString();
    return settings;
}
