#pragma once

#include "params/catalogue.h"
#include "params/param_value.h"

#include <QStringList>

// A value given as the texts of a set command, or why it cannot be one.
struct ValueEntry {
    ParamValue value;
    // Empty when the texts stand for a value.
    QString error;
};

// The value that the texts of a set command (what follows mnemonic and channel) stand for:
// a text as it is, an index choosing its item (-1: none), a mask ticking its outputs, a
// pair of texts. Texts that are not of the row's kind (an integer row given anything but
// integers), or a number beyond what the field can hold, give an error instead.
ValueEntry enterValues(const ParamRow &row, const QStringList &texts);

// How many value texts the row's set command carries.
int valueTextCount(const ParamRow &row);
