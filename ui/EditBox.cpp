#include "EditBox.h"

#include <QValidator>

#include <algorithm>

namespace {

class FirstLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        const QString kept = EditBox::Kept(input);
        if (kept != input) {
            input = kept;
            pos = std::min(pos, static_cast<int>(kept.size()));
        }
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
    // The output box shows the Unicode line and paragraph separators as
    // breaks too.
    const auto isBreak = [](QChar ch) {
        return ch == u'\r' || ch == u'\n' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator;
    };
    QString kept = text.left(std::find_if(text.begin(), text.end(), isBreak) - text.begin());
    // Qt's documents hold these two noncharacters as the edges of frames and
    // would split the output line at them.
    kept.remove(QChar(char16_t(0xFDD0)));
    kept.remove(QChar(char16_t(0xFDD1)));
    return kept;
}
