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
    // A Kai-style face reads like the design's Chinese font; the small sans faces are
    // the usual stand-ins for the old bitmap sans font.
    if (family == u"標楷體"_s)
        return {u"AR PL UKai TW"_s, u"AR PL UKai TW MBE"_s, u"AR PL UKai HK"_s, u"AR PL UKai CN"_s,
                u"TW-Kai"_s};
    if (family == u"MS Sans Serif"_s)
        return {u"Microsoft Sans Serif"_s, u"DejaVu Sans"_s, u"Liberation Sans"_s, u"Noto Sans"_s};
    return {};
}
