#include "app/composition/composition.h"
#include "app/composition/rows.h"

using namespace Qt::StringLiterals;

namespace composition
{

namespace
{

QString numbered(const QString &body, int n)
{
    return body + QString::number(n);
}

void addCombinationRow(ControlTable &t, const QString &group, int n)
{
    using namespace rows;
    const QString row = numbered(u"Ltxy"_s, n);
    t.push_back(
        stacked(u"lab"_s + row + u'a', ControlKind::Label, group, kLabelHeight, {}, SmallSans));
    t.push_back(stacked(u"btn"_s + row, ControlKind::Button, group, kButtonHeight, u"設定"_s));
    t.push_back(
        stacked(u"btn"_s + row + u'R', ControlKind::Button, group, kButtonHeight, u"讀取"_s));
    t.push_back(stacked(numbered(u"cbLtx"_s, n), ControlKind::ComboBox, group, kValueHeight));
    t.push_back(
        stacked(u"lab"_s + row + u'b', ControlKind::Label, group, kLabelHeight, {}, SmallSans));
    t.push_back(stacked(numbered(u"cbLty"_s, n), ControlKind::ComboBox, group, kValueHeight));
    t.push_back(
        stacked(u"lab"_s + row + u'c', ControlKind::Label, group, kLabelHeight, {}, SmallSans));
}

} // namespace

ControlTable page4()
{
    using namespace rows;
    const QString group = u"gbLineTrigger"_s;
    ControlTable t;
    t.push_back({group, ControlKind::GroupBox, u"tsPage4"_s, QRect(10, 10, 600, 469), {}});
    addRow(t, group, u"Lti"_s, Value::Combo);
    addRow(t, group, u"Ifl"_s, Value::Edit);
    addRow(t, group, u"Mul"_s, Value::Edit);
    addRow(t, group, u"Div"_s, Value::Edit);
    addRow(t, group, u"Drp"_s, Value::Edit);
    for (int n = 1; n <= 4; ++n)
        addRow(t, group, numbered(u"Ltm"_s, n), Value::Combo);
    for (int n = 1; n <= 4; ++n)
        addRow(t, group, numbered(u"Ltd"_s, n), Value::Edit, true, u"us"_s);
    const QStringList outputs{u"LT1"_s, u"LT2"_s, u"LT3"_s, u"LT4"_s};
    for (int n = 1; n <= 4; ++n)
        addCheckRow(t, group, numbered(u"Lto"_s, n), numbered(u"cbLto"_s, n), outputs);
    for (int n = 1; n <= 4; ++n)
        addCombinationRow(t, group, n);

    // The two halves of each combination as buttons of their own, for the Set and Read
    // handlers; the group never shows.
    const QString hidden = u"gbLineTrigger2"_s;
    t.push_back({hidden, ControlKind::GroupBox, u"tsPage4"_s, QRect(10, 10, 600, 120), {}, Hidden});
    int column = 0;
    for (const QString &half : {u"Ltx"_s, u"Lty"_s}) {
        for (int n = 1; n <= 4; ++n) {
            const int top = 16 + (n - 1) * 25;
            t.push_back({u"btn"_s + numbered(half, n), ControlKind::Button, hidden,
                         QRect(10 + column * 120, top, kSetWidth, kButtonHeight),
                         numbered(half, n)});
            t.push_back({u"btn"_s + numbered(half, n) + u'R', ControlKind::Button, hidden,
                         QRect(10 + column * 120 + kSetWidth, top, kReadWidth, kButtonHeight),
                         numbered(half, n) + u'R'});
        }
        ++column;
    }
    return t;
}

} // namespace composition
