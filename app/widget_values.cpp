/*
 * Converts between a row's typed value and the controls that show it. A row's control names form
 * one flat list in field order, and both directions walk it with a running offset, handing each
 * field its own slice. Reading picks the conversion by the field's encoding, writing by the type
 * the value holds.
 */
#include "app/widget_values.h"

#include "app/control_map.h"
#include "app/name_registry.h"
#include "app/widgets/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

WidgetValues::WidgetValues(const NameRegistry &names) : m_names(names) {}

ParamValue WidgetValues::value(const ParamRow &row) const
{
    const QStringList &controls = ControlMap::instance().row(row.key()).values;
    ParamValue value;
    qsizetype at = 0;
    for (const ValueField &field : row.fields) {
        // The offset advances by the field's own control count, so after a first field with 2
        // controls the second one's slice starts at position 2. Reading and writing must count
        // alike, or values land in the wrong controls.
        const int count = valueControlCount(field);
        value.fields.append(fieldValue(field, controls.mid(at, count)));
        at += count;
    }
    return value;
}

void WidgetValues::setValue(const ParamRow &row, const ParamValue &value)
{
    const QStringList &controls = ControlMap::instance().row(row.key()).values;
    qsizetype at = 0;
    // Stops at the shorter list, so controls of fields that the value lacks keep what they show.
    for (qsizetype i = 0; i < row.fields.size() && i < value.fields.size(); ++i) {
        const int count = valueControlCount(row.fields.at(i));
        setFieldValue(row.fields.at(i), value.fields.at(i), controls.mid(at, count));
        at += count;
    }
}

FieldValue WidgetValues::fieldValue(const ValueField &field, const QStringList &controls) const
{
    const auto text = [this, &controls](qsizetype at) {
        // value() gives an empty name past the end of the slice, where at() would be out of
        // bounds.
        const auto *edit = m_names.get<QLineEdit>(controls.value(at));
        return edit ? edit->text() : QString();
    };
    switch (field.encoding) {
    case Encoding::None:
    case Encoding::Text:
        return text(0);
    case Encoding::TextPair:
        return TextPair{text(0), text(1)};
    case Encoding::Index:
    case Encoding::IndexPlusOne:
    case Encoding::RadioIndex:
        if (const auto *combo = m_names.get<QComboBox>(controls.value(0)))
            return Selection{combo->currentIndex()};
        if (const auto *group = m_names.get<RadioGroup>(controls.value(0)))
            return Selection{group->itemIndex()};
        return Selection{};
    case Encoding::Mask8:
    case Encoding::Mask4:
        break;
    }
    Outputs outputs;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const auto *box = m_names.get<QCheckBox>(controls.at(i));
        // Control i stands for bit i: boxes 0 and 2 checked add 1 and 4, giving 5. A name without
        // a check box leaves its bit unset but still uses up its position.
        if (box && box->isChecked())
            outputs.bits |= 1 << i;
    }
    return outputs;
}

void WidgetValues::setFieldValue(const ValueField &field, const FieldValue &value,
                                 const QStringList &controls)
{
    const auto setText = [this, &controls](qsizetype at, const QString &text) {
        if (auto *edit = m_names.get<QLineEdit>(controls.value(at)))
            edit->setText(text);
    };
    if (const auto *text = std::get_if<QString>(&value)) {
        // A field encoded as None is read as text too, but its text is not written back to the
        // control.
        if (field.encoding == Encoding::Text)
            setText(0, *text);
    } else if (const auto *pair = std::get_if<TextPair>(&value)) {
        setText(0, pair->first);
        setText(1, pair->second);
    } else if (const auto *chosen = std::get_if<Selection>(&value)) {
        if (auto *combo = m_names.get<QComboBox>(controls.value(0))) {
            const int index = chosen->index;
            // Out of range means no selection: 4 in a list of 4 items becomes -1.
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        } else if (auto *group = m_names.get<RadioGroup>(controls.value(0))) {
            group->setItemIndex(chosen->index);
        }
    } else if (const auto *outputs = std::get_if<Outputs>(&value)) {
        for (qsizetype i = 0; i < controls.size(); ++i) {
            if (auto *box = m_names.get<QCheckBox>(controls.at(i)))
                box->setChecked(outputs->has(int(i)));
        }
    }
}
