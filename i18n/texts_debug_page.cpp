/*
 * Lists the texts of the debug page: group boxes, their labels and their buttons.
 */
#include "i18n/table_builder.h"

using namespace Qt::StringLiterals;

void addDebugPageTexts(TableBuilder &t)
{
    t.caption(u"gbDebugIoTest"_s, u"IO測試"_s, u"IO Test"_s);
    t.caption(u"gbDsw"_s, u"設定Sliding Window的大小"_s, u"Set up the size of Sliding Window"_s);
    t.caption(u"labDsw"_s, u"大小"_s, u"size"_s);
    t.setRead(u"Dsw"_s);
    t.caption(u"gbRto"_s, u"設定Rs485 TimeOut的時間"_s, u"Set up the time of Rs485 TimeOut"_s);
    t.caption(u"labRto"_s, u"系數"_s, u"Coefficient"_s);
    t.setRead(u"Rto"_s);
    t.caption(u"gbGsw"_s, u"指撥開關"_s, u"DIP switch"_s);
    // The DIP switch gets a Read button alone, under its full name without the "R" suffix.
    t.readOnly(u"btnGsw"_s);
}
