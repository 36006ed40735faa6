/*
 * Builds the number texts for choice lists, either plain or as English ordinals. Both list
 * functions include last, and return an empty list when last is below first.
 */
#include "i18n/numeric_lists.h"

using namespace Qt::StringLiterals;

QStringList countingList(int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list << QString::number(n);
    return list;
}

QString englishOrdinal(int n)
{
    // 11 to 13 take "th." in every hundred: 112 leaves 12 and gives "112th.", while 22 goes by its
    // last digit.
    const int lastTwo = n % 100;
    const bool teen = lastTwo >= 11 && lastTwo <= 13;
    QString suffix = u"th."_s;
    if (!teen) {
        switch (n % 10) {
        case 1:
            suffix = u"st."_s;
            break;
        case 2:
            suffix = u"nd."_s;
            break;
        case 3:
            suffix = u"rd."_s;
            break;
        default:
            break;
        }
    }
    return QString::number(n) + suffix;
}

QStringList ordinalList(int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list << englishOrdinal(n);
    return list;
}
