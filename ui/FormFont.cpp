#include "FormFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

const QString Family = QStringLiteral("MS Sans Serif");
constexpr int PixelSize = 11;

bool HasFamily()
{
    return QFontDatabase::families().contains(Family, Qt::CaseInsensitive);
}

} // namespace

QFont FormFont()
{
    static const bool loaded = [] {
        if (HasFamily())
            return true;
        // The TrueType build: the .fon files beside it map no Unicode, so
        // Qt would draw every letter from a fallback font.
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"));
        return HasFamily();
    }();
    QFont font = loaded ? QFont(Family) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(PixelSize);
    return font;
}
