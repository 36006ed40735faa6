#include "app/composition/rows.h"

#include "app/control_map.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace rows
{

namespace
{

const QString kSet = u"設定"_s;
const QString kRead = u"讀取"_s;

QString text(const char16_t *given)
{
    return given ? QString::fromUtf16(given) : QString();
}

// The rows of a view's family in channel order, or for a joined line the rows of its first
// joined family, whose channels the line follows.
QList<const ParamRow *> familyOf(const RowView &view)
{
    QString mnemonic = QString::fromUtf16(view.key);
    if (view.details.joins)
        mnemonic = text(view.details.joins).section(u' ', 0, 0);
    QList<const ParamRow *> family;
    for (const ParamRow &row : catalogue()) {
        if (row.key().mnemonic == mnemonic)
            family.append(&row);
    }
    return family;
}

// The controls a line shows for one row of the view's family.
RowControls controlsOf(const RowView &view, const ParamRow &row)
{
    return view.details.joins ? ControlMap::instance().line(row.key())
                              : ControlMap::instance().row(row.key());
}

// The value fields of a line in the order of its value controls.
QList<ValueField> fieldsOf(const RowView &view, const ParamRow &row)
{
    if (!view.details.joins)
        return row.fields;
    QList<ValueField> fields;
    for (const ParamRow *joined : joinedRows(view, row.channel))
        fields += joined->fields;
    return fields;
}

// The caption of a label: a name by the rule shows its body until the texts arrive, one the
// view gives shows the view's caption or nothing.
QString labelCaption(const RowView &view, const QString &label)
{
    return view.details.label ? text(view.details.labelCaption) : label.mid(3);
}

QString setCaption(const RowView &view, int channelIndex)
{
    if (!view.details.setCaption)
        return kSet;
    const QStringList captions = text(view.details.setCaption).split(u' ');
    return captions.value(captions.size() == 1 ? 0 : channelIndex);
}

// A stacked section's line of one row: label, Set, Read, then each value control with its
// unit and caption after it, then the note under the line. A control that an earlier line
// of the family built (the label the channels share) is not built again.
void addStackedLine(ControlTable &t, const RowView &view, const ParamRow &row,
                    const RowControls &controls, int channelIndex, QSet<QString> &built)
{
    const QString parent = view.groupName();
    const auto add = [&](const ControlDef &def) {
        if (!def.name.isEmpty() && !built.contains(def.name)) {
            built.insert(def.name);
            t.push_back(def);
        }
    };
    add(stacked(controls.label, ControlKind::Label, parent, kLabelHeight,
                labelCaption(view, controls.label), SmallSans));
    add(stacked(controls.set, ControlKind::Button, parent, kButtonHeight,
                setCaption(view, channelIndex)));
    add(stacked(controls.read,
                view.details.readToggles ? ControlKind::ToggleButton : ControlKind::Button, parent,
                kButtonHeight, view.details.readCaption ? text(view.details.readCaption) : kRead));
    const QStringList boxes = text(view.boxes).split(u' ', Qt::SkipEmptyParts);
    qsizetype place = 0;
    for (const ValueField &field : fieldsOf(view, row)) {
        for (int part = 0; part < valueControlCount(field); ++part, ++place) {
            const QString &name = controls.values.value(place);
            switch (field.encoding) {
            case Encoding::Text:
            case Encoding::TextPair:
                add(stacked(name, ControlKind::Edit, parent, kValueHeight, u"0"_s,
                            row.settable() ? NoFlags : ReadOnly | MenuColour));
                break;
            case Encoding::Mask8:
            case Encoding::Mask4:
                add(stacked(name, ControlKind::CheckBox, parent, kCheckHeight, boxes.value(part)));
                break;
            default:
                add(stacked(name, ControlKind::ComboBox, parent, kValueHeight));
                break;
            }
            const QString unit = controls.units.value(place);
            if (!unit.isEmpty())
                add({unit, ControlKind::Label, parent, QRect(0, 0, 40, kLabelHeight),
                     text(view.unit)});
            add(stacked(controls.captions.value(place), ControlKind::Label, parent, kLabelHeight,
                        {}, SmallSans));
        }
    }
    if (!controls.note.isEmpty())
        add({controls.note,
             ControlKind::Note,
             parent,
             QRect(0, 0, view.details.note.width, view.details.note.height),
             {},
             RedText});
}

// A line of a group that never shows, in the design columns of its design row. A value that
// is the page's own stands with the page.
void addHiddenLine(ControlTable &t, const RowView &view, const RowControls &controls, int top)
{
    const QString parent = view.groupName();
    if (!controls.label.isEmpty())
        t.push_back({controls.label, ControlKind::Label, parent,
                     QRect(kLabelX, top + 4, kLabelWidth, kLabelHeight),
                     labelCaption(view, controls.label), SmallSans});
    if (!controls.set.isEmpty())
        t.push_back({controls.set, ControlKind::Button, parent,
                     QRect(kSetX, top, kSetWidth, kButtonHeight), kSet});
    if (!controls.read.isEmpty())
        t.push_back({controls.read, ControlKind::Button, parent,
                     QRect(kReadX, top, kReadWidth, kButtonHeight), kRead});
    if (!view.details.valueApart) {
        for (const QString &value : controls.values)
            t.push_back({value, ControlKind::Edit, parent,
                         QRect(kValueX, top + 1, kValueWidth, kValueHeight), u"0"_s});
    }
}

// The Set and Read buttons of one row in a group that never shows, a column of them per
// view; no user sees them, so they show their own names.
void addButtons(ControlTable &t, const RowView &view, const RowControls &controls, int column,
                int channelIndex)
{
    const int left = 10 + column * 120;
    const int top = 16 + channelIndex * 25;
    t.push_back({controls.set, ControlKind::Button, view.groupName(),
                 QRect(left, top, kSetWidth, kButtonHeight), controls.set.mid(3)});
    t.push_back({controls.read, ControlKind::Button, view.groupName(),
                 QRect(left + kSetWidth, top, kReadWidth, kButtonHeight), controls.read.mid(3)});
}

} // namespace

int rowTop(int index)
{
    return 22 + (index * 49) / 2;
}

ControlDef stacked(const QString &name, ControlKind kind, const QString &parent, int height,
                   const QString &caption, int flags)
{
    return {name, kind, parent, QRect(0, 0, 0, height), caption, flags};
}

void addRows(ControlTable &table, const QString &group)
{
    int designRow = 0;
    int column = 0;
    for (const RowView &view : rowViews()) {
        if (view.groupName() != group)
            continue;
        QSet<QString> built;
        const QList<const ParamRow *> family = familyOf(view);
        for (int index = 0; index < family.size(); ++index) {
            const ParamRow &row = *family.at(index);
            const RowControls controls = controlsOf(view, row);
            switch (view.line) {
            case RowLine::Stacked:
                addStackedLine(table, view, row, controls, index, built);
                if (view.details.twin)
                    addStackedLine(table, view, row, twinControls(row), index, built);
                break;
            case RowLine::Hidden:
                addHiddenLine(table, view, controls, rowTop(designRow++));
                break;
            case RowLine::Buttons:
                addButtons(table, view, controls, column, index);
                break;
            case RowLine::Column:
            case RowLine::Page:
                break;
            }
        }
        if (view.line == RowLine::Buttons)
            ++column;
    }
}

void addColumn(ControlTable &table, const QString &page, int top)
{
    for (const RowView &view : rowViews()) {
        if (view.line != RowLine::Column || page != QStringView(view.page))
            continue;
        for (const ParamRow *row : familyOf(view)) {
            const RowControls controls = controlsOf(view, *row);
            const QString group = view.groupName();
            // A pair's second field adds a line to the group.
            const int height = 46 + 23 * int(controls.values.size() - 1);
            table.push_back({group, ControlKind::GroupBox, page, QRect(8, top, 230, height), {}});
            top += height;
            if (!row->settable()) {
                // A row that is only read: a wide Read button and the field it fills.
                table.push_back({controls.read, ControlKind::Button, group,
                                 QRect(8, 16, 115, kButtonHeight), kRead});
                table.push_back({controls.values.value(0), ControlKind::Edit, group,
                                 QRect(128, 17, 95, kValueHeight), u"0"_s, ReadOnly | MenuColour});
                continue;
            }
            table.push_back({controls.label,
                             ControlKind::Label,
                             group,
                             QRect(6, 20, 48, kLabelHeight),
                             {},
                             SmallSans});
            table.push_back({controls.set, ControlKind::Button, group,
                             QRect(kColumnSetX, 16, kColumnButtonWidth, kButtonHeight), kSet});
            table.push_back({controls.read, ControlKind::Button, group,
                             QRect(kColumnReadX, 16, kColumnButtonWidth, kButtonHeight), kRead});
            for (int i = 0; i < controls.values.size(); ++i)
                table.push_back({controls.values.at(i), ControlKind::Edit, group,
                                 QRect(kColumnValueX, kColumnValueTop + i * kColumnValuePitch,
                                       kColumnValueWidth, kValueHeight),
                                 u"0"_s});
        }
    }
}

} // namespace rows
