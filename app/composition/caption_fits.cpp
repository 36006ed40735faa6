#include "app/composition/caption_fits.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace
{

// Condenses a red one-line note that is a little too wide in English.
constexpr int kCondensed = 90;

std::vector<CaptionFit> buildFits()
{
    std::vector<CaptionFit> fits{
        {u"gbVer"_s, QRect(310, 10, 300, 94), QFont::Unstretched,
         u"labVer takes two lines of 14 px in English, 4 px more than its 24"_s},
        {u"gbSyn"_s, QRect(310, 104, 300, 76), QFont::Unstretched,
         u"moves 4 px down under the taller gbVer; its buttons end at 73"_s},
        {u"labFac"_s, QRect(10, 42, 286, 15), QFont::Unstretched,
         u"the English text is 283 px on one line; nothing is to its right"_s},
        {u"gbSave"_s, QRect(310, 180, 300, 177), QFont::Unstretched,
         u"labFlp takes two full lines (33 px in Chinese, not 26), which moves labSave 7 px "
         u"down"_s},
        {u"labSave"_s, QRect(10, 159, 288, 15), kCondensed,
         u"below the two lines of labFlp; the English note is 319 px at 12 px and the group "
         u"has no room for a second line"_s},
        {u"gbBackUp"_s, QRect(310, 357, 300, 130), QFont::Unstretched,
         u"moves 7 px down under the taller gbSave"_s},
        {u"labBackUp"_s, QRect(10, 108, 288, 15), kCondensed,
         u"the English note is 319 px at 12 px and the group has no room for a second line"_s},
        {u"gbSelfTest"_s, QRect(310, 487, 300, 49), QFont::Unstretched,
         u"the self-test groups move 7 px down under gbBackUp and end at the page's bottom"_s},
        {u"gbO1SelfTest"_s, QRect(310, 487, 300, 49), QFont::Unstretched,
         u"the self-test groups move 7 px down under gbBackUp and end at the page's bottom"_s},
        {u"edtEtFreq"_s, QRect(108, 13, 60, 19), QFont::Unstretched,
         u"right of labEtFreq, 97 px in English"_s},
        {u"labEtFreqE"_s, QRect(174, 16, 110, 14), QFont::Unstretched,
         u"right of the moved edtEtFreq"_s},
        {u"edtEtCount"_s, QRect(108, 33, 60, 19), QFont::Unstretched,
         u"right of labEtCount, 87 px in English"_s},
        {u"labEtCountE"_s, QRect(174, 36, 110, 14), QFont::Unstretched,
         u"right of the moved edtEtCount"_s},
        {u"edtO1EtCount"_s, QRect(108, 17, 60, 19), QFont::Unstretched,
         u"right of labO1EtCount, 87 px in English"_s},
        {u"rgPtm"_s, QRect(10, 10, 110, 92), QFont::Unstretched,
         u"both English choices are wider than the group and take two lines each; nothing is "
         u"below the group but its note"_s},
        {u"memPtm"_s, QRect(10, 101, 96, 104), QFont::Unstretched,
         u"below the taller rgPtm; the English note takes six lines; nothing is below it"_s},
        {u"rgPageTriggerTableSelect"_s, QRect(8, 8, 100, 90), QFont::Unstretched,
         u"four choices need rows of 16 px, the group gives them 11; nothing is below it"_s},
        {u"gbPtGen"_s, QRect(8, 160, 190, 150), QFont::Unstretched,
         u"labPtTable4 takes two lines of 16.5 px; the space above the group is free"_s},
        {u"memLts"_s, QRect(0, 0, 260, 15), QFont::Unstretched,
         u"the English note is 253 px on its one line; nothing is to its right"_s},
        {u"memOd"_s, QRect(0, 0, 310, 122), QFont::Unstretched,
         u"the English note wraps to eight lines; nothing is below it"_s},
    };
    for (int n = 1; n <= 3; ++n) {
        const int top = 16 + (n - 1) * 24;
        fits.push_back({u"edtPtTable"_s + QString::number(n), QRect(98, top, 82, 21),
                        QFont::Unstretched,
                        u"the generator's fields move right of their labels, of which "
                        u"\"Interval distance\" is 87 px in English"_s});
    }
    // "OFF" needs 38 px with its indicator and a debug IO row ends at 189, so "ON" and
    // "Normal", which need 34 and 52, move left to keep a gap before the next indicator.
    const QString debugRow =
        u"the debug IO rows: OFF 2 px wider and 2 px left, ON 6 px left, Normal 8 px narrower"_s;
    for (const QString &row : {u"EDS1"_s, u"EDS2"_s, u"ECS1"_s, u"ECS2"_s}) {
        const QString forced = u"rb"_s + row + u'4';
        fits.push_back(
            {u"rb"_s + row + u"Normal1"_s, QRect(56, 1, 54, 16), QFont::Unstretched, debugRow});
        fits.push_back({forced + u"On1"_s, QRect(113, 1, 35, 16), QFont::Unstretched, debugRow});
        fits.push_back({forced + u"Off1"_s, QRect(151, 1, 38, 16), QFont::Unstretched, debugRow});
    }
    return fits;
}

} // namespace

const std::vector<CaptionFit> &captionFits()
{
    static const std::vector<CaptionFit> fits = buildFits();
    return fits;
}

const CaptionFit *captionFit(const QString &control)
{
    for (const CaptionFit &fit : captionFits()) {
        if (fit.control == control)
            return &fit;
    }
    return nullptr;
}
