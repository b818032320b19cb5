#pragma once

#include "block/FontIndex.h"
#include "block/OutputSettings.h"
#include "support/Subscription.h"
#include "text/OutputLines.h"

#include <QAbstractListModel>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The characters of the output, one row each in output order, kept current
// from every change of the output lines. The blocks are found with the
// settings of the last Rebuild, which the window calls when they change.
class FontModel : public QAbstractListModel {
    Q_OBJECT

public:
    FontModel(const glyph::OutputLines& output, const glyph::OutputSettings& settings, QObject* parent = nullptr);

    void Rebuild(const glyph::OutputSettings& settings);
    const glyph::FontIndex& Index() const { return m_index; }
    const glyph::OutputLines& Output() const { return m_output; }
    // The texts the blocks are found with.
    const glyph::OutputSettings& Settings() const { return m_settings; }
    // Why a character fails its checks, in Hungarian; empty when it passes.
    // A size other than most of the font has is told once every character
    // has been counted, which goes on between frames.
    QString Problems(int row) const;
    // The size most of the font has, when every character is counted.
    std::optional<glyph::GridWindow> CommonSize() const;

    // The character loaded into the grid, asked of the window whenever a
    // row is drawn or read out, since its line follows every edit.
    struct Loaded {
        int recordLine = -1;
        // The grid holds a change not yet written into it.
        bool unwritten = false;
    };
    void SetLoaded(std::function<Loaded()> loaded) { m_loaded = std::move(loaded); }
    // Whether row is the loaded character, and a change is not written.
    std::pair<bool, bool> LoadedMark(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void Follow(const glyph::LinesChange& change);
    void Tell(const glyph::FontIndex::Change& change);
    // Counts the sizes of a batch of characters not counted yet.
    void CountSizes();

    // A character's size as width × 16 + height, none for a block without
    // data lines, or not counted yet.
    static constexpr std::uint16_t NoSize = 0;
    static constexpr std::uint16_t Uncounted = UINT16_MAX;

    const glyph::OutputLines& m_output;
    glyph::OutputSettings m_settings;
    glyph::FontIndex m_index;
    // The rows the views know of, which catch up with the index's count
    // through the row signals.
    int m_rows = 0;
    std::function<Loaded()> m_loaded;
    // Reading every character whole to count its size would hold back the
    // first frame over a large font (windowbench's "open the overview"):
    // the count goes on a batch at a time, from the first not counted.
    std::vector<std::uint16_t> m_sizes;
    std::map<std::uint16_t, int> m_sizeCounts;
    std::uint16_t m_commonSize = NoSize;
    int m_countFrom = 0;
    QTimer m_counting;
    glyph::Subscription m_outputChanges;
};
