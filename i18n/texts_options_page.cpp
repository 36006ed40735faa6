/*
 * Registers the Chinese and English texts of the options page in the TableBuilder that the caller
 * passes in. The calls fall into three groups, for Lts, Pts and Od; in each, the caption and the
 * setRead call use the same stem. Nothing is returned or kept here.
 */
#include "i18n/table_builder.h"

using namespace Qt::StringLiterals;

void addOptionsPageTexts(TableBuilder &t)
{
    t.caption(u"gbOption"_s, QString(), QString());

    t.caption(u"labLts"_s, u"LT震動值"_s, u"LT vibration value"_s);
    t.setRead(u"Lts"_s);
    t.caption(u"labLtsE"_s, u"Encoder Pulse"_s, u"Encoder Pulse"_s);
    t.note(u"memLts"_s, {u"設0會以Drop的值當做震動值"_s},
           {u"Set up 0 is to take Drop value as vibration value."_s});
    t.redText(u"memLts"_s);
    t.buttonFaceBackground(u"memLts"_s);

    t.caption(u"labPts"_s, u"PT震動值"_s, u"PT vibration value"_s);
    t.setRead(u"Pts"_s);
    t.caption(u"labPtsE"_s, u"Encoder Pulse"_s, u"Encoder Pulse"_s);

    t.caption(u"labOd"_s, u"PT遮罩LT的時機"_s, u"Timing of PT mask LT"_s);
    t.setRead(u"Od"_s);
    t.caption(u"labOd1E"_s, u"us (PT出現前)"_s, u"us (Before PT)"_s);
    t.caption(u"labOd2E"_s, u"us (PT出現後)"_s, u"us (After PT)"_s);

    t.noteCharset(u"memOd"_s);
    // The Chinese sentence runs on from the third string into the fourth, so their order matters.
    // The last English string holds its own line break.
    t.note(
        u"memOd"_s,
        {u"兩個參數皆為0時，PT脈波期間同時可能產生LT脈波；"_s,
         u"其中一個不為0時，PT脈波期間將遮罩所有LT脈波；"_s,
         u"此設定值太小有可能出現取像順序錯亂，"_s, u"太大會造成取像延遲，請謹慎設定。"_s},
        {u"When two parameters are both zero, PT pulse period may generate LT pulse at the same time."_s,
         u"When one of the parameter is not zero, PT pulse period will mask all LT pulse."_s,
         u"If the setting value is too small, it may confuse the capture sequence."_s,
         u"If the setting value is too big, it may cause capture delay. \nPlease set up the parameter carefully."_s});
    t.redText(u"memOd"_s);
    t.buttonFaceBackground(u"memOd"_s);
}
