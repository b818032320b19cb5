#pragma once

#include <QMessageBox>
#include <QString>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

class QWidget;

// The window's message boxes: in its font and under its caption, without
// the style's icons.

void ShowMessage(QWidget* parent, std::string_view text);

// Asks text with buttons of their roles; the button at defaultButton is
// what Enter chooses, the one at escapeButton what Escape does. Gives back
// the index of the button clicked, or -1 when the box was closed.
int Ask(QWidget* parent, const QString& text, const std::vector<std::pair<QString, QMessageBox::ButtonRole>>& buttons,
    std::size_t defaultButton, std::size_t escapeButton);
