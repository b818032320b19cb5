#pragma once

#include "ReferenceLines.h"

#include "text/OutputLines.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

// An output that keeps its text and splits it afresh after every change,
// and searches through the base class's line-by-line fallbacks: slow and
// plain, the yardstick the indexed MemoryOutputLines is held to.
class PlainLines final : public glyph::OutputLines {
public:
    explicit PlainLines(std::string text) { SetText(std::move(text)); }

    void SetText(std::string text)
    {
        m_text = std::move(text);
        m_split = false;
    }

    const std::string& Text() const { return m_text; }

    const std::vector<std::string>& Lines() const
    {
        // Split when next read rather than on every change, as a block is
        // a dozen appends in a row.
        if (!m_split) {
            m_lines = SplitLines(m_text);
            m_split = true;
        }
        return m_lines;
    }

    int Count() const override { return static_cast<int>(Lines().size()); }

    std::string Line(int index) const override
    {
        if (index < 0 || index >= Count())
            return {};
        return Lines()[static_cast<std::size_t>(index)];
    }

    void Append(std::string_view line) override
    {
        if (!m_text.empty() && m_text.back() != '\r' && m_text.back() != '\n')
            m_text += "\r\n";
        m_text += line;
        m_text += "\r\n";
        m_split = false;
    }

    void ReplaceLines(int first, int removed, const std::vector<std::string>& lines) override
    {
        std::vector<std::string> all = Lines();
        const auto count = static_cast<int>(all.size());
        first = std::clamp(first, 0, count);
        removed = std::clamp(removed, 0, count - first);
        all.erase(all.begin() + first, all.begin() + first + removed);
        all.insert(all.begin() + first, lines.begin(), lines.end());
        m_text.clear();
        for (const std::string& line : all)
            m_text += line + "\r\n";
        m_split = false;
    }

private:
    std::string m_text;
    mutable std::vector<std::string> m_lines;
    mutable bool m_split = false;
};

} // namespace fuzz
