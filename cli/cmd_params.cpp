#include "cli/cli_session.h"
#include "cli/commands.h"
#include "link/command_line.h"
#include "link/serial_error.h"
#include "params/conversion_error.h"
#include "params/parameter_access.h"
#include "params/row_commands.h"
#include "params/value_entry.h"
#include "params/value_store.h"

namespace
{

enum class Use { Read, Set };

bool hasMnemonic(const ParamRow &row, const QString &mnemonic, Use use)
{
    return use == Use::Read ? row.readable() && row.readMnemonic == mnemonic
                            : row.settable() && row.mnemonic == mnemonic;
}

bool takesChannel(const QString &mnemonic, Use use)
{
    for (const ParamRow &row : catalogue()) {
        if (hasMnemonic(row, mnemonic, use))
            return row.hasChannel();
    }
    return false;
}

QString channelList(const QString &mnemonic, Use use)
{
    QStringList channels;
    for (const ParamRow &row : catalogue()) {
        if (hasMnemonic(row, mnemonic, use))
            channels.append(QString::number(row.channel));
    }
    return channels.join(QLatin1Char(' '));
}

// Finds the row named by the mnemonic and, where it has one, the channel at the head of
// args; the remaining args are left in rest.
const ParamRow *rowOfArguments(const QStringList &args, Use use, QStringList &rest)
{
    const QString what = use == Use::Read ? QStringLiteral("read") : QStringLiteral("set");
    if (args.isEmpty()) {
        err() << what << " needs a MNEMONIC" << Qt::endl;
        return nullptr;
    }
    const QString mnemonic = args.first();
    rest = args.mid(1);
    int channel = -1;
    if (takesChannel(mnemonic, use)) {
        bool ok = false;
        channel = rest.isEmpty() ? -1 : rest.first().toInt(&ok);
        if (!ok) {
            err() << mnemonic << " needs a CHANNEL: " << channelList(mnemonic, use) << Qt::endl;
            return nullptr;
        }
        rest.removeFirst();
    }
    const ParamRow *row =
        use == Use::Read ? findReadRow(mnemonic, channel) : findSetRow(mnemonic, channel);
    if (!row) {
        const QString head = channel < 0 ? mnemonic : mnemonic + u' ' + QString::number(channel);
        err() << "no parameter is " << what << " with \"" << head << '"' << Qt::endl;
    }
    return row;
}

// The second variant (profiles 0 to 2) keeps a single trigger position as a one-entry
// table; its ptp rows go through the table commands once the scan has found such a unit.
bool singlePositionOnTables(const ParamRow &row, const CliOptions &options, CliSession &session)
{
    if (row.mnemonic != u"ptp")
        return false;
    const std::optional<int> profile = identifiedProfile(options, session);
    return profile && *profile >= 0 && *profile <= 2;
}

// The set command that writes back what was read, as a backup line holds it: the head and
// the reply as it came, so that a number no list of the window can show (an index with no
// item) is still the number the device holds. The rows without a set command (version,
// DIP switch) show the text they hold.
QString shownAfterRead(const ParamRow &row, const QString &reply, const ValueStore &values)
{
    if (row.settable())
        return setCommandHead(row) + reply;
    return values.value(row).text();
}

} // namespace

int runGet(const CliOptions &options)
{
    QStringList rest;
    const ParamRow *row = rowOfArguments(options.args, Use::Read, rest);
    if (!row)
        return ExitUsage;
    if (!rest.isEmpty()) {
        err() << "get takes MNEMONIC and, where it has one, CHANNEL only" << Qt::endl;
        return ExitUsage;
    }
    CliSession session;
    if (const int code = openSession(options, session); code != ExitDone)
        return code;
    MemoryValueStore values;
    ParameterAccess access(session.link, values);
    QString reply;
    try {
        if (singlePositionOnTables(*row, options, session))
            return getSinglePosition(session, row->channel);
        reply = access.read(*row);
    } catch (const ConversionError &) {
        // Judged below, as every reply is: what came back is not a value of this row.
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
    const Exchange &exchange = session.link.lastExchange();
    if (!answer(exchange) || !replyIsValue(*row, *answer(exchange))) {
        err() << forErr(valueFaultText(exchange, readCommand(*row))) << Qt::endl;
        return ExitRefused;
    }
    out() << forOut(shownAfterRead(*row, *answer(exchange), values)) << Qt::endl;
    return ExitDone;
}

int runSet(const CliOptions &options)
{
    QStringList texts;
    const ParamRow *row = rowOfArguments(options.args, Use::Set, texts);
    if (!row)
        return ExitUsage;
    const ValueEntry entry = enterValues(*row, texts);
    if (!entry.error.isEmpty()) {
        err() << forErr(entry.error) << Qt::endl;
        return ExitUsage;
    }
    // Refused here, before the port opens, a value that a command may not carry sends
    // nothing.
    try {
        setCommand(*row, entry.value);
    } catch (const CommandRefused &refused) {
        err() << refused.text() << Qt::endl;
        return ExitUsage;
    }
    CliSession session;
    if (const int code = openSession(options, session); code != ExitDone)
        return code;
    MemoryValueStore values;
    values.setValue(*row, entry.value);
    ParameterAccess access(session.link, values);
    const int from = session.log.lineCount();
    QString reply;
    try {
        if (singlePositionOnTables(*row, options, session))
            return setSinglePositionOf(session, row->channel, entry.value.text());
        reply = access.set(*row);
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
    return finishOkReply(session, from, reply);
}
