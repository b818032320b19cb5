#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// The lines of the output text, as the writer and the walk see them. A line
// is the text between two line breaks; a final empty line after the last
// break is not counted. Lines count from 0.
class OutputLines {
public:
    virtual ~OutputLines() = default;

    virtual int Count() const = 0;
    // The empty text for an index outside 0 … Count() - 1.
    virtual std::string Line(int index) const = 0;
    // Puts line and a line break at the end of the text, with a break before
    // it when the last line has none yet.
    virtual void Append(std::string_view line) = 0;
    // Appends the lines in order, as one change where the output can make
    // them one; the fallback appends one at a time.
    virtual void AppendLines(const std::vector<std::string>& lines);

    // The nearest line below before / above after that contains needle, or
    // -1. The walk asks through these rather than line by line so that an
    // output able to search its text in bulk stays fast on huge texts; the
    // fallbacks read one line at a time.
    virtual int FindBefore(std::string_view needle, int before) const;
    virtual int FindAfter(std::string_view needle, int after) const;

protected:
    OutputLines() = default;
    OutputLines(const OutputLines&) = default;
    OutputLines& operator=(const OutputLines&) = default;
};

} // namespace glyph
