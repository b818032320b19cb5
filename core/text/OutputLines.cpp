/*
 * Gives the fallbacks of the line list, all of them working through the virtual Count, Line,
 * Append and ReplaceLines of the output. Searches read one line at a time, and FindEach is a chain
 * of FindAfter calls. Observers are kept in m_changes, which NotifyChanged tells of each change.
 */
#include "text/OutputLines.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace glyph {

std::string_view OutputLines::LineView(int index, std::string& scratch) const
{
    scratch = Line(index);
    return scratch;
}

Subscription OutputLines::SubscribeChanges(std::function<void(const LinesChange&)> observer) const
{
    return m_changes.Add(std::move(observer));
}

std::vector<std::string> OutputLines::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(Count()));
    for (int index = 0; index < Count(); ++index)
        lines.push_back(Line(index));
    return lines;
}

void OutputLines::AppendLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        Append(line);
}

void OutputLines::ReplaceEach(const std::vector<BlockEdit>& edits)
{
    // From the last, so that each edit's lines are where it says.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        ReplaceLines(edit->first, edit->removed, edit->lines);
}

int OutputLines::FindBefore(std::string_view needle, int before) const
{
    // An index left far past the end by deleted lines must not cost a
    // look at each missing line.
    if (before <= 0)
        return -1;
    for (int index = std::min(before, Count()) - 1; index >= 0; --index) {
        if (Line(index).find(needle) != std::string::npos)
            return index;
    }
    return -1;
}

int OutputLines::FindAfter(std::string_view needle, int after) const
{
    const int count = Count();
    // Leaving here also keeps after + 1 from overflowing for the largest int.
    if (after >= count - 1)
        return -1;
    for (int index = std::max(after + 1, 0); index < count; ++index) {
        if (Line(index).find(needle) != std::string::npos)
            return index;
    }
    return -1;
}

void OutputLines::FindEach(std::string_view needle, int after, const LineFound& found) const
{
    std::string scratch;
    // Each search goes on from the line just told, so a line with several matches is told once.
    for (int line = FindAfter(needle, after); line >= 0; line = FindAfter(needle, line)) {
        if (!found(line, line > 0 ? LineView(line - 1, scratch) : std::string_view()))
            return;
    }
}

} // namespace glyph
