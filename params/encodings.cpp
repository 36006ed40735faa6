#include "params/encodings.h"

#include "link/link.h"
#include "params/integer_conversion.h"

#include <algorithm>
#include <array>

namespace
{

QString encodeNothing(const QList<SlotRef> &, const ValueSlots &)
{
    return {};
}

void decodeNothing(const QList<SlotRef> &, const QString &, ValueSlots &) {}

QString encodeText(const QList<SlotRef> &refs, const ValueSlots &controls)
{
    return controls.text(refs.at(0));
}

void decodeText(const QList<SlotRef> &refs, const QString &reply, ValueSlots &controls)
{
    controls.setText(refs.at(0), reply);
}

QString encodeIndex(const QList<SlotRef> &refs, const ValueSlots &controls)
{
    return QString::number(controls.index(refs.at(0)));
}

// A combo box shows no selection for an index that has no item.
void selectItem(const SlotRef &slot, qint64 index, ValueSlots &controls)
{
    const bool hasItem = index >= 0 && index < controls.itemCount(slot);
    controls.setIndex(slot, hasItem ? int(index) : -1);
}

void decodeIndex(const QList<SlotRef> &refs, const QString &reply, ValueSlots &controls)
{
    selectItem(refs.at(0), toInteger(reply), controls);
}

ValueRange indexRange(const QList<SlotRef> &refs, const ValueSlots &controls)
{
    return {-1, controls.itemCount(refs.at(0)) - 1};
}

QString encodeIndexPlusOne(const QList<SlotRef> &refs, const ValueSlots &controls)
{
    return QString::number(controls.index(refs.at(0)) + 1);
}

void decodeIndexPlusOne(const QList<SlotRef> &refs, const QString &reply, ValueSlots &controls)
{
    selectItem(refs.at(0), qint64(toInteger(reply)) - 1, controls);
}

ValueRange indexPlusOneRange(const QList<SlotRef> &refs, const ValueSlots &controls)
{
    return {0, controls.itemCount(refs.at(0))};
}

// A radio group clamps: below -1 nothing is selected, beyond the last item the last one is.
void decodeRadioIndex(const QList<SlotRef> &refs, const QString &reply, ValueSlots &controls)
{
    const int index = toInteger(reply);
    const int last = controls.itemCount(refs.at(0)) - 1;
    controls.setIndex(refs.at(0), std::clamp(index, -1, std::max(last, -1)));
}

QString encodeMask(const QList<SlotRef> &boxes, const ValueSlots &controls)
{
    int sum = 0;
    for (int i = 0; i < boxes.size(); ++i) {
        if (controls.checked(boxes.at(i)))
            sum += 1 << i;
    }
    return QString::number(sum);
}

void decodeMask(const QList<SlotRef> &boxes, const QString &reply, ValueSlots &controls)
{
    const int value = toInteger(reply);
    // Shifting a negative value rounds down, as the halving of the weights asks.
    for (int i = 0; i < boxes.size(); ++i)
        controls.setChecked(boxes.at(i), ((value >> i) & 1) != 0);
}

ValueRange maskRange(const QList<SlotRef> &boxes, const ValueSlots &)
{
    return {0, (1 << boxes.size()) - 1};
}

QString encodePair(const QList<SlotRef> &refs, const ValueSlots &controls)
{
    return controls.text(refs.at(0)) + QLatin1Char(' ') + controls.text(refs.at(1));
}

void decodePair(const QList<SlotRef> &refs, const QString &reply, ValueSlots &controls)
{
    const auto [first, second] = Link::unwrapAddressedReply(reply);
    controls.setText(refs.at(0), first);
    controls.setText(refs.at(1), second);
}

using E = Encoding;
using K = SlotKind;

// In the order of the enumeration, so that an encoding's value is its row.
constexpr std::array kRules{
    EncodingRule{E::None, 0, K::Text, 0, encodeNothing, decodeNothing, nullptr},
    EncodingRule{E::Text, 1, K::Text, 1, encodeText, decodeText, nullptr},
    EncodingRule{E::Index, 1, K::Index, 1, encodeIndex, decodeIndex, indexRange},
    EncodingRule{E::IndexPlusOne, 1, K::Index, 1, encodeIndexPlusOne, decodeIndexPlusOne,
                 indexPlusOneRange},
    EncodingRule{E::RadioIndex, 1, K::Index, 1, encodeIndex, decodeRadioIndex, indexRange},
    EncodingRule{E::Mask8, 8, K::Check, 1, encodeMask, decodeMask, maskRange},
    EncodingRule{E::Mask4, 4, K::Check, 1, encodeMask, decodeMask, maskRange},
    EncodingRule{E::TextPair, 2, K::Text, 2, encodePair, decodePair, nullptr},
};

constexpr bool rulesInOrder()
{
    for (std::size_t i = 0; i < kRules.size(); ++i) {
        if (kRules[i].encoding != Encoding(i))
            return false;
    }
    return true;
}
static_assert(rulesInOrder());

} // namespace

const EncodingRule &encodingRule(Encoding encoding)
{
    return kRules.at(std::size_t(encoding));
}

SlotKind slotKindOf(Encoding encoding)
{
    return encodingRule(encoding).slotKind;
}
