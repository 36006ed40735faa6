#include "params/row_commands.h"

#include "link/command_line.h"
#include "link/reply_check.h"

namespace
{

QString withChannel(const QString &mnemonic, int channel)
{
    if (channel < 0)
        return mnemonic;
    return commandLine(mnemonic, {QString::number(channel)});
}

} // namespace

QString setCommand(const ParamRow &row, const ValueSlots &controls)
{
    QStringList arguments;
    if (row.hasChannel())
        arguments.append(QString::number(row.channel));
    for (const ParamValue &value : row.values)
        arguments.append(encodingRule(value.encoding).encode(value.slotRefs, controls));
    return commandLine(row.mnemonic, arguments);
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
    encodingRule(value.encoding).decode(value.slotRefs, row.readPrefix + reply, controls);
}

bool replyIsValue(const ParamRow &row, const QString &reply)
{
    return valueText(reply) && hasValueForm(row.kind, reply);
}
