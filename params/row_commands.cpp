#include "params/row_commands.h"

namespace
{

QString withChannel(const QString &mnemonic, int channel)
{
    if (channel < 0)
        return mnemonic;
    return mnemonic + QLatin1Char(' ') + QString::number(channel);
}

} // namespace

QString setCommand(const ParamRow &row, const ValueSlots &controls)
{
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
