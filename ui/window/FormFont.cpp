#include "window/FormFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

constexpr int PixelSize = 11;
const QString WineFonts = QStringLiteral("/usr/share/wine/fonts/");

// The family, loaded from fonts-wine, or else as the font system knows it;
// empty when neither has it. Asking the font system for all its families
// would cost more than all the rest of the start-up (startbench).
QString Available(const QString& family, const char* wineFile)
{
    const int loaded = QFontDatabase::addApplicationFont(WineFonts + QLatin1String(wineFile));
    if (loaded >= 0 && QFontDatabase::applicationFontFamilies(loaded).contains(family, Qt::CaseInsensitive))
        return family;
    return QFontInfo(QFont(family)).family().compare(family, Qt::CaseInsensitive) == 0 ? family : QString();
}

} // namespace

QFont FormFont(qreal devicePixelRatio)
{
    QString family;
    if (devicePixelRatio > 1) {
        static const QString scalable = Available(QStringLiteral("Tahoma"), "tahoma.ttf");
        family = scalable;
    }
    if (family.isEmpty()) {
        static const QString bitmap = Available(QStringLiteral("MS Sans Serif"), "ms_sans_serif.ttf");
        family = bitmap;
    }
    QFont font = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(family);
    font.setPixelSize(PixelSize);
    return font;
}
