#pragma once

#include <QStringView>

// What a catalogue row's value is on the wire, whatever controls the window shows it in.
// A reply is taken as the row's value (by get, backup, verify) only when it has this form,
// and the command line sets an integer row only to an integer.
enum class ValueKind {
    None,        // an action: no value
    Integer,     // one integer: an optional minus and decimal digits, signed 32 bits
    IntegerPair, // one or two such integers, separated by one blank
    Text,        // free printable text
    Encoded,     // an index or a mask: a number as the row's encoding converts it
};

// Whether the text is one integer: an optional minus sign and decimal digits, nothing
// else, whose value fits the signed 32-bit range.
bool isIntegerText(QStringView text);

// Whether the text has the form of the kind. Printable text, and the controller's refusal
// and bus time-out, are the link's to judge (valueText); this only looks at the form.
bool hasValueForm(ValueKind kind, QStringView text);
