/*
 * Builds the sixth page from a small table of four debug I/O rows at the top and a column of
 * parameter groups below, starting at y 108, where the I/O group (top 8, height 100) ends.
 */
#include "app/composition/composition.h"
#include "app/composition/rows.h"

using namespace Qt::StringLiterals;

namespace composition
{

namespace
{

struct IoRow {
    QString caption;
    QString normal;
    QString on;
    QString off;
};

// The names are listed in full because they follow no single pattern: Normal has rbEDS1 where ON
// and OFF have rbEDS14.
const IoRow kIoRows[] = {
    {u"LED1"_s, u"rbEDS1Normal1"_s, u"rbEDS14On1"_s, u"rbEDS14Off1"_s},
    {u"LED2"_s, u"rbEDS2Normal1"_s, u"rbEDS24On1"_s, u"rbEDS24Off1"_s},
    {u"Dout EN 1"_s, u"rbECS1Normal1"_s, u"rbECS14On1"_s, u"rbECS14Off1"_s},
    {u"Dout EN 2"_s, u"rbECS2Normal1"_s, u"rbECS24On1"_s, u"rbECS24Off1"_s},
};

} // namespace

ControlTable page6()
{
    ControlTable t;
    t.push_back(
        {u"gbDebugIoTest"_s, ControlKind::GroupBox, u"tsPage6"_s, QRect(8, 8, 230, 100), {}});
    int i = 0;
    for (const IoRow &row : kIoRows) {
        // Panel9 to Panel12 here, and Label17 to Label20 below, do not meet the number ranges that
        // page1.cpp uses for the same prefixes.
        const QString panel = u"Panel"_s + QString::number(9 + i);
        t.push_back({panel,
                     ControlKind::Panel,
                     u"gbDebugIoTest"_s,
                     QRect(10, 16 + i * 20, 190, 19),
                     {},
                     Sunken});
        t.push_back({u"Label"_s + QString::number(17 + i), ControlKind::Label, panel,
                     QRect(4, 2, 52, 14), row.caption});
        t.push_back({row.normal, ControlKind::RadioButton, panel, QRect(56, 1, 62, 16), u"Normal"_s,
                     Checked});
        t.push_back({row.on, ControlKind::RadioButton, panel, QRect(119, 1, 34, 16), u"ON"_s});
        t.push_back({row.off, ControlKind::RadioButton, panel, QRect(153, 1, 36, 16), u"OFF"_s});
        ++i;
    }

    // The rows of the page stand under the IO group, each in a group box of its own.
    rows::addColumn(t, u"tsPage6"_s, 108);
    return t;
}

} // namespace composition
