/*
 * Lists ports, sends one text to a device and shows the traffic, and finishes a prepared command.
 * The text is checked before the port opens, so a refused one sends nothing.
 */
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "link/command_line.h"
#include "link/named_port.h"
#include "link/serial_error.h"

int runPorts(const CliOptions &)
{
    NamedPort port;
    for (const QString &name : port.enumeratePorts())
        out() << name << Qt::endl;
    return ExitDone;
}

int runSend(const CliOptions &options)
{
    if (options.args.size() != 1) {
        err() << "send takes exactly one TEXT argument (quote it when it holds blanks)" << Qt::endl;
        return ExitUsage;
    }
    const QString &text = options.args.first();
    try {
        checkSendable(text);
    } catch (const CommandRefused &refused) {
        err() << refused.text() << Qt::endl;
        return ExitUsage;
    }
    CliSession session;
    if (const int code = openSession(options, session); code != ExitDone)
        return code;
    // Counted after opening, so that traffic logged while connecting is not printed with the
    // reply.
    const int from = session.log.lineCount();
    try {
        session.link.queryLogged(text);
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
    // Silence is judged from the last exchange and gives exit code 1; a SerialError gives 3.
    if (!answer(session.link.lastExchange())) {
        err() << replyFault(session) << Qt::endl;
        return ExitRefused;
    }
    printLogSince(session, from);
    return ExitDone;
}

// A filled job decides the exit code; prepared.code counts only when there is no job.
int runPrepared(const PreparedCommand &prepared, const CliOptions &options)
{
    return prepared.job ? prepared.job(options) : prepared.code;
}
