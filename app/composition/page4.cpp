#include "app/composition/composition.h"
#include "app/composition/rows.h"

using namespace Qt::StringLiterals;

namespace composition
{

ControlTable page4()
{
    const QString group = u"gbLineTrigger"_s;
    ControlTable t;
    t.push_back({group, ControlKind::GroupBox, u"tsPage4"_s, QRect(10, 10, 600, 469), {}});
    rows::addRows(t, group);

    // The two halves of each combination as buttons of their own, for the Set and Read
    // handlers; the group never shows.
    const QString hidden = u"gbLineTrigger2"_s;
    t.push_back({hidden, ControlKind::GroupBox, u"tsPage4"_s, QRect(10, 10, 600, 120), {}, Hidden});
    rows::addRows(t, hidden);
    return t;
}

} // namespace composition
