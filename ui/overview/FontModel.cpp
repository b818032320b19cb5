/*
 * Presents the characters found in the output lines as a flat list for Qt views, and marks those
 * whose size is not the font's most common one. A change of the lines goes through Follow, a
 * change of settings through Rebuild, and both hand the index's answer to Tell. Tell corrects the
 * size records and the row count, signals the views and starts the timer. CountSizes then works
 * through the uncounted rows in batches, and until it has reached the end CommonSize gives
 * nothing, so Problems leaves the size check out.
 */
#include "overview/FontModel.h"

#include "block/ProblemText.h"
#include "controls/Utf8Text.h"

#include <QStringList>

#include <algorithm>

FontModel::FontModel(const glyph::OutputLines& output, const glyph::OutputSettings& settings, QObject* parent)
    : QAbstractListModel(parent)
    , m_output(output)
    , m_outputChanges(output.SubscribeChanges([this](const glyph::LinesChange& change) { Follow(change); }))
{
    // An interval of 0 fires whenever the event loop has dealt with its waiting events, so batches
    // give way to input and painting.
    m_counting.setInterval(0);
    connect(&m_counting, &QTimer::timeout, this, &FontModel::CountSizes);
    Rebuild(settings);
}

// The sizes are emptied first, so Tell finds none to count off. m_rows is left alone, because Tell
// moves it by the change the index returns, and the views must be told that the old rows go.
void FontModel::Rebuild(const glyph::OutputSettings& settings)
{
    m_settings = settings;
    m_sizes.clear();
    m_sizeCounts.clear();
    m_countFrom = 0;
    Tell(m_index.Rebuild(m_output, m_settings));
}

void FontModel::Follow(const glyph::LinesChange& change)
{
    Tell(m_index.Update(m_output, m_settings, change));
}

void FontModel::Tell(const glyph::FontIndex::Change& change)
{
    // The sizes of the characters that went are counted off; those that
    // came are counted with the next batch.
    const auto first = m_sizes.begin() + std::min(change.first, static_cast<int>(m_sizes.size()));
    const auto last = first + std::min<std::ptrdiff_t>(change.removed, m_sizes.end() - first);
    for (auto size = first; size != last; ++size) {
        // A size nobody has any more leaves the map, so the search for the commonest size meets
        // only sizes in use.
        if (*size != Uncounted && *size != NoSize && --m_sizeCounts[*size] == 0)
            m_sizeCounts.erase(*size);
    }
    m_sizes.insert(m_sizes.erase(first, last), static_cast<std::size_t>(change.added), Uncounted);
    // Counting steps back to the change, but sizes already known are skipped. With 5000 rows
    // counted and row 100 replaced, batches start at 100, 2100 and 4100, and only row 100 is read
    // again.
    m_countFrom = std::min(m_countFrom, change.first);
    if (m_countFrom < static_cast<int>(m_sizes.size()))
        m_counting.start();
    // The index has changed already; the views hear of it as a removal and
    // an insertion at the same place, or as a change of the rows where as
    // many came as went. A name that came or went changes the checks of
    // the other characters of that name.
    if (change.removed == change.added) {
        if (change.added > 0)
            emit dataChanged(index(change.first), index(change.first + change.added - 1));
    } else if (change.removed > 0) {
        // Qt takes the last row inclusively, and m_rows must change between the begin and end
        // calls, since rowCount answers from it.
        beginRemoveRows({}, change.first, change.first + change.removed - 1);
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
        // The binary search relies on change.names being sorted; rows without a name are passed
        // over.
        if (name && std::binary_search(change.names.begin(), change.names.end(), *name))
            emit dataChanged(index(row), index(row));
    }
}

void FontModel::CountSizes()
{
    // A batch is about as long as placing the list's items between frames.
    constexpr int Batch = 2000;
    const int count = static_cast<int>(m_sizes.size());
    const int end = std::min(count, m_countFrom + Batch);
    for (int row = m_countFrom; row < end; ++row) {
        std::uint16_t& size = m_sizes[static_cast<std::size_t>(row)];
        if (size != Uncounted)
            continue;
        const glyph::FontCharacter& character = m_index.At(row);
        // The height must stay below 16 to be read back: 5 × 7 gives 87, and 87 / 16 is 5, 87 % 16
        // is 7.
        size = character.height == 0 ? NoSize : static_cast<std::uint16_t>(character.width * 16 + character.height);
        if (size != NoSize)
            ++m_sizeCounts[size];
    }
    const int from = m_countFrom;
    m_countFrom = end;
    if (end < count)
        return;
    m_counting.stop();
    // On a tie the first entry wins, which is the smallest key: with three characters each of 5 ×
    // 7 (87) and 5 × 8 (88), 5 × 7 is the common size.
    const auto most = std::max_element(
        m_sizeCounts.begin(), m_sizeCounts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const std::uint16_t common = most == m_sizeCounts.end() ? NoSize : most->first;
    // Another common size changes every character's mark; otherwise only
    // those just counted may have one.
    const int changedFrom = common != m_commonSize ? 0 : from;
    m_commonSize = common;
    if (changedFrom < count && count > 0)
        emit dataChanged(index(changedFrom), index(count - 1));
}

std::optional<glyph::GridWindow> FontModel::CommonSize() const
{
    if (m_countFrom < static_cast<int>(m_sizes.size()) || m_commonSize == NoSize)
        return std::nullopt;
    return glyph::GridWindow(m_commonSize / 16, m_commonSize % 16);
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
    const std::uint16_t size = m_sizes[static_cast<std::size_t>(row)];
    if (const auto common = CommonSize(); common && size != Uncounted && size != NoSize && size != m_commonSize)
        problems << FromUtf8(glyph::MarkText(glyph::problem::SizeDiffers{
            static_cast<std::size_t>(row), glyph::GridWindow(size / 16, size % 16), *common}));
    return problems.join(u'\n');
}

std::pair<bool, bool> FontModel::LoadedMark(int row) const
{
    if (!m_loaded || row < 0 || row >= m_index.Count())
        return {false, false};
    const Loaded loaded = m_loaded();
    // Compared by record line, not by row, so inserting or removing characters before it does not
    // move the mark to another one.
    const bool isLoaded = m_index.At(row).recordLine == loaded.recordLine;
    return {isLoaded, isLoaded && loaded.unwritten};
}

QVariant FontModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    // The index changes before the views are told, so a view may still ask for a row that is
    // already gone.
    if (!index.isValid() || row >= m_index.Count())
        return {};
    const glyph::FontCharacter& character = m_index.At(row);
    const QString name = character.hasHeader ? FromUtf8(character.name) : QStringLiteral("?");
    switch (role) {
    case Qt::DisplayRole:
        return name;
    case Qt::ToolTipRole: {
        // Record lines count from 0, the reader's from 1.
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
