#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace glyph {

// Text written from its start to its end and never read back while it is
// written, as an export is: kept whole, or handed on in pieces as it is
// made, so that a large export need never be held at once
// (convertbench's rows).
class TextSink {
public:
    using Drain = std::function<void(std::string_view)>;

    // Kept whole, for Take.
    TextSink() = default;
    // Handed to drain whenever a piece of about pieceSize is ready, and
    // the rest on Flush.
    explicit TextSink(Drain drain, std::size_t pieceSize = DefaultPiece);

    TextSink& operator+=(std::string_view text)
    {
        // A large text goes on as it is, not copied first: the formats that
        // make their characters' texts on many threads hand them on so
        // (convertbench's rows).
        if (m_drain && text.size() >= std::min(m_pieceSize, LargeText)) {
            Flush();
            m_drain(text);
            return *this;
        }
        m_text += text;
        Drained();
        return *this;
    }
    TextSink& operator+=(char ch)
    {
        m_text += ch;
        Drained();
        return *this;
    }

    // Hands on what is held; nothing for a sink kept whole.
    void Flush();
    // All that was written to a sink kept whole.
    std::string Take() { return std::move(m_text); }

private:
    static constexpr std::size_t DefaultPiece = std::size_t{1} << 20;
    static constexpr std::size_t LargeText = std::size_t{32} << 10;

    void Drained()
    {
        if (m_drain && m_text.size() >= m_pieceSize)
            Flush();
    }

    std::string m_text;
    Drain m_drain;
    std::size_t m_pieceSize = 0;
};

} // namespace glyph
