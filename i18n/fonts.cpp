#include "i18n/fonts.h"

using namespace Qt::StringLiterals;

namespace
{

constexpr int kBig5Charset = 136;
constexpr int kDefaultCharset = 1;

} // namespace

FontChoice baseFont(Language language)
{
    if (language == Language::Chinese)
        return {u"標楷體"_s, kBig5Charset};
    return {u"MS Sans Serif"_s, kDefaultCharset};
}

int noteCharset(Language language)
{
    return language == Language::Chinese ? kBig5Charset : kDefaultCharset;
}

QStringList fontSubstitutes(const QString &family)
{
    // The Kai-style stand-ins draw Latin letters a full half em wide, wider than the design
    // font does; a face with Times metrics, listed first, takes the Latin letters and the
    // Kai face the Chinese ones.
    if (family == u"標楷體"_s)
        return {u"Liberation Serif"_s, u"AR PL UKai TW"_s, u"AR PL UKai TW MBE"_s,
                u"AR PL UKai HK"_s,    u"AR PL UKai CN"_s, u"TW-Kai"_s};
    // Liberation Sans has the metrics of the face that the old bitmap sans font was drawn
    // after; DejaVu Sans is wider and only a last resort.
    if (family == u"MS Sans Serif"_s)
        return {u"Microsoft Sans Serif"_s, u"Liberation Sans"_s, u"Arial"_s, u"DejaVu Sans"_s};
    // Carlito has the metrics of Calibri.
    if (family == u"Calibri"_s)
        return {u"Carlito"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s};
    return {};
}

QStringList fontFamilies(const QString &family, FontSystem system)
{
    QStringList families = QStringList{family} + fontSubstitutes(family);
    if (system != FontSystem::Windows)
        return families;
    if (family == u"標楷體"_s)
        families.insert(1, u"DFKai-SB"_s);
    if (family == u"MS Sans Serif"_s)
        families.move(families.indexOf(u"Microsoft Sans Serif"_s), 0);
    return families;
}
