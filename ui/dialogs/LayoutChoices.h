#pragma once

#include "formats/ExportLayout.h"

#include <QComboBox>
#include <QSignalBlocker>

// The three fields of a table's layout, as the export and the table import
// both offer them: the order, the bit order and the rows wider than 8 bits.
namespace LayoutChoices {

// The order and the bit order alone, where every row is a byte.
inline void FillOrder(QComboBox& order, QComboBox& bitOrder)
{
    order.addItem(QStringLiteral("Soronként"), 0);
    order.addItem(QStringLiteral("Oszloponként, 8 soros lapokban (SSD1306, KS0108, PCD8544)"), 1);
    bitOrder.addItem(QStringLiteral("Az első pont a legmagasabb helyi értékű bit"), 0);
    bitOrder.addItem(QStringLiteral("Az első pont a 0. bit"), 1);
}

inline void ShowOrder(QComboBox& order, QComboBox& bitOrder, const glyph::ExportLayout& layout)
{
    const QSignalBlocker quietOrder(&order);
    const QSignalBlocker quietBits(&bitOrder);
    order.setCurrentIndex(layout.order == glyph::ExportLayout::Order::ColumnPages ? 1 : 0);
    bitOrder.setCurrentIndex(layout.lsbFirst ? 1 : 0);
}

inline void Fill(QComboBox& order, QComboBox& bitOrder, QComboBox& wideRows)
{
    using Wide = glyph::ExportLayout::WideRows;
    FillOrder(order, bitOrder);
    wideRows.addItem(QStringLiteral("Két bájt, a felső elöl"), static_cast<int>(Wide::HighByteFirst));
    wideRows.addItem(QStringLiteral("Két bájt, az alsó elöl"), static_cast<int>(Wide::LowByteFirst));
    wideRows.addItem(QStringLiteral("Egy 16 bites szó"), static_cast<int>(Wide::Word));
}

inline glyph::ExportLayout Chosen(
    const QComboBox& order, const QComboBox& bitOrder, const QComboBox& wideRows, int radix)
{
    return {.order
        = order.currentData().toInt() == 1 ? glyph::ExportLayout::Order::ColumnPages : glyph::ExportLayout::Order::Rows,
        .lsbFirst = bitOrder.currentData().toInt() == 1,
        .wideRows = static_cast<glyph::ExportLayout::WideRows>(wideRows.currentData().toInt()),
        .radix = radix};
}

// Shows layout in the fields without telling anyone, so that the caller
// refreshes once.
inline void Show(QComboBox& order, QComboBox& bitOrder, QComboBox& wideRows, const glyph::ExportLayout& layout)
{
    ShowOrder(order, bitOrder, layout);
    const QSignalBlocker quietWide(&wideRows);
    wideRows.setCurrentIndex(wideRows.findData(static_cast<int>(layout.wideRows)));
}

} // namespace LayoutChoices
