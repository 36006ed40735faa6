#include "params/row_commands.h"

#include "link/sendable_text.h"
#include "params/value_refused.h"

namespace
{

QString withChannel(const QString &mnemonic, int channel)
{
    if (channel < 0)
        return mnemonic;
    return mnemonic + QLatin1Char(' ') + QString::number(channel);
}

// Text values go out as typed, so each is checked before it can become part of a line.
void refuseUnsendable(const ParamValue &value, const ValueSlots &controls)
{
    if (slotKindOf(value.encoding) != SlotKind::Text)
        return;
    for (const QString &name : value.slotNames) {
        if (const QString text = controls.text(name); !sendableText(text))
            throw ValueRefused(text);
    }
}

} // namespace

QString setCommand(const ParamRow &row, const ValueSlots &controls)
{
    for (const ParamValue &value : row.values)
        refuseUnsendable(value, controls);
    QString command = withChannel(row.mnemonic, row.channel);
    for (const ParamValue &value : row.values)
        command +=
            QLatin1Char(' ') + encodingRule(value.encoding).encode(value.slotNames, controls);
    return command;
}

QString setCommandHead(const ParamRow &row)
{
    return withChannel(row.mnemonic, row.channel) + QLatin1Char(' ');
}

QString readCommand(const ParamRow &row)
{
    return withChannel(row.readMnemonic, row.channel);
}

void decodeReply(const ParamRow &row, const QString &reply, ValueSlots &controls)
{
    // Rows with more than one value (the table-address select) are never read.
    if (row.values.size() != 1)
        return;
    const ParamValue &value = row.values.first();
    encodingRule(value.encoding).decode(value.slotNames, row.readPrefix + reply, controls);
}
