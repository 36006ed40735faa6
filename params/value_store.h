#pragma once

#include "params/param_value.h"

#include <QHash>

// Where the rows' values stand between a Read and a Set: the window's controls, or memory
// for the command line, tests and benchmarks.
class ValueStore
{
public:
    virtual ~ValueStore() = default;

    virtual ParamValue value(const ParamRow &row) const = 0;
    virtual void setValue(const ParamRow &row, const ParamValue &value) = 0;
};

// The rows' values in memory, each at its start value until it is set.
class MemoryValueStore : public ValueStore
{
public:
    ParamValue value(const ParamRow &row) const override;
    void setValue(const ParamRow &row, const ParamValue &value) override;

private:
    QHash<ParamKey, ParamValue> m_values;
};
