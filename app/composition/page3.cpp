/*
 * Builds the third page: a mode selector with a red note, two large groups on the same rectangle,
 * a hidden group and a group at the bottom. Three of the groups get their contents from addRows,
 * which picks parameter rows by the group's name; the table group is placed by hand, with its base
 * fields, text area and generator. The helpers append to one table in turn, each parent ahead of
 * its children.
 */
#include "app/composition/composition.h"
#include "app/composition/rows.h"

using namespace Qt::StringLiterals;

namespace composition
{

namespace
{

QString numbered(const QString &body, int n)
{
    return body + QString::number(n);
}

void addSinglePositionGroup(ControlTable &t)
{
    // addRows compares this string with each view's group name, so under a name that no view uses
    // the box would stay empty.
    const QString group = u"gbPageTrigger1"_s;
    t.push_back({group, ControlKind::GroupBox, u"tsPage3"_s, QRect(120, 10, 500, 399), {}});
    rows::addRows(t, group);
}

void addTableGroup(ControlTable &t)
{
    using namespace rows;
    const QString group = u"gbPageTrigger2"_s;
    // Same rectangle as gbPageTrigger1, so with both visible one would cover the other.
    t.push_back({group, ControlKind::GroupBox, u"tsPage3"_s, QRect(120, 10, 500, 399), {}});
    t.push_back(
        {u"rgPageTriggerTableSelect"_s, ControlKind::RadioGroup, group, QRect(8, 8, 100, 69), {}});

    const QString base = u"gbPtBase"_s;
    t.push_back({base, ControlKind::GroupBox, group, QRect(108, 8, 380, 69), {}});
    t.push_back({u"labPtd"_s,
                 ControlKind::Label,
                 base,
                 QRect(kLabelX, 18, kLabelWidth, 15),
                 {},
                 SmallSans});
    t.push_back({u"btnPtd"_s, ControlKind::Button, base, QRect(kSetX, 14, kSetWidth, kButtonHeight),
                 u"設定"_s});
    t.push_back({u"btnPtdR"_s, ControlKind::Button, base,
                 QRect(kReadX, 14, kReadWidth, kButtonHeight), u"讀取"_s});
    // 61 px wide instead of the usual kValueWidth of 116: the field ends at 280 and leaves room
    // for the us label at 284.
    t.push_back({u"edtPtd"_s, ControlKind::Edit, base, QRect(kValueX, 15, 61, 21), u"0"_s});
    t.push_back({u"labPtdE"_s, ControlKind::Label, base, QRect(284, 18, 30, 15), u"us"_s});
    t.push_back({u"labPtl"_s,
                 ControlKind::Label,
                 base,
                 QRect(kLabelX, 43, kLabelWidth, 15),
                 {},
                 SmallSans});
    t.push_back({u"btnPtl"_s, ControlKind::Button, base, QRect(kSetX, 39, kSetWidth, kButtonHeight),
                 u"設定"_s});
    t.push_back({u"btnPtlR"_s, ControlKind::Button, base,
                 QRect(kReadX, 39, kReadWidth, kButtonHeight), u"讀取"_s});
    t.push_back(
        {u"edtPtl"_s, ControlKind::Edit, base, QRect(kValueX, 40, kValueWidth, 21), u"0"_s});

    // gbPtBase ends at 77, where this group starts. Inside, the left part holds the buttons and
    // the generator up to x 198, and the memo fills the right from 205.
    const QString table = u"gbPtTable"_s;
    t.push_back(
        {table, ControlKind::GroupBox, group, QRect(108, 77, 380, 316), u"Page Trigger Table"_s});
    t.push_back(
        {u"memPtTable"_s, ControlKind::Memo, table, QRect(205, 8, 170, 305), {}, ScrollBar});
    t.push_back(
        {u"btnPtTableWrite"_s, ControlKind::Button, table, QRect(110, 18, 80, 25), u"寫入"_s});
    t.push_back(
        {u"btnPtTableRead"_s, ControlKind::Button, table, QRect(110, 48, 80, 25), u"讀取"_s});
    t.push_back(
        {u"btnPtTableRun"_s, ControlKind::Button, table, QRect(110, 78, 80, 25), u"重新載入"_s});

    const QString gen = u"gbPtGen"_s;
    t.push_back({gen, ControlKind::GroupBox, table, QRect(8, 170, 190, 140), {}});
    const QStringList initial{u"0"_s, u"100"_s, u"5"_s};
    // The start values also set the number of lines. For i = 1, top is 40: labPtTable2 sits at 43
    // and edtPtTable2 at 40, with 100 in it. The last field ends at 85, just above the button at
    // 88; a fourth line would run into that button and reuse the name labPtTable4.
    for (int i = 0; i < initial.size(); ++i) {
        const int top = 16 + i * 24;
        t.push_back({numbered(u"labPtTable"_s, i + 1),
                     ControlKind::Label,
                     gen,
                     QRect(8, top + 3, 80, 15),
                     {}});
        t.push_back({numbered(u"edtPtTable"_s, i + 1), ControlKind::Edit, gen,
                     QRect(90, top, 90, 21), initial.at(i)});
    }
    t.push_back({u"btnPtGen"_s, ControlKind::Button, gen, QRect(10, 88, 170, 25), u"產生"_s});
    t.push_back({u"labPtTable4"_s,
                 ControlKind::Label,
                 gen,
                 QRect(10, 114, 170, 24),
                 {},
                 WordWrap | RedText});
}

void addHiddenAndWiringGroups(ControlTable &t)
{
    // Holds the per-output reload positions behind the table page and the PT mode's Read
    // button; handlers use them, no user ever sees them.
    t.push_back({u"gbPageTable3"_s,
                 ControlKind::GroupBox,
                 u"tsPage3"_s,
                 QRect(120, 10, 500, 150),
                 {},
                 Hidden});
    rows::addRows(t, u"gbPageTable3"_s);

    t.push_back({u"gbPto"_s, ControlKind::GroupBox, u"tsPage3"_s, QRect(120, 408, 500, 121), {}});
    rows::addRows(t, u"gbPto"_s);
}

} // namespace

ControlTable page3()
{
    ControlTable t;
    t.push_back(
        {u"rgPtm"_s, ControlKind::RadioGroup, u"tsPage3"_s, QRect(10, 10, 110, 61), u"PT 模式"_s});
    t.push_back({u"memPtm"_s, ControlKind::Note, u"tsPage3"_s, QRect(10, 70, 96, 77), {}, RedText});
    addSinglePositionGroup(t);
    addTableGroup(t);
    addHiddenAndWiringGroups(t);
    return t;
}

} // namespace composition
