#include "app/composition/fonts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace fonts
{

static QFont withFamilies(const QStringList &families, int pixelSize, QFont::StyleHint hint)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    return font;
}

QFont pageFont(int pixelSize)
{
    return withFamilies(
        QStringList{u"標楷體"_s, u"AR PL UKai TW"_s, u"AR PL UKai TW MBE"_s, u"AR PL UKai CN"_s},
        pixelSize, QFont::Serif);
}

QFont sansFont(int pixelSize)
{
    return withFamilies(QStringList{u"MS Sans Serif"_s, u"DejaVu Sans"_s, u"Liberation Sans"_s},
                        pixelSize, QFont::SansSerif);
}

QFont calibriFont(int pixelSize)
{
    return withFamilies(QStringList{u"Calibri"_s, u"Carlito"_s, u"DejaVu Sans"_s}, pixelSize,
                        QFont::SansSerif);
}

} // namespace fonts
