/*
 * Cuts a text at its first line end and strips frame edges; the validator does so in place and
 * moves the caret to match.
 */
#include "window/LineBreaks.h"

#include <algorithm>

QString LineBreaks::FirstLine(const QString& text)
{
    QString kept = text.left(std::find_if(text.cbegin(), text.cend(), EndsLine) - text.cbegin());
    kept.removeIf(IsFrameEdge);
    return kept;
}

QValidator::State LineBreaks::FirstLineValidator::validate(QString& input, int& pos) const
{
    const auto firstBreak = std::find_if(input.cbegin(), input.cend(), EndsLine) - input.cbegin();
    if (firstBreak < input.size()) {
        // For "ab\ncdef" with the caret at 5, "ab" and "ef" stay and the caret goes to 2.
        const qsizetype kept = std::max<qsizetype>(pos, firstBreak);
        input = input.left(firstBreak) + FirstLine(input.mid(kept));
        pos = static_cast<int>(firstBreak);
    }
    const qsizetype before = input.size();
    const qsizetype edgesBeforeCaret = std::count_if(input.cbegin(), input.cbegin() + pos, IsFrameEdge);
    input.removeIf(IsFrameEdge);
    if (input.size() != before)
        pos -= static_cast<int>(edgesBeforeCaret);
    return Acceptable;
}
