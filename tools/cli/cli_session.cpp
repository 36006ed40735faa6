#include "tools/cli/cli_session.h"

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
    session.port.setPortName(options.port);
    try {
        session.link.openAtSpeed(options.speed < 0 ? 0 : options.speed);
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
    return ExitDone;
}

void printLogSince(const CliSession &session, int from)
{
    const QStringList &lines = session.log.lines();
    for (int i = from; i < lines.size(); ++i)
        out() << lines.at(i) << Qt::endl;
}
