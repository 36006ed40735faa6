/*
 * Translates between a parameter's controls and its text on the wire, with the value's encoding
 * choosing the conversion. encodeValue() reads the named slots to build a command argument, and
 * decodeValue() writes a reply back into the same slots. For numbers the reply is converted before
 * a helper touches any control, which is why a failed conversion leaves them all as they were.
 */
#include "params/value_encoding.h"

#include "link/link.h"
#include "params/integer_conversion.h"

#include <algorithm>

namespace
{

// Box i weighs 2 to the power i: the first and third of four boxes give 1 + 4 = 5.
QString encodeMask(const QStringList &boxes, const ValueSlots &controls)
{
    int sum = 0;
    for (int i = 0; i < boxes.size(); ++i) {
        if (controls.checked(boxes.at(i)))
            sum += 1 << i;
    }
    return QString::number(sum);
}

// Writes every box, so earlier ticks are cleared, and ignores bits beyond the last box. With four
// boxes, 5 ticks the first and third and -1 ticks all four.
void decodeMask(const QStringList &boxes, int value, ValueSlots &controls)
{
    // Shifting a negative value rounds down, as the halving of the weights asks.
    for (int i = 0; i < boxes.size(); ++i)
        controls.setChecked(boxes.at(i), ((value >> i) & 1) != 0);
}

// A combo box shows no selection for an index that has no item.
void selectItem(const QString &name, qint64 index, ValueSlots &controls)
{
    // The index stays 64 bits wide until it is known to be below the item count, so the narrowing
    // loses nothing.
    const bool hasItem = index >= 0 && index < controls.itemCount(name);
    controls.setIndex(name, hasItem ? int(index) : -1);
}

// A radio group clamps: below -1 nothing is selected, beyond the last item the last one is.
void selectRadioItem(const QString &name, int index, ValueSlots &controls)
{
    // An empty group gives -1 for both bounds and so no selection. With three items, 7 selects
    // index 2 and -5 selects none.
    const int last = controls.itemCount(name) - 1;
    controls.setIndex(name, std::clamp(index, -1, std::max(last, -1)));
}

} // namespace

QString encodeValue(const ParamValue &value, const ValueSlots &controls)
{
    const QStringList &names = value.slotNames;
    switch (value.encoding) {
    case Encoding::None:
        return {};
    case Encoding::Text:
        return controls.text(names.at(0));
    case Encoding::Index:
    case Encoding::RadioIndex:
        return QString::number(controls.index(names.at(0)));
    case Encoding::IndexPlusOne:
        // The wire counts items from 1, so no selection (-1) goes out as 0.
        return QString::number(controls.index(names.at(0)) + 1);
    case Encoding::Mask8:
    case Encoding::Mask4:
        return encodeMask(names, controls);
    case Encoding::TextPair:
        return controls.text(names.at(0)) + QLatin1Char(' ') + controls.text(names.at(1));
    }
    return {};
}

void decodeValue(const ParamValue &value, const QString &reply, ValueSlots &controls)
{
    const QStringList &names = value.slotNames;
    switch (value.encoding) {
    case Encoding::None:
        return;
    case Encoding::Text:
        controls.setText(names.at(0), reply);
        return;
    case Encoding::Index:
        selectItem(names.at(0), toInteger(reply), controls);
        return;
    case Encoding::IndexPlusOne:
        // Widened before the subtraction, because taking 1 from the lowest int would overflow. A
        // reply of 0 becomes -1, which selects nothing.
        selectItem(names.at(0), qint64(toInteger(reply)) - 1, controls);
        return;
    case Encoding::RadioIndex:
        selectRadioItem(names.at(0), toInteger(reply), controls);
        return;
    case Encoding::Mask8:
    case Encoding::Mask4:
        decodeMask(names, toInteger(reply), controls);
        return;
    case Encoding::TextPair: {
        const auto [first, second] = Link::unwrapAddressedReply(reply);
        controls.setText(names.at(0), first);
        controls.setText(names.at(1), second);
        return;
    }
    }
}
