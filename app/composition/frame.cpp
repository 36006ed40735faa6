/*
 * Describes the window's outer controls as a table and joins the tables of all areas into one.
 * Within each result the order is the order of creation, so parents come first.
 */
#include "app/composition/composition.h"

using namespace Qt::StringLiterals;

namespace composition
{

ControlTable frame()
{
    ControlTable t;
    t.push_back({u"Panel13"_s, ControlKind::Panel, {}, QRect(0, 0, 630, 580), {}});
    t.push_back(
        {u"pcControl"_s, ControlKind::PageControl, u"Panel13"_s, QRect(0, 0, 630, 565), {}});
    const QStringList pageCaptions{u"系統操作"_s,     u"基本設定"_s, u"Page-Trigger"_s,
                                   u"Line-Trigger"_s, u"進階"_s,     u"Debug"_s};
    // Makes tsPage1 to tsPage6, one for each caption. Their rectangles stay empty because the page
    // control sizes its pages.
    for (int i = 0; i < pageCaptions.size(); ++i)
        t.push_back({u"tsPage"_s + QString::number(i + 1), ControlKind::Page, u"pcControl"_s,
                     QRect(), pageCaptions.at(i)});
    t.push_back(
        {u"StatusBar1"_s, ControlKind::StatusBar, u"Panel13"_s, QRect(0, 561, 630, 19), {}});
    t.push_back(
        {u"mmUartList"_s, ControlKind::LogPane, {}, QRect(630, 0, 250, 580), {}, SmallSans});
    // Must come after mmUartList: of two overlapping siblings the one created later lies on top,
    // which keeps the button visible over the log.
    t.push_back({u"btnUartListClear"_s,
                 ControlKind::Button,
                 {},
                 QRect(770, 10, 80, 23),
                 u"清除"_s,
                 SmallSans});
    return t;
}

ControlTable all()
{
    ControlTable t;
    // frame() goes first because it holds the pages.
    for (ControlTable part : {frame(), page1(), page2(), page3(), page4(), page5(), page6()})
        t.insert(t.end(), part.begin(), part.end());
    return t;
}

} // namespace composition
