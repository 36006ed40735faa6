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

const IoRow kIoRows[] = {
    {u"LED1"_s, u"rbEDS1Normal1"_s, u"rbEDS14On1"_s, u"rbEDS14Off1"_s},
    {u"LED2"_s, u"rbEDS2Normal1"_s, u"rbEDS24On1"_s, u"rbEDS24Off1"_s},
    {u"Dout EN 1"_s, u"rbECS1Normal1"_s, u"rbECS14On1"_s, u"rbECS14Off1"_s},
    {u"Dout EN 2"_s, u"rbECS2Normal1"_s, u"rbECS24On1"_s, u"rbECS24Off1"_s},
};

} // namespace

ControlTable page6()
{
    using namespace rows;
    ControlTable t;
    t.push_back(
        {u"gbDebugIoTest"_s, ControlKind::GroupBox, u"tsPage6"_s, QRect(8, 8, 230, 100), {}});
    int i = 0;
    for (const IoRow &row : kIoRows) {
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

    t.push_back({u"gbDsw"_s, ControlKind::GroupBox, u"tsPage6"_s, QRect(8, 108, 230, 46), {}});
    t.push_back({u"labDsw"_s, ControlKind::Label, u"gbDsw"_s, QRect(6, 20, 48, 15), {}, SmallSans});
    t.push_back({u"btnDsw"_s, ControlKind::Button, u"gbDsw"_s, QRect(56, 16, 46, kButtonHeight),
                 u"設定"_s});
    t.push_back({u"btnDswR"_s, ControlKind::Button, u"gbDsw"_s, QRect(102, 16, 46, kButtonHeight),
                 u"讀取"_s});
    t.push_back({u"edtDsw"_s, ControlKind::Edit, u"gbDsw"_s, QRect(152, 17, 69, 21), u"0"_s});

    t.push_back({u"gbRto"_s, ControlKind::GroupBox, u"tsPage6"_s, QRect(8, 154, 230, 69), {}});
    t.push_back({u"labRto"_s, ControlKind::Label, u"gbRto"_s, QRect(6, 20, 48, 15), {}, SmallSans});
    t.push_back({u"btnRto"_s, ControlKind::Button, u"gbRto"_s, QRect(56, 16, 46, kButtonHeight),
                 u"設定"_s});
    t.push_back({u"btnRtoR"_s, ControlKind::Button, u"gbRto"_s, QRect(102, 16, 46, kButtonHeight),
                 u"讀取"_s});
    t.push_back({u"edtRto1"_s, ControlKind::Edit, u"gbRto"_s, QRect(152, 17, 69, 21), u"0"_s});
    t.push_back({u"edtRto2"_s, ControlKind::Edit, u"gbRto"_s, QRect(152, 41, 69, 21), u"0"_s});

    t.push_back({u"gbGsw"_s, ControlKind::GroupBox, u"tsPage6"_s, QRect(8, 223, 230, 46), {}});
    t.push_back({u"btnGsw"_s, ControlKind::Button, u"gbGsw"_s, QRect(8, 16, 115, kButtonHeight),
                 u"讀取"_s});
    t.push_back({u"edtGsw"_s, ControlKind::Edit, u"gbGsw"_s, QRect(128, 17, 95, 21), u"0"_s,
                 ReadOnly | MenuColour});
    return t;
}

} // namespace composition
