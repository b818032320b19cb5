/*
 * Keeps the text before the first line end, then drops frame edges.
 */
#include "LineBreaks.h"

#include <algorithm>

QString LineBreaks::FirstLine(const QString& text)
{
    QString kept = text.left(std::find_if(text.cbegin(), text.cend(), EndsLine) - text.cbegin());
    kept.removeIf(IsFrameEdge);
    return kept;
}
