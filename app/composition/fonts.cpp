/*
 * Builds the design fonts through designFont, which sets the families, the style hint, the size in
 * pixels and the hinting.
 */
#include "app/composition/fonts.h"

#include "i18n/fonts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace fonts
{

static QFont designFont(const QString &family, int pixelSize, QFont::StyleHint hint)
{
    QFont font;
    font.setFamilies(fontFamilies(family));
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    keepDesignWidths(font);
    return font;
}

void keepDesignWidths([[maybe_unused]] QFont &font)
{
#ifdef Q_OS_WIN
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
}

QFont pageFont(int pixelSize)
{
    return designFont(u"標楷體"_s, pixelSize, QFont::Serif);
}

QFont sansFont(int pixelSize)
{
    // A request for 9 px gives 11, while one for 13 stays at 13.
    return designFont(u"MS Sans Serif"_s, qMax(pixelSize, kSmallestSansPixels), QFont::SansSerif);
}

QFont calibriFont(int pixelSize)
{
    return designFont(u"Calibri"_s, pixelSize, QFont::SansSerif);
}

} // namespace fonts
