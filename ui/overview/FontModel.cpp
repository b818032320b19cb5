/*
 * Presents a glyph::FontIndex to Qt views as a flat list. Edits of the output arrive through
 * Follow and new settings through Rebuild; both let the index work out the difference and hand it
 * to Tell, which turns it into model signals. While those are sent, m_rows trails the index's own
 * count, so row lookups check against the index.
 */
#include "overview/FontModel.h"

#include "block/ProblemText.h"
#include "controls/Utf8Text.h"

#include <QStringList>

#include <algorithm>

// m_outputChanges is declared last, so the members Follow uses are constructed before the
// subscription is made.
FontModel::FontModel(const glyph::OutputLines& output, const glyph::OutputSettings& settings, QObject* parent)
    : QAbstractListModel(parent)
    , m_output(output)
    , m_outputChanges(output.SubscribeChanges([this](const glyph::LinesChange& change) { Follow(change); }))
{
    Rebuild(settings);
}

void FontModel::Rebuild(const glyph::OutputSettings& settings)
{
    // Kept for Follow, so that later updates find blocks with the same settings as this rebuild.
    m_settings = settings;
    Tell(m_index.Rebuild(m_output, m_settings));
}

void FontModel::Follow(const glyph::LinesChange& change)
{
    Tell(m_index.Update(m_output, m_settings, change));
}

void FontModel::Tell(const glyph::FontIndex::Change& change)
{
    // The index has changed already; the views hear of it as a removal and
    // an insertion at the same place, or as a change of the rows where as
    // many came as went. A name that came or went changes the checks of
    // the other characters of that name.
    if (change.removed == change.added) {
        // With first 4 and 3 rows replaced, rows 4 to 6 are reported; with none, the range would
        // end before it starts.
        if (change.added > 0)
            emit dataChanged(index(change.first), index(change.first + change.added - 1));
    } else if (change.removed > 0) {
        beginRemoveRows({}, change.first, change.first + change.removed - 1);
        // The count changes between begin and end, as Qt requires. With 10 rows, 3 removed and 1
        // added at row 4, it goes 10, 7, 8, though the index already holds 8.
        m_rows -= change.removed;
        endRemoveRows();
    }
    if (change.added > 0 && change.added != change.removed) {
        beginInsertRows({}, change.first, change.first + change.added - 1);
        m_rows += change.added;
        endInsertRows();
    }
    if (change.names.empty())
        return;
    // By name alone: reading every character whole for it would undo the
    // index's reading only what is shown.
    for (int row = 0; row < m_index.Count(); ++row) {
        const auto name = m_index.Name(row);
        // The binary search needs change.names sorted ascending; a row without a name is passed
        // over.
        if (name && std::binary_search(change.names.begin(), change.names.end(), *name))
            emit dataChanged(index(row), index(row));
    }
}

int FontModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QString FontModel::Problems(int row) const
{
    if (row < 0 || row >= m_index.Count())
        return {};
    QStringList problems;
    for (const glyph::Problem& mark : m_index.Marks(row))
        problems << FromUtf8(glyph::MarkText(mark));
    return problems.join(u'\n');
}

std::pair<bool, bool> FontModel::LoadedMark(int row) const
{
    // Calling an empty std::function would throw, so until SetLoaded is given one, no row counts
    // as loaded.
    if (!m_loaded || row < 0 || row >= m_index.Count())
        return {false, false};
    const Loaded loaded = m_loaded();
    const bool isLoaded = m_index.At(row).recordLine == loaded.recordLine;
    return {isLoaded, isLoaded && loaded.unwritten};
}

QVariant FontModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    // A view may still ask for a row the index has already dropped, until Tell has announced the
    // removal.
    if (!index.isValid() || row >= m_index.Count())
        return {};
    const glyph::FontCharacter& character = m_index.At(row);
    const QString name = character.hasHeader ? FromUtf8(character.name) : QStringLiteral("?");
    switch (role) {
    case Qt::DisplayRole:
        return name;
    case Qt::ToolTipRole: {
        // Lines count from 0 inside and from 1 for the user: recordLine 0 reads "1. sor".
        const QString where = QStringLiteral("%1. sor").arg(character.recordLine + 1);
        const QString problems = Problems(row);
        return problems.isEmpty() ? where : where + u'\n' + problems;
    }
    case Qt::AccessibleTextRole:
    case Qt::AccessibleDescriptionRole: {
        QStringList told;
        const auto [loaded, unwritten] = LoadedMark(row);
        if (loaded)
            told << (unwritten ? QStringLiteral("betöltve, a rácson nem beírt változással")
                               : QStringLiteral("betöltve a rácsba"));
        const QString problems = Problems(row);
        if (!problems.isEmpty())
            told << problems;
        return told.isEmpty() ? name : name + QStringLiteral(": ") + told.join(u' ');
    }
    default:
        return {};
    }
}
