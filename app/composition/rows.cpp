#include "app/composition/rows.h"

using namespace Qt::StringLiterals;

namespace rows
{

int rowTop(int index)
{
    return 22 + (index * 49) / 2;
}

ControlDef stacked(const QString &name, ControlKind kind, const QString &parent, int height,
                   const QString &caption, int flags)
{
    return {name, kind, parent, QRect(0, 0, 0, height), caption, flags};
}

ControlDef unitLabel(const QString &name, const QString &parent, const QString &unit)
{
    return {name, ControlKind::Label, parent, QRect(0, 0, 40, kLabelHeight), unit};
}

static void addLeadingControls(ControlTable &table, const QString &parent, const QString &body,
                               bool hasRead)
{
    table.push_back(
        stacked(u"lab"_s + body, ControlKind::Label, parent, kLabelHeight, body, SmallSans));
    table.push_back(
        stacked(u"btn"_s + body, ControlKind::Button, parent, kButtonHeight, u"設定"_s));
    if (hasRead)
        table.push_back(
            stacked(u"btn"_s + body + u'R', ControlKind::Button, parent, kButtonHeight, u"讀取"_s));
}

void addRow(ControlTable &table, const QString &parent, const QString &body, Value value,
            bool hasRead, const QString &unit)
{
    addLeadingControls(table, parent, body, hasRead);
    if (value == Value::Edit)
        table.push_back(stacked(u"edt"_s + body, ControlKind::Edit, parent, kValueHeight, u"0"_s));
    else if (value == Value::Combo)
        table.push_back(stacked(u"cb"_s + body, ControlKind::ComboBox, parent, kValueHeight));
    if (!unit.isEmpty())
        table.push_back(unitLabel(u"lab"_s + body + u'E', parent, unit));
}

void addCheckRow(ControlTable &table, const QString &parent, const QString &body,
                 const QString &boxPrefix, const QStringList &captions)
{
    addLeadingControls(table, parent, body, true);
    for (int i = 0; i < captions.size(); ++i)
        table.push_back(stacked(boxPrefix + QString::number(i + 1), ControlKind::CheckBox, parent,
                                kCheckHeight, captions.at(i)));
}

void addFixedRow(ControlTable &table, const QString &parent, const QString &body, int top)
{
    table.push_back({u"lab"_s + body, ControlKind::Label, parent,
                     QRect(kLabelX, top + 4, kLabelWidth, kLabelHeight), body, SmallSans});
    table.push_back({u"btn"_s + body, ControlKind::Button, parent,
                     QRect(kSetX, top, kSetWidth, kButtonHeight), u"設定"_s});
    table.push_back({u"btn"_s + body + u'R', ControlKind::Button, parent,
                     QRect(kReadX, top, kReadWidth, kButtonHeight), u"讀取"_s});
    table.push_back({u"edt"_s + body, ControlKind::Edit, parent,
                     QRect(kValueX, top + 1, kValueWidth, kValueHeight), u"0"_s});
}

} // namespace rows
