/*
 * Provides the streams, the opening of the link and the log printing that command-line runs share.
 * Failures to open are printed here and returned as exit codes, so callers need no handler for
 * them.
 */
#include "tools/cli/cli_session.h"

#include "device/connect_sequence.h"
#include "link/serial_error.h"

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int openSession(const CliOptions &options, CliSession &session)
{
    session.link.setRs485(options.rs485);
    session.link.setRs485Id(options.id);
    try {
        // Speed 0 counts as given. On this path success means only that the open did not throw; no
        // identification is looked at.
        if (options.speed >= 0) {
            session.port.setPortName(options.port);
            session.link.openAtSpeed(options.speed);
            return ExitDone;
        }
        // Without a speed the controller is found as the window's connect button does;
        // an unrecognised version still leaves a working link.
        const ConnectOutcome connected = connectDevice(session.link, options.port);
        if (!connected.found) {
            err() << deviceMessageText(connected.message) << Qt::endl;
            return ExitNoDevice;
        }
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
    return ExitDone;
}

// Pass the log's earlier line count as the start; if nothing was added since, nothing is printed.
void printLogSince(const CliSession &session, int from)
{
    const QStringList &lines = session.log.lines();
    for (int i = from; i < lines.size(); ++i)
        out() << lines.at(i) << Qt::endl;
}
