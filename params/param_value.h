#pragma once

#include "params/catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

// The two texts of a pair; the second may hold blanks.
struct TextPair {
    QString first;
    QString second;

    friend bool operator==(const TextPair &, const TextPair &) = default;
};

// The item chosen in a list or a radio group; -1 where none is.
struct Selection {
    int index = -1;

    friend bool operator==(const Selection &, const Selection &) = default;
};

// The outputs ticked in a mask, output i as bit i.
struct Outputs {
    int bits = 0;

    bool has(int output) const { return ((bits >> output) & 1) != 0; }

    friend bool operator==(const Outputs &, const Outputs &) = default;
};

// What one field of a row holds: a text exactly as typed or as it came back (Text), a pair
// of them (TextPair), the chosen item (Index, IndexPlusOne, RadioIndex) or the ticked
// outputs (Mask8, Mask4).
using FieldValue = std::variant<QString, TextPair, Selection, Outputs>;

// A row's value, apart from whatever shows it: one field value per field of the row, in the
// row's order; none for an action.
struct ParamValue {
    QList<FieldValue> fields;

    static ParamValue ofText(const QString &text) { return {{FieldValue(text)}}; }
    // The text of a row whose one field is a text; empty for any other value.
    QString text() const;

    friend bool operator==(const ParamValue &, const ParamValue &) = default;
};

// What a field and a row hold before anything is set or read: "0" in a text, item 0 of a
// list, no output ticked.
FieldValue startValue(const ValueField &field);
ParamValue startValue(const ParamRow &row);

// The value texts of the row's set command (what follows mnemonic and channel), one per
// text the command carries: a text as it stands, neither checked nor trimmed; the chosen
// index (-1 for none), plus one where the row sends it so; the sum of the ticked outputs'
// weights. A field the value lacks, or holds in another form, goes out at its start value.
QStringList encode(const ParamRow &row, const ParamValue &value);

// The value a read reply stands for, the row's prefix in front of the reply. Index and mask
// fields convert the reply to an integer first and throw ConversionError when that fails.
// An index without an item chooses nothing, a radio group clamps to its items, a mask
// ignores the weights above its last output, a pair splits at its first blank. Rows of
// other than one field are never read: their start value comes back.
ParamValue decode(const ParamRow &row, const QString &reply);
FieldValue decode(const ValueField &field, const QString &reply);
