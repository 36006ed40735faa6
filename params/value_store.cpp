/*
 * Keeps values in a hash by row key; setting a row again replaces its earlier value.
 */
#include "params/value_store.h"

ParamValue MemoryValueStore::value(const ParamRow &row) const
{
    const auto found = m_values.constFind(row.key());
    return found == m_values.cend() ? startValue(row) : *found;
}

void MemoryValueStore::setValue(const ParamRow &row, const ParamValue &value)
{
    m_values.insert(row.key(), value);
}
