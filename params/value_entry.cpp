/*
 * Turns the texts given for a set command into a value, or into an error message. enterValues()
 * checks the number of texts, then the integer form where the row asks for it, and then gives each
 * field its own slice; enterField() checks the range and makes the field's value. The first
 * failure ends the work.
 */
#include "params/value_entry.h"

#include "link/command_line.h"
#include "params/conversion_error.h"
#include "params/integer_conversion.h"

namespace
{

// The field's value from its texts, or why they cannot stand for one.
QString enterField(const ValueField &field, const QStringList &texts, FieldValue &value)
{
    // A field without a range takes its text unchecked, so this branch reports no error.
    const std::optional<ValueRange> range = field.range();
    if (!range) {
        if (field.encoding == Encoding::TextPair)
            value = TextPair{texts.at(0), texts.at(1)};
        else
            value = texts.at(0);
        return {};
    }
    const QString &text = texts.first();
    int number = 0;
    try {
        number = toInteger(text);
    } catch (const ConversionError &error) {
        // The conversion's message becomes the field's error, so the exception does not reach the
        // caller of enterValues().
        return error.text();
    }
    if (number < range->low || number > range->high)
        return QStringLiteral("%1 is out of range %2 to %3")
            .arg(text)
            .arg(range->low)
            .arg(range->high);
    // decode() gets the number written out afresh, not the text as given, so it sees one spelling
    // for each number.
    value = decode(field, QString::number(number));
    return {};
}

} // namespace

int valueTextCount(const ParamRow &row)
{
    int count = 0;
    for (const ValueField &field : row.fields)
        count += textCount(field.encoding);
    return count;
}

ValueEntry enterValues(const ParamRow &row, const QStringList &texts)
{
    ValueEntry entry;
    // Must come before the slicing below: it ensures that no field's slice comes up short when
    // enterField() indexes it.
    if (texts.size() != valueTextCount(row)) {
        entry.error = QStringLiteral("%1 takes %2 value(s), %3 given")
                          .arg(row.mnemonic)
                          .arg(valueTextCount(row))
                          .arg(texts.size());
        return entry;
    }
    // An integer row takes integers only. A character no command may carry is left to the
    // command builder, which refuses it with its own message.
    if (row.kind == ValueKind::Integer || row.kind == ValueKind::IntegerPair) {
        for (const QString &text : texts) {
            if (sendableText(text) && !isIntegerText(text)) {
                entry.error = QStringLiteral("%1: '%2' is not an integer (an optional minus "
                                             "and decimal digits, within 32 bits)")
                                  .arg(row.mnemonic, text);
                return entry;
            }
        }
    }
    // Index of the first text not yet used. Fields taking one and two texts start at 0 and 1.
    qsizetype at = 0;
    for (const ValueField &field : row.fields) {
        const int count = textCount(field.encoding);
        FieldValue value;
        entry.error = enterField(field, texts.mid(at, count), value);
        if (!entry.error.isEmpty()) {
            // Fields accepted before the failing one are dropped, so an error never comes with
            // half a value.
            entry.value = {};
            return entry;
        }
        entry.value.fields.append(value);
        at += count;
    }
    return entry;
}
