/*
 * Assembles a row's command lines from its mnemonic, channel and encoded value, and tests whether
 * a reply has the form of a value. A negative channel is left out of set and read commands alike.
 */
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

QString setCommand(const ParamRow &row, const ParamValue &value)
{
    QStringList arguments;
    if (row.hasChannel())
        arguments.append(QString::number(row.channel));
    // The channel must precede the value texts: ptp on channel 1 with the text 50 gives "ptp 1
    // 50".
    arguments += encode(row, value);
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

QString backupQuery(const ParamRow &row)
{
    return row.backupOmitsChannel ? row.readMnemonic : readCommand(row);
}

bool replyIsValue(const ParamRow &row, const QString &reply)
{
    return valueText(reply) && hasValueForm(row.kind, reply);
}
