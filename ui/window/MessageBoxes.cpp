/*
 * Builds modal boxes that borrow the parent's caption and font and block until they are answered;
 * Ask turns the clicked button back into its place in the list it was given.
 */
#include "window/MessageBoxes.h"

#include "controls/Utf8Text.h"

#include <QIcon>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

void ShowMessage(QWidget* parent, std::string_view text)
{
    QMessageBox box(QMessageBox::NoIcon, parent->windowTitle(), FromUtf8(text), QMessageBox::Ok, parent);
    // A window of its own takes neither the font nor the style's icons from
    // the window it belongs to.
    box.setFont(parent->font());
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}

int Ask(QWidget* parent, const QString& text, const std::vector<std::pair<QString, QMessageBox::ButtonRole>>& buttons,
    std::size_t defaultButton, std::size_t escapeButton)
{
    QMessageBox box(QMessageBox::Question, parent->windowTitle(), text, QMessageBox::NoButton, parent);
    box.setFont(parent->font());
    std::vector<QPushButton*> made;
    for (const auto& [label, role] : buttons) {
        made.push_back(box.addButton(label, role));
        made.back()->setIcon(QIcon());
    }
    // Both indices are used unchecked, so each must be below the number of buttons.
    box.setDefaultButton(made[defaultButton]);
    box.setEscapeButton(made[escapeButton]);
    box.exec();
    // The pointers stand in the order of buttons, so a click on the third gives 2.
    const auto clicked = std::find(made.begin(), made.end(), box.clickedButton());
    return clicked == made.end() ? -1 : static_cast<int>(clicked - made.begin());
}
