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
    const int gpTop = rowTop(0);
    t.push_back({u"labGp"_s, ControlKind::Label, group, QRect(kLabelX, gpTop + 4, kLabelWidth, 15),
                 u"位置"_s, SmallSans});
    t.push_back({u"btnRsp"_s, ControlKind::Button, group,
                 QRect(kSetX, gpTop, kSetWidth, kButtonHeight), u"重設"_s});
    t.push_back({u"btnGp"_s, ControlKind::Button, group,
                 QRect(kReadX, gpTop, kReadWidth, kButtonHeight), u"讀取"_s});
    t.push_back({u"edtRsp"_s, ControlKind::Edit, group, QRect(kValueX, gpTop + 1, kValueWidth, 21),
                 u"0"_s});

    const int pollTop = rowTop(1);
    t.push_back({u"btnGpTimer"_s, ControlKind::ToggleButton, group,
                 QRect(kReadX, pollTop, kReadWidth, kButtonHeight), u"連續讀回"_s});
    t.push_back({u"edtGpTimer"_s, ControlKind::Edit, group,
                 QRect(kValueX, pollTop + 1, kValueWidth, 21), u"0"_s, ReadOnly | MenuColour});

    addRow(t, group, u"Si0"_s, rowTop(2), Value::Combo);
    addRow(t, group, u"Ifp"_s, rowTop(3), Value::Edit);
    addRow(t, group, u"Si1"_s, rowTop(4), Value::Combo);
    addRow(t, group, u"Dir"_s, rowTop(5), Value::Combo);
    addRow(t, group, u"Isp"_s, rowTop(6), Value::Edit);
    addRow(t, group, u"Abs"_s, rowTop(7), Value::Combo);
    const QStringList outputs{u"PT1"_s, u"PT2"_s, u"PT3"_s, u"PT4"_s,
                              u"LT1"_s, u"LT2"_s, u"LT3"_s, u"LT4"_s};
    addCheckRow(t, group, u"Soe"_s, rowTop(8), u"cbSoe"_s, outputs);
    addCheckRow(t, group, u"Soi"_s, rowTop(9), u"cbSoi"_s, outputs);
    return t;
}

} // namespace composition
