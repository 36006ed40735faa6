#include "app/composition/rows.h"

using namespace Qt::StringLiterals;

namespace rows
{

int rowTop(int index)
{
    return 22 + (index * 49) / 2;
}

static void addLeadingControls(ControlTable &table, const QString &parent, const QString &body,
                               int top, bool hasRead)
{
    table.push_back({u"lab"_s + body, ControlKind::Label, parent,
                     QRect(kLabelX, top + 4, kLabelWidth, 15), body, SmallSans});
    table.push_back({u"btn"_s + body, ControlKind::Button, parent,
                     QRect(kSetX, top, kSetWidth, kButtonHeight), u"設定"_s});
    if (hasRead)
        table.push_back({u"btn"_s + body + u'R', ControlKind::Button, parent,
                         QRect(kReadX, top, kReadWidth, kButtonHeight), u"讀取"_s});
}

void addRow(ControlTable &table, const QString &parent, const QString &body, int top, Value value,
            int valueWidth, bool hasRead, const QString &unit)
{
    addLeadingControls(table, parent, body, top, hasRead);
    if (value == Value::Edit)
        table.push_back({u"edt"_s + body, ControlKind::Edit, parent,
                         QRect(kValueX, top + 1, valueWidth, 21), u"0"_s});
    else if (value == Value::Combo)
        table.push_back({u"cb"_s + body,
                         ControlKind::ComboBox,
                         parent,
                         QRect(kValueX, top + 1, valueWidth, 21),
                         {}});
    if (!unit.isEmpty())
        table.push_back({u"lab"_s + body + u'E', ControlKind::Label, parent,
                         QRect(kUnitX, top + 4, 40, 15), unit});
}

void addCheckRow(ControlTable &table, const QString &parent, const QString &body, int top,
                 const QString &boxPrefix, const QStringList &captions)
{
    addLeadingControls(table, parent, body, top, true);
    for (int i = 0; i < captions.size(); ++i)
        table.push_back({boxPrefix + QString::number(i + 1), ControlKind::CheckBox, parent,
                         QRect(kValueX + i * kBoxPitch, top + 3, kBoxPitch, 17), captions.at(i)});
}

} // namespace rows
