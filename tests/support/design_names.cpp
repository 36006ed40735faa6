#include "tests/support/design_names.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace
{

QStringList numbered(const QString &stem, int count)
{
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names.append(stem + QString::number(n));
    return names;
}

DesignRow byRule(const ParamRow &row)
{
    const QString mnemonic = row.key().mnemonic;
    QString body = mnemonic;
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
    if (row.values.size() == 2) {
        design.controls = numbered(u"cb"_s + body, 2);
        return design;
    }
    if (row.values.isEmpty())
        return design;
    switch (row.values.first().encoding) {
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

struct Index {
    QList<DesignRow> rows;
    QHash<QString, SlotRef> byName;
    QHash<SlotRef, QString> byRef;
};

const Index &index()
{
    static const Index built = [] {
        Index all;
        for (const ParamRow &row : catalogue()) {
            const DesignRow named = design(row);
            all.rows.append(named);
            const QList<SlotRef> refs = row.allSlotRefs();
            for (qsizetype i = 0; i < refs.size() && i < named.controls.size(); ++i) {
                all.byName.insert(named.controls.at(i), refs.at(i));
                all.byRef.insert(refs.at(i), named.controls.at(i));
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

SlotRef slotNamed(const QString &name)
{
    return index().byName.value(name);
}

QString nameOfSlot(const SlotRef &slot)
{
    return index().byRef.value(slot);
}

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

QString showSlot(const MemoryValueSlots &controls, const QString &name)
{
    const SlotRef slot = slotNamed(name);
    switch (controls.kind(slot)) {
    case SlotKind::Text:
        return controls.text(slot);
    case SlotKind::Index:
        return QString::number(controls.index(slot));
    case SlotKind::Check:
        return controls.checked(slot) ? u"1"_s : u"0"_s;
    }
    return {};
}

void putSlot(MemoryValueSlots &controls, const QString &name, const QString &value)
{
    const SlotRef slot = slotNamed(name);
    switch (controls.kind(slot)) {
    case SlotKind::Text:
        controls.setText(slot, value);
        break;
    case SlotKind::Index:
        controls.setIndex(slot, value.toInt());
        break;
    case SlotKind::Check:
        controls.setChecked(slot, value == u"1");
        break;
    }
}
