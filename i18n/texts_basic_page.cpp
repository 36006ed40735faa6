/*
 * Lists the texts of the basic settings page, mostly as groups of a label, a Set and Read button
 * pair and, where the setting has fixed values, a choice list. The lists are constant arrays
 * holding both languages side by side, from which the builder takes one column.
 */
#include "i18n/table_builder.h"

using namespace Qt::StringLiterals;

namespace
{

// The number opening each text equals its position in the list, so a new choice belongs at the
// end, and reordering would break that match.
constexpr Choice kInputModes[] = {
    {u"0 : EA/EB(預設)", u"0 : EA/EB(Default)"},
    {u"1 : Pulse/Dir", u"1 : Pulse/Dir"},
    {u"2 : CW/CCW", u"2 : CW/CCW"},
    {u"3 : 內部虛擬位置輸入", u"3 : Internal virtual signal"},
};

constexpr Choice kDinModes[] = {
    {u"0 : None(預設)", u"0 : None(Default)"},
    {u"1 : Enable", u"1 : Enable"},
    {u"2 : Direction", u"2 : Direction"},
    {u"3 : DIN重設位置(準位觸發)", u"3 : Reset position(Level)"},
    {u"4 : DIN重設位置(正緣觸發)", u"4 : Reset position(Raising-edge)"},
};

constexpr Choice kDirections[] = {
    {u"0 : 正向輸出(預設)", u"0 : Forward output(Default)"},
    {u"1 : 反向輸出", u"1 : Reverse output"},
};

constexpr Choice kSwaps[] = {
    {u"0 : 不交換腳位(預設)", u"0 : No swap(Default)"},
    {u"1 : EA/EB交換腳位", u"1 : Swap EA/EB pin"},
};

} // namespace

void addBasicPageTexts(TableBuilder &t)
{
    // An empty caption in both languages clears whatever text the group box had.
    t.caption(u"gbBase"_s, QString(), QString());

    t.caption(u"labGp"_s, u"位置"_s, u"Position"_s);
    t.caption(u"btnRsp"_s, u"重設"_s, u"Reset"_s);
    // readOnly takes the whole control name and adds no "R", unlike setRead, which builds both
    // names from the body.
    t.readOnly(u"btnGp"_s);
    t.caption(u"btnGpTimer"_s, u"連續讀回"_s, u"Continue"_s);

    t.caption(u"labSi0"_s, u"位置輸入模式"_s, u"Position input mode"_s);
    t.setRead(u"Si0"_s);
    t.choices(u"cbSi0"_s, kInputModes);

    t.caption(u"labIfp"_s, u"虛擬位置輸入的頻率"_s, u"Virtual signal frequency"_s);
    t.setRead(u"Ifp"_s);

    t.caption(u"labSi1"_s, u"DIN 輸入訊號模式"_s, u"DIN input signal mode"_s);
    t.setRead(u"Si1"_s);
    t.choices(u"cbSi1"_s, kDinModes);

    t.caption(u"labDir"_s, u"輸出方向"_s, u"Output direction"_s);
    t.setRead(u"Dir"_s);
    t.choices(u"cbDir"_s, kDirections);

    t.caption(u"labIsp"_s, u"DIN 重設位置"_s, u"DIN Reset position"_s);
    t.setRead(u"Isp"_s);

    t.caption(u"labAbs"_s, u"交換EA/EB腳位"_s, u"Swap EA/EB pin"_s);
    t.setRead(u"Abs"_s);
    t.choices(u"cbAbs"_s, kSwaps);

    t.caption(u"labSoe"_s, u"輸出致能"_s, u"Output Enable"_s);
    t.setRead(u"Soe"_s);

    t.caption(u"labSoi"_s, u"輸出反相"_s, u"Output Inverter"_s);
    t.setRead(u"Soi"_s);
}
