/*
 * Builds the second page as one group box of stacked rows. The group goes in first, since the rest
 * name it as parent; the position and continuous-read controls follow one by one, then the
 * parameter and check box rows. Controls made by stacked() carry only a height, and the profile
 * layout gives them place and width.
 */
#include "app/composition/composition.h"
#include "app/composition/rows.h"

using namespace Qt::StringLiterals;

namespace composition
{

ControlTable page2()
{
    using namespace rows;
    const QString group = u"gbBase"_s;
    ControlTable t;
    t.push_back({group, ControlKind::GroupBox, u"tsPage2"_s, QRect(10, 10, 600, 350), {}});

    // The position row reads with btnGp and resets with btnRsp, so its names break the pattern.
    t.push_back(stacked(u"labGp"_s, ControlKind::Label, group, kLabelHeight, u"位置"_s, SmallSans));
    t.push_back(stacked(u"btnRsp"_s, ControlKind::Button, group, kButtonHeight, u"重設"_s));
    t.push_back(stacked(u"btnGp"_s, ControlKind::Button, group, kButtonHeight, u"讀取"_s));
    t.push_back(stacked(u"edtRsp"_s, ControlKind::Edit, group, kValueHeight, u"0"_s));

    t.push_back(
        stacked(u"btnGpTimer"_s, ControlKind::ToggleButton, group, kButtonHeight, u"連續讀回"_s));
    // Read-only, so the user cannot type into it, unlike edtRsp above.
    t.push_back(stacked(u"edtGpTimer"_s, ControlKind::Edit, group, kValueHeight, u"0"_s,
                        ReadOnly | MenuColour));

    addRow(t, group, u"Si0"_s, Value::Combo);
    addRow(t, group, u"Ifp"_s, Value::Edit);
    addRow(t, group, u"Si1"_s, Value::Combo);
    addRow(t, group, u"Dir"_s, Value::Combo);
    addRow(t, group, u"Isp"_s, Value::Edit);
    addRow(t, group, u"Abs"_s, Value::Combo);
    const QStringList outputs{u"PT1"_s, u"PT2"_s, u"PT3"_s, u"PT4"_s,
                              u"LT1"_s, u"LT2"_s, u"LT3"_s, u"LT4"_s};
    addCheckRow(t, group, u"Soe"_s, u"cbSoe"_s, outputs);
    addCheckRow(t, group, u"Soi"_s, u"cbSoi"_s, outputs);
    return t;
}

} // namespace composition
