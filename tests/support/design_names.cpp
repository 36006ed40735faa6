/*
 * Works out the button and control names of each catalogue row and answers questions about
 * controls by those names. Naming a row takes the exceptions first and the general rule otherwise;
 * the index walks the catalogue once, on first use, and ties each control name to its row, field
 * and part. The lookups read that shared table, and showing or putting a value uses it to turn a
 * name into one part of a row's value in a store. The row pointers handed out need the catalogue's
 * rows to stay in place.
 */
#include "tests/support/design_names.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace
{

// Numbers start at 1, so the stem cbAbc with a count of 2 gives cbAbc1 and cbAbc2.
QStringList numbered(const QString &stem, int count)
{
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names.append(stem + QString::number(n));
    return names;
}

// A settable and readable text row with the mnemonic abc on channel 2 gets btnAbc2, btnAbc2R and
// edtAbc2; on channel 0 the 2 is left out.
DesignRow byRule(const ParamRow &row)
{
    const QString mnemonic = row.key().mnemonic;
    QString body = mnemonic;
    // Needs a mnemonic of at least one character.
    body[0] = body[0].toUpper();
    // Channel 0 of the masks is not part of their names; the rows of four outputs and the
    // clear of the page-trigger channels name their channel.
    const QString output =
        row.channel > 0 || mnemonic == u"plc" ? QString::number(row.channel) : QString();
    DesignRow design{&row, {}, {}, {}};
    if (row.settable())
        design.setButton = u"btn"_s + body + output;
    if (row.readable())
        design.readButton = u"btn"_s + body + output + u'R';
    // Two fields get one numbered box each, whatever their encodings, and the names leave the
    // output out.
    if (row.fields.size() == 2) {
        design.controls = numbered(u"cb"_s + body, 2);
        return design;
    }
    if (row.fields.isEmpty())
        return design;
    switch (row.fields.first().encoding) {
    case Encoding::Text:
        design.controls = {u"edt"_s + body + output};
        break;
    case Encoding::Index:
    case Encoding::IndexPlusOne:
        design.controls = {u"cb"_s + body + output};
        break;
    case Encoding::RadioIndex:
        design.controls = {u"rg"_s + body};
        break;
    case Encoding::Mask8:
        design.controls = numbered(u"cb"_s + body, 8);
        break;
    // The output comes before the box number: abc on channel 2 gives cbAbc21 to cbAbc24.
    case Encoding::Mask4:
        design.controls = numbered(u"cb"_s + body + output, 4);
        break;
    case Encoding::TextPair:
        design.controls = numbered(u"edt"_s + body, 2);
        break;
    case Encoding::None:
        break;
    }
    return design;
}

// The rows that the rule does not name: the position and its continuous read, the rows
// that are only read on the first page and the Debug page, and the PT mode.
DesignRow design(const ParamRow &row)
{
    const ParamKey key = row.key();
    if (key == ParamKey{u"rsp"_s})
        return {&row, u"btnRsp"_s, u"btnGp"_s, {u"edtRsp"_s}};
    if (key == ParamKey{u"gp"_s})
        return {&row, {}, u"btnGpTimer"_s, {u"edtGpTimer"_s}};
    if (key == ParamKey{u"ver"_s})
        return {&row, {}, u"btnVer"_s, {u"edtVer"_s}};
    if (key == ParamKey{u"gsw"_s})
        return {&row, {}, u"btnGsw"_s, {u"edtGsw"_s}};
    // The mode is written by its selector; there is no Set button.
    if (key == ParamKey{u"ptm"_s})
        return {&row, {}, u"btnPtmR"_s, {u"rgPtm"_s}};
    return byRule(row);
}

// The controls of one field of a row's value, with the kind of each.
int partCount(const ValueField &field)
{
    switch (field.encoding) {
    case Encoding::Mask8:
        return 8;
    case Encoding::Mask4:
        return 4;
    case Encoding::TextPair:
        return 2;
    case Encoding::None:
        return 0;
    default:
        return 1;
    }
}

// A field without controls never gets here, as the index asks for the kind inside the loop over
// the field's parts.
ControlKind kindOf(const ValueField &field)
{
    switch (field.encoding) {
    case Encoding::Index:
    case Encoding::IndexPlusOne:
    case Encoding::RadioIndex:
        return ControlKind::Index;
    case Encoding::Mask8:
    case Encoding::Mask4:
        return ControlKind::Check;
    default:
        return ControlKind::Text;
    }
}

struct Index {
    QList<DesignRow> rows;
    QStringList names;
    QHash<QString, NamedControl> byName;
};

const Index &index()
{
    static const Index built = [] {
        Index all;
        for (const ParamRow &row : catalogue()) {
            const DesignRow named = design(row);
            all.rows.append(named);
            // Runs on across the fields of the row, while part starts again at 0 for each: in a
            // row of two lists the second name is at position 1, but is field 1, part 0.
            qsizetype at = 0;
            for (int field = 0; field < row.fields.size(); ++field) {
                const ValueField &def = row.fields.at(field);
                for (int part = 0; part < partCount(def); ++part, ++at) {
                    // Parts beyond the names the row was given get no entry.
                    if (at >= named.controls.size())
                        break;
                    const QString &name = named.controls.at(at);
                    all.names.append(name);
                    all.byName.insert(name, {&row, field, part, kindOf(def), def.itemCount});
                }
            }
        }
        return all;
    }();
    return built;
}

} // namespace

const QList<DesignRow> &designRows()
{
    return index().rows;
}

const QStringList &valueControlNames()
{
    return index().names;
}

NamedControl controlNamed(const QString &name)
{
    // An unknown name gives a default NamedControl, whose null row is what showControl and
    // putControl test for.
    return index().byName.value(name);
}

// Sets read only on a match; when nullptr comes back, the caller's variable is as it was.
const ParamRow *rowOfButton(const QString &button, bool *read)
{
    for (const DesignRow &row : designRows()) {
        if (row.setButton == button || row.readButton == button) {
            if (read)
                *read = row.readButton == button;
            return row.row;
        }
    }
    return nullptr;
}

QString showControl(const ValueStore &values, const QString &name)
{
    const NamedControl control = controlNamed(name);
    if (!control.row)
        return {};
    // value() gives a default field when the row's value has fewer fields, where at() would
    // assert.
    const FieldValue field = values.value(*control.row).fields.value(control.field);
    if (const auto *text = std::get_if<QString>(&field))
        return *text;
    if (const auto *pair = std::get_if<TextPair>(&field))
        return control.part == 0 ? pair->first : pair->second;
    if (const auto *chosen = std::get_if<Selection>(&field))
        return QString::number(chosen->index);
    if (const auto *outputs = std::get_if<Outputs>(&field))
        return outputs->has(control.part) ? u"1"_s : u"0"_s;
    return {};
}

void putControl(ValueStore &values, const QString &name, const QString &shown)
{
    const NamedControl control = controlNamed(name);
    if (!control.row)
        return;
    // The change is made in a copy, so the store sees it only through setValue below.
    ParamValue value = values.value(*control.row);
    if (control.field >= value.fields.size())
        return;
    FieldValue &field = value.fields[control.field];
    if (auto *text = std::get_if<QString>(&field)) {
        *text = shown;
    } else if (auto *pair = std::get_if<TextPair>(&field)) {
        (control.part == 0 ? pair->first : pair->second) = shown;
    } else if (auto *chosen = std::get_if<Selection>(&field)) {
        const int index = shown.toInt();
        // With 5 items, 0 to 4 are kept, while 5 and -1 both become -1.
        chosen->index = index >= 0 && index < control.itemCount ? index : -1;
    } else if (auto *outputs = std::get_if<Outputs>(&field)) {
        // Part 2 is bit value 4: showing "1" turns bits 3 into 7, and any other text turns 7 back
        // into 3.
        const int bit = 1 << control.part;
        outputs->bits = shown == u"1" ? outputs->bits | bit : outputs->bits & ~bit;
    }
    values.setValue(*control.row, value);
}
