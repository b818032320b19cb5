#include "EditBox.h"

#include <QValidator>

namespace {

class FirstLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        const QString kept = EditBox::FirstLine(input);
        if (kept.size() != input.size()) {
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

QString EditBox::FirstLine(const QString& text)
{
    // The output box shows the Unicode line and paragraph separators as
    // breaks too.
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar ch = text[at];
        if (ch == u'\r' || ch == u'\n' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            return text.left(at);
    }
    return text;
}
