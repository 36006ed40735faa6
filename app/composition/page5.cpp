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
    addRow(t, group, u"Lts"_s, Value::Edit, true, u"us"_s);
    t.push_back({u"memLts"_s, ControlKind::Note, group, QRect(0, 0, 231, 15), {}, RedText});
    addRow(t, group, u"Pts"_s, Value::Edit, true, u"us"_s);

    // The Od row carries two values, the second on a line of its own.
    addRow(t, group, u"Od"_s, Value::None);
    for (const QString &n : {u"1"_s, u"2"_s}) {
        t.push_back(stacked(u"edtOd"_s + n, ControlKind::Edit, group, kValueHeight, u"0"_s));
        t.push_back(unitLabel(u"labOd"_s + n + u'E', group, u"us"_s));
    }
    t.push_back({u"memOd"_s, ControlKind::Note, group, QRect(0, 0, 310, 77), {}, RedText});
    return t;
}

} // namespace composition
