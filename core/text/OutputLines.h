#pragma once

#include "support/ObserverList.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// What changed in the lines: from first on, removed lines gave way to added
// ones; the lines before first and after them are as they were.
struct LinesChange {
    int first = 0;
    int removed = 0;
    int added = 0;
};

// What an edit makes of the lines: from first on, removed lines give way to
// lines.
struct BlockEdit {
    int first = 0;
    int removed = 0;
    std::vector<std::string> lines;
};

// Progress of long work: told how far it is, out of how much; false stops
// it, and the work then changes nothing.
using Progress = std::function<bool(int done, int total)>;

// The lines of the output text, as the writer and the walk see them. A line
// is the text between two line breaks; a final empty line after the last
// break is not counted. Lines count from 0.
class OutputLines {
public:
    virtual ~OutputLines() = default;

    virtual int Count() const = 0;
    // The empty text for an index outside 0 … Count() - 1.
    virtual std::string Line(int index) const = 0;
    // The same line as a view, good until the lines change or scratch is
    // used again: an output that keeps its text whole shows it where it
    // stands, and readers of every line (the font index) copy nothing; the
    // fallback copies the line into scratch.
    virtual std::string_view LineView(int index, std::string& scratch) const;
    // Every line, in order.
    std::vector<std::string> Lines() const;
    // Puts line and a line break at the end of the text, with a break before
    // it when the last line has none yet.
    virtual void Append(std::string_view line) = 0;
    // Appends the lines in order, as one change where the output can make
    // them one; the fallback appends one at a time.
    virtual void AppendLines(const std::vector<std::string>& lines);
    // Replaces removed lines from first on with lines, each followed by a
    // line break, as one change. Indexes outside the lines are pulled in.
    virtual void ReplaceLines(int first, int removed, const std::vector<std::string>& lines) = 0;
    // Makes edits, which are in order and do not overlap, as one change
    // where the output can make them one; the fallback makes one at a time.
    virtual void ReplaceEach(const std::vector<BlockEdit>& edits);

    // Told of every change of the lines, whoever made it; the lines already
    // read as changed. An output may tell of more lines than changed, never
    // fewer.
    [[nodiscard]] Subscription SubscribeChanges(std::function<void(const LinesChange&)> observer) const;

    // The nearest line below before / above after that contains needle, or
    // -1. The walk asks through these rather than line by line so that an
    // output able to search its text in bulk stays fast on huge texts; the
    // fallbacks read one line at a time.
    virtual int FindBefore(std::string_view needle, int before) const;
    virtual int FindAfter(std::string_view needle, int after) const;
    // Each line after after that contains needle, in order, with the line
    // above it (empty above the first line), until found answers false. The
    // views last until found returns. A font index goes through every record
    // of tens of thousands, and the search then goes on from where it
    // stands, where FindAfter would find its place again for each.
    using LineFound = std::function<bool(int line, std::string_view above)>;
    virtual void FindEach(std::string_view needle, int after, const LineFound& found) const;

protected:
    OutputLines() = default;
    OutputLines(const OutputLines&) = default;
    OutputLines& operator=(const OutputLines&) = default;

    void NotifyChanged(const LinesChange& change) const { m_changes.Notify(change); }

private:
    // Watching the lines does not change them.
    mutable ObserverList<const LinesChange&> m_changes;
};

} // namespace glyph
