#include "params/value_entry.h"

#include "link/command_line.h"
#include "params/conversion_error.h"
#include "params/integer_conversion.h"

namespace
{

QString enterValue(const ParamValue &value, const QStringList &texts, ValueSlots &controls)
{
    const EncodingRule &rule = encodingRule(value.encoding);
    if (!rule.range) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            controls.setText(value.slotRefs.at(i), texts.at(i));
        return {};
    }
    const QString &text = texts.first();
    int number = 0;
    try {
        number = toInteger(text);
    } catch (const ConversionError &error) {
        return error.text();
    }
    const ValueRange range = rule.range(value.slotRefs, controls);
    if (number < range.low || number > range.high)
        return QStringLiteral("%1 is out of range %2 to %3")
            .arg(text)
            .arg(range.low)
            .arg(range.high);
    rule.decode(value.slotRefs, QString::number(number), controls);
    return {};
}

} // namespace

int valueTextCount(const ParamRow &row)
{
    int count = 0;
    for (const ParamValue &value : row.values)
        count += encodingRule(value.encoding).textCount;
    return count;
}

QString enterValues(const ParamRow &row, const QStringList &texts, ValueSlots &controls)
{
    if (texts.size() != valueTextCount(row))
        return QStringLiteral("%1 takes %2 value(s), %3 given")
            .arg(row.mnemonic)
            .arg(valueTextCount(row))
            .arg(texts.size());
    // An integer row takes integers only. A character no command may carry is left to the
    // command builder, which refuses it with its own message.
    if (row.kind == ValueKind::Integer || row.kind == ValueKind::IntegerPair) {
        for (const QString &text : texts) {
            if (sendableText(text) && !isIntegerText(text))
                return QStringLiteral("%1: '%2' is not an integer (an optional minus and "
                                      "decimal digits, within 32 bits)")
                    .arg(row.mnemonic, text);
        }
    }
    qsizetype at = 0;
    for (const ParamValue &value : row.values) {
        const int count = encodingRule(value.encoding).textCount;
        if (const QString error = enterValue(value, texts.mid(at, count), controls);
            !error.isEmpty())
            return error;
        at += count;
    }
    return {};
}
