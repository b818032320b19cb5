#pragma once

#include "text/OutputLines.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// Output lines over a text held in memory. Reads CR LF, a lone LF and a lone
// CR each as one line break and writes CR LF. The lines are indexed once, and
// an append indexes only what it adds, so no append copies the whole text.
class MemoryOutputLines final : public OutputLines {
public:
    MemoryOutputLines() = default;
    explicit MemoryOutputLines(std::string text);

    void SetText(std::string text);
    const std::string& Text() const { return m_text; }

    int Count() const override;
    std::string Line(int index) const override;
    std::string_view LineView(int index) const;
    std::string_view LineView(int index, std::string& scratch) const override;
    void Append(std::string_view line) override;
    void ReplaceLines(int first, int removed, const std::vector<std::string>& lines) override;

    int FindBefore(std::string_view needle, int before) const override;
    int FindAfter(std::string_view needle, int after) const override;
    void FindEach(std::string_view needle, int after, const LineFound& found) const override;

private:
    void IndexFrom(std::size_t offset);
    // The line above line, for a line that is there.
    std::string_view Above(int line) const;
    // The line that holds offset, which lies in line from or after it.
    int LineAt(std::size_t offset, int from) const;

    std::string m_text;
    // Where each line begins and ends, apart: a sweep over the records of
    // a font looks through the beginnings of every line, and lines as long
    // as a record moved as many bytes of their ends as of the text searched.
    std::vector<std::size_t> m_begins;
    std::vector<std::size_t> m_ends;
};

} // namespace glyph
