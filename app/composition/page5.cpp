#include "app/composition/composition.h"
#include "app/composition/rows.h"

using namespace Qt::StringLiterals;

namespace composition
{

ControlTable page5()
{
    using namespace rows;
    const QString group = u"gbOption"_s;
    ControlTable t;
    t.push_back({group, ControlKind::GroupBox, u"tsPage5"_s, QRect(10, 10, 600, 350), {}});
    addRow(t, group, u"Lts"_s, 14, Value::Edit, kValueWidth, true, u"us"_s);
    t.push_back({u"memLts"_s, ControlKind::Note, group, QRect(219, 37, 231, 15), {}, RedText});
    addRow(t, group, u"Pts"_s, 56, Value::Edit, kValueWidth, true, u"us"_s);

    // The Od row carries two values, the second on a line of its own.
    addRow(t, group, u"Od"_s, 82, Value::None);
    t.push_back(
        {u"edtOd1"_s, ControlKind::Edit, group, QRect(kValueX, 83, kValueWidth, 21), u"0"_s});
    t.push_back({u"labOd1E"_s, ControlKind::Label, group, QRect(kUnitX, 86, 40, 15), u"us"_s});
    t.push_back(
        {u"edtOd2"_s, ControlKind::Edit, group, QRect(kValueX, 107, kValueWidth, 21), u"0"_s});
    t.push_back({u"labOd2E"_s, ControlKind::Label, group, QRect(kUnitX, 110, 40, 15), u"us"_s});
    t.push_back({u"memOd"_s, ControlKind::Note, group, QRect(219, 135, 310, 77), {}, RedText});
    return t;
}

} // namespace composition
