#pragma once

#include "MemoryOutputLines.h"
#include "OutputLines.h"

#include <QMetaObject>

class QPlainTextEdit;

// The output box seen as the core's output lines: a line is a paragraph of
// its document, also where the box shows it wrapped.
//
// Reading a paragraph's text costs a few tree look-ups, far too slow to
// walk 100,000 of them per press of a button. The searches therefore run on
// a mirror of the text in memory, made again only after the user has edited
// the box; the block appends that make up most changes are mirrored as they
// happen.
class MemoOutputLines final : public glyph::OutputLines {
public:
    explicit MemoOutputLines(QPlainTextEdit& memo);
    ~MemoOutputLines() override;
    MemoOutputLines(const MemoOutputLines&) = delete;
    MemoOutputLines& operator=(const MemoOutputLines&) = delete;

    int Count() const override;
    std::string Line(int index) const override;
    void Append(std::string_view line) override;

    int FindBefore(std::string_view needle, int before) const override;
    int FindAfter(std::string_view needle, int after) const override;

private:
    const glyph::MemoryOutputLines& Mirror() const;

    QPlainTextEdit& m_memo;
    QMetaObject::Connection m_edits;
    mutable glyph::MemoryOutputLines m_mirror;
    mutable bool m_mirrorStale = true;
    bool m_appending = false;
};
