#pragma once

#include "params/value_store.h"

class NameRegistry;

// The rows' values as the window's controls show them, found through the control map:
// edits hold texts, drop-down lists and radio groups the chosen item, check boxes the
// outputs of a mask. Reading takes the controls as they stand; writing a value puts each
// part into its control, and a radio group given another item runs its selection handler,
// as a click would.
class WidgetValues : public ValueStore
{
public:
    explicit WidgetValues(const NameRegistry &names);

    ParamValue value(const ParamRow &row) const override;
    void setValue(const ParamRow &row, const ParamValue &value) override;

private:
    FieldValue fieldValue(const ValueField &field, const QStringList &controls) const;
    void setFieldValue(const ValueField &field, const FieldValue &value,
                       const QStringList &controls);

    const NameRegistry &m_names;
};
