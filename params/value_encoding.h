#pragma once

#include "params/catalogue.h"
#include "params/value_slots.h"

// The value text that a set command carries for this value, built from the controls
// as they stand. Nothing is checked or trimmed.
QString encodeValue(const ParamValue &value, const ValueSlots &controls);

// Puts a reply into the value's controls. Index and mask values convert the reply to
// an integer first; when that fails, ConversionError is thrown and no control changes.
void decodeValue(const ParamValue &value, const QString &reply, ValueSlots &controls);
