#pragma once

#include "params/catalogue.h"
#include "params/param_value.h"

// The set (or action) command of the row with this value: the mnemonic, the channel if
// any, and each value text (see encode), separated by single blanks. A text value holding a
// character a command may not carry raises CommandRefused before anything is sent.
QString setCommand(const ParamRow &row, const ParamValue &value);

// The set command up to its value: the mnemonic, the channel if any, and one blank.
// Followed by a read reply it is again a set command, which is what a backup line is.
QString setCommandHead(const ParamRow &row);

// The mnemonic and the channel if any, without a value.
QString readCommand(const ParamRow &row);

// The read command the backup sends: the mnemonic alone where the row's backup omits the
// channel.
QString backupQuery(const ParamRow &row);

// Whether a reply to the row's read command can stand as its value: text the link accepts
// as a value (see valueText) in the form of the row's kind. The window's Read shows a text
// row's reply whatever it is; what the utility reports or keeps as a value must pass this.
bool replyIsValue(const ParamRow &row, const QString &reply);
