#pragma once

#include "OutputLines.h"

class QPlainTextEdit;
class QString;
class QTextBlock;

// The output box seen as the core's output lines: a line is a paragraph of
// its document, also where the box shows it wrapped. Lines are read one
// paragraph at a time, never by copying the whole text.
class MemoOutputLines final : public glyph::OutputLines {
public:
    explicit MemoOutputLines(QPlainTextEdit& memo);

    int Count() const override;
    std::string Line(int index) const override;
    void Append(std::string_view line) override;

    int FindBefore(std::string_view needle, int before) const override;
    int FindAfter(std::string_view needle, int after) const override;

private:
    QPlainTextEdit& m_memo;
};
