/*
 * Fills the caller's TableBuilder with the Chinese and English texts of the page-trigger page. The
 * entry function runs five helpers in turn, which share no state but the builder. Lists of choices
 * stand as constant tables at the top, with the Chinese text first in each row. Names and texts
 * that repeat for four channels are given once, as patterns with %1.
 */
#include "i18n/numeric_lists.h"
#include "i18n/table_builder.h"

using namespace Qt::StringLiterals;

namespace
{

constexpr Choice kPtModes[] = {
    {u"Page-Trigger Table", u"Page-Trigger Table"},
    {u"單一位置", u"Single position"},
};

// The digit that opens each text equals the row's index, 0 for all outputs and 1 to 4 for PT1 to
// PT4. Moving or inserting a row breaks that match.
constexpr Choice kSelectOutputs[] = {
    {u"0:所有PT", u"0:All PT"}, {u"1:PT1", u"1:PT1"}, {u"2:PT2", u"2:PT2"},
    {u"3:PT3", u"3:PT3"},       {u"4:PT4", u"4:PT4"},
};

constexpr Choice kMaskEnable[] = {
    {u"0 : 不遮罩(預設)", u"0 : No mask(Default)"},
    {u"1 : 遮罩", u"1 : Mask"},
};

// There is no row for all outputs, so PT1 has index 0 here but index 1 in kSelectOutputs. The two
// tables are not interchangeable.
constexpr Choice kTableOutputs[] = {
    {u"PT1", u"PT1"},
    {u"PT2", u"PT2"},
    {u"PT3", u"PT3"},
    {u"PT4", u"PT4"},
};

void addModeTexts(TableBuilder &t)
{
    t.caption(u"rgPtm"_s, u"PT 模式"_s, u"PT mode"_s);
    t.choices(u"rgPtm"_s, kPtModes);
    t.note(
        u"memPtm"_s, {u"PS：選擇模式將會設到裝置內，兩種模式不能同時使用"_s},
        {u"PS：Selected mode will set up to device, and two modes can't be used at the same time."_s});
    t.redText(u"memPtm"_s);
}

void addSinglePositionTexts(TableBuilder &t)
{
    t.caption(u"gbPageTrigger1"_s, QString(), QString());
    // The first pass has an empty variant and gives labPtp%1 and Ptp%1; the second gives
    // labO1Ptp%1 and O1Ptp%1. Both sets of names get the same texts.
    for (const QString &variant : {QString(), u"O1"_s}) {
        t.captionRun(u"lab"_s + variant + u"Ptp%1"_s, 4, u"PT%1 的觸發位置"_s,
                     u"PT%1 trigger position"_s);
        t.setReadRun(variant + u"Ptp%1"_s, 4);
    }

    t.captionRun(u"labPtd%1"_s, 4, u"PT%1 的脈波寬度"_s, u"PT%1 pulse width"_s);
    t.setReadRun(u"Ptd%1"_s, 4);
    t.captionRun(u"labPtd%1E"_s, 4, u"us"_s, u"us"_s);

    t.caption(u"labPle"_s, u"PT 遮罩LT 致能"_s, u"PT mask LT enable"_s);
    t.setRead(u"Ple"_s);
    t.choices(u"cbPle"_s, kMaskEnable);

    t.caption(u"labPlc"_s, u"PT 遮罩LT 狀態重置"_s, u"Reset PT mask LT status"_s);
    // This button stands outside the numbered run below because its text names all channels, not
    // one.
    t.caption(u"btnPlc0"_s, u"全部"_s, u"ALL"_s);
    t.captionRun(u"btnPlc%1"_s, 4, u"LT%1"_s, u"LT%1"_s);

    t.captionRun(u"labPls%1"_s, 4, u"LT%1 輸出停止位置"_s, u"LT%1 output stop position"_s);
    t.setReadRun(u"Pls%1"_s, 4);

    t.caption(u"labPtja"_s, u"觸發位置查表"_s, u"Select trigger position"_s);
    // Ptj goes through setOnly, while the other parameters in this file use setRead or setReadRun.
    // Its three labels go with the two choice boxes cbPtj1 and cbPtj2.
    t.setOnly(u"Ptj"_s);
    t.choices(u"cbPtj1"_s, kSelectOutputs);
    t.caption(u"labPtjb"_s, u"腳位"_s, u"PIN"_s);
    // One list serves both languages, as plain numbers need no translation.
    const QStringList addresses = countingList(1, 89);
    t.choices(u"cbPtj2"_s, addresses, addresses);
    t.caption(u"labPtjc"_s, u"位置"_s, u"Address"_s);
}

void addTableTexts(TableBuilder &t)
{
    t.caption(u"gbPageTrigger2"_s, QString(), QString());
    t.caption(u"rgPageTriggerTableSelect"_s, u"PT腳位選擇"_s, u"PT pin selection"_s);
    t.choices(u"rgPageTriggerTableSelect"_s, kTableOutputs);

    t.caption(u"gbPtBase"_s, u"PT基本參數"_s, u"Basic parameter"_s);
    t.caption(u"labPtd"_s, u"PT 的脈波寬度"_s, u"PT pulse width"_s);
    // Ptd and Ptl carry no channel number here, so they are separate names from the Ptd%1 and
    // Ptl%1 runs of the other helpers.
    t.setRead(u"Ptd"_s);
    t.caption(u"labPtl"_s, u"PT 重載的位置"_s, u"PT reload position"_s);
    t.setRead(u"Ptl"_s);

    t.caption(u"gbPtTable"_s, u"Page Trigger Table"_s, u"Page-Trigger Table"_s);
    t.caption(u"btnPtTableWrite"_s, u"寫入"_s, u"Write"_s);
    t.readOnly(u"btnPtTableRead"_s);
    t.caption(u"btnPtTableRun"_s, u"重新載入"_s, u"Reload"_s);

    t.caption(u"gbPtGen"_s, u"間隔觸發產生器"_s, u"Interval trigger generator"_s);
    t.caption(u"labPtTable1"_s, u"開始位置"_s, u"Start position"_s);
    t.caption(u"labPtTable2"_s, u"間隔距離"_s, u"Interval distance"_s);
    t.caption(u"labPtTable3"_s, u"觸發次數"_s, u"Trigger times"_s);
    t.caption(u"btnPtGen"_s, u"產生"_s, u"Generate"_s);
    t.caption(u"labPtTable4"_s, u"PS：請按寫入才會寫入裝置"_s,
              u"PS：Please press write button to set up position."_s);
    t.redText(u"labPtTable4"_s);
}

void addHiddenTexts(TableBuilder &t)
{
    t.caption(u"gbPageTable3"_s, QString(), QString());
    // Hiding the group does not skip the entries below: the Ptl%1 captions and reads are still
    // registered.
    t.hide(u"gbPageTable3"_s);
    t.captionRun(u"labPtl%1"_s, 4, u"PT%1 重載的位置"_s, u"PT%1 reload position"_s);
    t.setReadRun(u"Ptl%1"_s, 4);
}

void addOrWiringTexts(TableBuilder &t)
{
    t.caption(u"gbPto"_s, u"PT 輸出並接"_s, u"Output pin PT OR"_s);
    t.captionRun(u"labPto%1"_s, 4, u"PT%1 輸出並接"_s, u"Output pin PT%1 OR"_s);
    t.setReadRun(u"Pto%1"_s, 4);
}

} // namespace

// The helpers are local to this source file, so a new group of texts reaches the table only if its
// helper is called from here.
void addPageTriggerTexts(TableBuilder &t)
{
    addModeTexts(t);
    addSinglePositionTexts(t);
    addTableTexts(t);
    addHiddenTexts(t);
    addOrWiringTexts(t);
}
