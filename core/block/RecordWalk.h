#pragma once

#include "block/BlockCodec.h"
#include "block/OutputSettings.h"
#include "grid/DotGrid.h"
#include "text/OutputLines.h"

#include <string_view>

namespace glyph {

inline constexpr std::string_view ReachedStartMessage = "Elejére értél.";
inline constexpr std::string_view ReachedEndMessage = "Végére értél.";
inline constexpr std::string_view NoRecordMessage = "Ebben a sorban már nincs karakterrekord.";

// Either a record was loaded, or the message the window is to show.
struct WalkResult {
    bool loaded = false;
    std::string_view message;
};

// The walk over the record lines of the output, from the record line loaded
// last. Only a successful step moves it; the output may change between steps.
class RecordWalk {
public:
    int CurrentRecordLine() const { return m_currentRecordLine; }

    WalkResult LoadPreviousRecord(DotGrid& grid, const OutputSettings& settings, const OutputLines& output);
    WalkResult LoadNextRecord(DotGrid& grid, const OutputSettings& settings, const OutputLines& output);
    // Loads the record at line, which the walk then goes on from, as if a
    // step had reached it; a line without a record changes nothing.
    WalkResult LoadRecordAt(int line, DotGrid& grid, const OutputSettings& settings, const OutputLines& output);

private:
    WalkResult Load(int index, const std::string& marker, DotGrid& grid, const OutputLines& output);

    int m_currentRecordLine = 0;
};

} // namespace glyph
