#include "EditBox.h"

#include <QValidator>

#include <algorithm>

namespace {

bool IsBreak(QChar ch)
{
    // The output box shows the Unicode line and paragraph separators as
    // breaks too.
    return ch == u'\r' || ch == u'\n' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator;
}

// Qt's documents hold these two noncharacters as the edges of frames and
// would split the output line at them.
bool IsFrameEdge(QChar ch)
{
    return ch == QChar(char16_t(0xFDD0)) || ch == QChar(char16_t(0xFDD1));
}

class FirstLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    // The box held no break before, so a break stands in what was just put
    // in, which ends at the caret: that text is cut at its first break, and
    // what stood after the caret stays.
    State validate(QString& input, int& pos) const override
    {
        const auto firstBreak = std::find_if(input.cbegin(), input.cend(), IsBreak) - input.cbegin();
        if (firstBreak < input.size()) {
            const qsizetype kept = std::max<qsizetype>(pos, firstBreak);
            input = input.left(firstBreak) + EditBox::Kept(input.mid(kept));
            pos = static_cast<int>(firstBreak);
        }
        const qsizetype before = input.size();
        const qsizetype edgesBeforeCaret = std::count_if(input.cbegin(), input.cbegin() + pos, IsFrameEdge);
        input.removeIf(IsFrameEdge);
        if (input.size() != before)
            pos -= static_cast<int>(edgesBeforeCaret);
        return Acceptable;
    }
};

} // namespace

EditBox::EditBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    setValidator(new FirstLineValidator(this));
}

QString EditBox::Kept(const QString& text)
{
    QString kept = text.left(std::find_if(text.cbegin(), text.cend(), IsBreak) - text.cbegin());
    kept.removeIf(IsFrameEdge);
    return kept;
}
