/*
 * Picks an 11-pixel form font, loading a missing family from Wine's font folder and falling back
 * to the system's general font.
 */
#include "FormFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

constexpr int PixelSize = 11;
const QString WineFonts = QStringLiteral("/usr/share/wine/fonts/");

// The family, loaded from fonts-wine when the font system lacks it; empty
// when neither has it.
QString Available(const QString& family, const char* wineFile)
{
    if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        QFontDatabase::addApplicationFont(WineFonts + QLatin1String(wineFile));
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive) ? family : QString();
}

} // namespace

QFont FormFont(qreal devicePixelRatio)
{
    // The statics search and load once per process, while the choice is made anew in each call:
    // ratio 1 takes the bitmap family, 1.5 takes Tahoma if found, else the bitmap one.
    static const QString bitmapFamily = Available(QStringLiteral("MS Sans Serif"), "ms_sans_serif.ttf");
    static const QString scalableFamily = Available(QStringLiteral("Tahoma"), "tahoma.ttf");
    const QString family = devicePixelRatio > 1 && !scalableFamily.isEmpty() ? scalableFamily : bitmapFamily;
    QFont font = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(family);
    font.setPixelSize(PixelSize);
    return font;
}
