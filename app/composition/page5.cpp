/*
 * Builds the fifth page: one group box, gbOption, whose rows addRows supplies by matching that
 * name.
 */
#include "app/composition/composition.h"
#include "app/composition/rows.h"

using namespace Qt::StringLiterals;

namespace composition
{

ControlTable page5()
{
    const QString group = u"gbOption"_s;
    ControlTable t;
    t.push_back({group, ControlKind::GroupBox, u"tsPage5"_s, QRect(10, 10, 600, 350), {}});
    rows::addRows(t, group);
    return t;
}

} // namespace composition
