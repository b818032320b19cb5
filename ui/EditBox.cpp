#include "EditBox.h"

#include "LineBreaks.h"

#include <QValidator>

#include <algorithm>

namespace {

class FirstLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    // The box held no break before, so a break stands in what was just put
    // in, which ends at the caret: that text is cut at its first break, and
    // what stood after the caret stays.
    State validate(QString& input, int& pos) const override
    {
        const auto firstBreak = std::find_if(input.cbegin(), input.cend(), LineBreaks::EndsLine) - input.cbegin();
        if (firstBreak < input.size()) {
            const qsizetype kept = std::max<qsizetype>(pos, firstBreak);
            input = input.left(firstBreak) + LineBreaks::FirstLine(input.mid(kept));
            pos = static_cast<int>(firstBreak);
        }
        const qsizetype before = input.size();
        const qsizetype edgesBeforeCaret = std::count_if(input.cbegin(), input.cbegin() + pos, LineBreaks::IsFrameEdge);
        input.removeIf(LineBreaks::IsFrameEdge);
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
