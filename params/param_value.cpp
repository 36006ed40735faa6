/*
 * Converts between a row's typed value and the texts on the wire. encode walks the row's fields
 * and appends the texts of each, with valueAs supplying the start value where the given one does
 * not fit. decode takes the reply of a single-field row and lets the field's encoding choose the
 * conversion. Apart from None, each encoding belongs to one alternative of FieldValue, and
 * startValue, encode and decode must agree on which.
 */
#include "params/param_value.h"

#include "link/link.h"
#include "params/integer_conversion.h"

#include <algorithm>

namespace
{

// The field's value in the form its encoding holds; the start value when it is in another.
template <class T> T valueAs(const ValueField &field, const ParamValue &value, qsizetype at)
{
    // The value may hold fewer fields than the row, so the position is checked before the access.
    if (at < value.fields.size()) {
        if (const T *held = std::get_if<T>(&value.fields.at(at)))
            return *held;
    }
    // std::get throws when the variant holds another type, so T must be the alternative startValue
    // gives for this encoding.
    return std::get<T>(startValue(field));
}

// A list chooses nothing for an index that has no item.
Selection itemOf(const ValueField &field, qint64 index)
{
    return {index >= 0 && index < field.itemCount ? int(index) : -1};
}

} // namespace

QString ParamValue::text() const
{
    // The size check also keeps first() off the empty list of an action's value.
    if (fields.size() != 1)
        return {};
    const QString *text = std::get_if<QString>(&fields.first());
    return text ? *text : QString();
}

FieldValue startValue(const ValueField &field)
{
    switch (field.encoding) {
    case Encoding::Text:
        return QStringLiteral("0");
    case Encoding::TextPair:
        return TextPair{QStringLiteral("0"), QStringLiteral("0")};
    case Encoding::Index:
    case Encoding::IndexPlusOne:
    case Encoding::RadioIndex:
        return Selection{field.itemCount > 0 ? 0 : -1};
    case Encoding::Mask8:
    case Encoding::Mask4:
    case Encoding::None:
        break;
    }
    return Outputs{};
}

ParamValue startValue(const ParamRow &row)
{
    ParamValue value;
    for (const ValueField &field : row.fields)
        value.fields.append(startValue(field));
    return value;
}

QStringList encode(const ParamRow &row, const ParamValue &value)
{
    QStringList texts;
    for (qsizetype at = 0; at < row.fields.size(); ++at) {
        const ValueField &field = row.fields.at(at);
        switch (field.encoding) {
        case Encoding::None:
            break;
        case Encoding::Text:
            texts.append(valueAs<QString>(field, value, at));
            break;
        case Encoding::TextPair: {
            const TextPair pair = valueAs<TextPair>(field, value, at);
            texts += {pair.first, pair.second};
            break;
        }
        case Encoding::Index:
        case Encoding::RadioIndex:
            texts.append(QString::number(valueAs<Selection>(field, value, at).index));
            break;
        case Encoding::IndexPlusOne:
            // No selection (-1) goes out as 0 and item 0 as 1.
            texts.append(QString::number(valueAs<Selection>(field, value, at).index + 1));
            break;
        case Encoding::Mask8:
        case Encoding::Mask4: {
            // For Mask4 this is 15, so stored bits of 18 (outputs 1 and 4) go out as 2.
            const int all = (1 << maskWidth(field.encoding)) - 1;
            texts.append(QString::number(valueAs<Outputs>(field, value, at).bits & all));
            break;
        }
        }
    }
    return texts;
}

FieldValue decode(const ValueField &field, const QString &reply)
{
    switch (field.encoding) {
    case Encoding::None:
    case Encoding::Text:
        return reply;
    case Encoding::TextPair: {
        const auto [first, second] = Link::unwrapAddressedReply(reply);
        return TextPair{first, second};
    }
    case Encoding::Index:
        return itemOf(field, toInteger(reply));
    case Encoding::IndexPlusOne:
        // Widened before the subtraction, because the lowest int minus one would overflow; a reply
        // of 0 gives -1, hence no item.
        return itemOf(field, qint64(toInteger(reply)) - 1);
    // With 3 items a reply of 7 becomes 2 and -5 becomes -1. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp requires.
    case Encoding::RadioIndex:
        // Below -1 nothing is chosen, beyond the last item the last one is.
        return Selection{std::clamp(toInteger(reply), -1, std::max(field.itemCount - 1, -1))};
    case Encoding::Mask8:
    case Encoding::Mask4: {
        // Keeping the low bits of a negative value rounds down, as the halving of the
        // weights asks.
        const int all = (1 << maskWidth(field.encoding)) - 1;
        // With four outputs, 20 leaves 4, and -1 leaves 15, all four ticked.
        return Outputs{toInteger(reply) & all};
    }
    }
    return reply;
}

ParamValue decode(const ParamRow &row, const QString &reply)
{
    if (row.fields.size() != 1)
        return startValue(row);
    // The prefix is joined on before decoding, so on a numeric field the joined text must still
    // pass toInteger.
    return {{decode(row.fields.first(), row.readPrefix + reply)}};
}
