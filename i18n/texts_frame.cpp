/*
 * Lists the texts around the pages: menu items, the window's base font, the clear button and the
 * tab captions.
 */
#include "i18n/table_builder.h"

using namespace Qt::StringLiterals;

void addFrameTexts(TableBuilder &t)
{
    // The & marks C as the menu's access key, the same in both languages.
    t.caption(u"mmClose"_s, u"關閉(&C)"_s, u"Close(&C)"_s);
    t.caption(u"mmLanguage"_s, u"語言(&L)"_s, u"Language(&L)"_s);
    t.caption(u"mmAbout"_s, u"關於(&A)"_s, u"About(&A)"_s);
    // The font entry precedes those of all the pages.
    t.baseFont();
    t.caption(u"btnUartListClear"_s, u"清除"_s, u"Clear"_s);
    t.caption(u"tsPage1"_s, u"系統操作"_s, u"System Operation"_s);
    t.caption(u"tsPage2"_s, u"基本設定"_s, u"Basic Setting"_s);
    t.caption(u"tsPage3"_s, u"Page-Trigger"_s, u"Page-Trigger"_s);
    t.caption(u"tsPage4"_s, u"Line-Trigger"_s, u"Line-Trigger"_s);
    t.caption(u"tsPage5"_s, u"進階"_s, u"Options"_s);
    t.caption(u"tsPage6"_s, u"Debug"_s, u"Debug"_s);
}
