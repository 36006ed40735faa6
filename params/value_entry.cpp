#include "params/value_entry.h"

#include "params/conversion_error.h"
#include "params/integer_conversion.h"
#include "params/value_encoding.h"

namespace
{

int textCount(Encoding encoding)
{
    switch (encoding) {
    case Encoding::None:
        return 0;
    case Encoding::TextPair:
        return 2;
    default:
        return 1;
    }
}

// The lowest and highest number the value's controls can stand for.
std::pair<int, int> range(const ParamValue &value, const ValueSlots &controls)
{
    const int items = controls.itemCount(value.slotNames.first());
    switch (value.encoding) {
    case Encoding::Index:
    case Encoding::RadioIndex:
        return {-1, items - 1};
    case Encoding::IndexPlusOne:
        return {0, items};
    case Encoding::Mask8:
    case Encoding::Mask4:
        return {0, (1 << value.slotNames.size()) - 1};
    default:
        return {0, 0};
    }
}

QString enterValue(const ParamValue &value, const QStringList &texts, ValueSlots &controls)
{
    if (slotKindOf(value.encoding) == SlotKind::Text) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            controls.setText(value.slotNames.at(i), texts.at(i));
        return {};
    }
    const QString &text = texts.first();
    int number = 0;
    try {
        number = toInteger(text);
    } catch (const ConversionError &error) {
        return error.text();
    }
    const auto [low, high] = range(value, controls);
    if (number < low || number > high)
        return QStringLiteral("%1 is out of range %2 to %3").arg(text).arg(low).arg(high);
    decodeValue(value, QString::number(number), controls);
    return {};
}

} // namespace

int valueTextCount(const ParamRow &row)
{
    int count = 0;
    for (const ParamValue &value : row.values)
        count += textCount(value.encoding);
    return count;
}

QString enterValues(const ParamRow &row, const QStringList &texts, ValueSlots &controls)
{
    if (texts.size() != valueTextCount(row))
        return QStringLiteral("%1 takes %2 value(s), %3 given")
            .arg(row.mnemonic)
            .arg(valueTextCount(row))
            .arg(texts.size());
    qsizetype at = 0;
    for (const ParamValue &value : row.values) {
        const int count = textCount(value.encoding);
        if (const QString error = enterValue(value, texts.mid(at, count), controls);
            !error.isEmpty())
            return error;
        at += count;
    }
    return {};
}
