#pragma once

#include <QChar>
#include <QString>
#include <QValidator>

// What counts as a line break, for each place a text can go.
//
// The output box's document starts a new paragraph, and so a new output
// line, at CR, LF and the paragraph separator, and also at the two
// noncharacters it marks the edges of frames with. The line separator
// stays inside its paragraph but is shown as a break, so to the user it
// ends a line too.
namespace LineBreaks {

// Where the user sees a line end: CR, LF and the Unicode line and paragraph
// separators.
inline bool EndsLine(QChar ch)
{
    return ch == u'\r' || ch == u'\n' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator;
}

// The noncharacters U+FDD0 and U+FDD1, which a document takes for the
// edges of a frame.
inline bool IsFrameEdge(QChar ch)
{
    return ch == QChar(char16_t(0xFDD0)) || ch == QChar(char16_t(0xFDD1));
}

// Where the output box's document begins a new paragraph.
inline bool StartsParagraph(QChar ch)
{
    return (EndsLine(ch) && ch != QChar::LineSeparator) || IsFrameEdge(ch);
}

// The text up to its first line end, without frame edges: what a one-line
// field keeps of a text put into it.
QString FirstLine(const QString& text);

// Keeps a one-line field free of breaks. The field held no break before,
// so a break stands in what was just put in, which ends at the caret: that
// text is cut at its first break, and what stood after the caret stays.
// Frame edges are dropped wherever they stand.
class FirstLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace LineBreaks
