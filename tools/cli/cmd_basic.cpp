/*
 * Lists the serial ports, or sends one text to the device and prints the log lines the exchange
 * added. The send path checks its argument before openSession, so a usage error never gets as far
 * as a port.
 */
#include "link/hardware_serial_port.h"
#include "link/sendable_text.h"
#include "link/serial_error.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/commands.h"

int runPorts(const CliOptions &)
{
    HardwareSerialPort port;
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
    if (!sendableText(text)) {
        err() << "send takes one command: '" << escapedText(text)
              << "' holds a line end, a NUL or a character beyond Latin-1" << Qt::endl;
        return ExitUsage;
    }
    CliSession session;
    if (const int code = openSession(options, session); code != ExitDone)
        return code;
    // Taken after openSession, so what opening the session logged stays out of the printed lines,
    // on success and on error alike.
    const int from = session.log.lineCount();
    QString reply;
    try {
        reply = session.link.queryLogged(text);
    } catch (const SerialError &error) {
        printLogSince(session, from);
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
    printLogSince(session, from);
    // Any non-empty reply gives ExitDone, whatever it says.
    return reply.isEmpty() ? ExitRefused : ExitDone;
}
