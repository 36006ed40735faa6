#pragma once

#include "params/catalogue.h"
#include "params/value_slots.h"

#include <QStringList>

// Puts the value texts of a set command (what follows mnemonic and channel) into the
// row's controls the way the window's controls would hold them: a text as it is, an
// index selecting its item (-1: none), a mask ticking its boxes, a pair filling both
// edits. Returns an empty text, or why the values cannot stand in the controls or are not
// of the row's kind (an integer row given anything but integers).
QString enterValues(const ParamRow &row, const QStringList &texts, ValueSlots &controls);

// How many value texts the row's set command carries.
int valueTextCount(const ParamRow &row);
