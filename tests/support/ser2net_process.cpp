#include "tests/support/ser2net_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace
{

constexpr int kStartMs = 5000;
constexpr int kStopMs = 2000;

// A port of the loopback address that nothing listens on at the moment.
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Whether something listens on the loopback port, read from the kernel's table: asking by
// connecting would make ser2net open its device.
bool listening(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local =
        "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // sl, local address, remote address, state (0A: listening).
        if (fields.size() > 3 && fields.at(1) == local && fields.at(3) == "0A")
            return true;
    }
    return false;
}

} // namespace

Ser2netProcess::Ser2netProcess(const QList<Line> &lines) : m_lines(lines)
{
    m_started = start();
}

Ser2netProcess::~Ser2netProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(kStopMs))
        kill();
}

bool Ser2netProcess::start()
{
    const QString program = QStandardPaths::findExecutable(
        QStringLiteral("ser2net"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    if (program.isEmpty()) {
        m_error = QStringLiteral("ser2net is not installed (tools/install-deps.sh installs it)");
        return false;
    }
    QByteArray config = "%YAML 1.1\n---\n";
    for (const Line &line : std::as_const(m_lines)) {
        const quint16 port = freePort();
        if (port == 0) {
            m_error = QStringLiteral("no free loopback port");
            return false;
        }
        m_ports.append(port);
        // nodelay: a reply that comes from the line byte by byte goes out at once, not held
        // back by Nagle's algorithm until the client's delayed acknowledgement.
        const QByteArray accepter =
            line.kind == Kind::Rfc2217 ? "telnet(rfc2217),tcp(nodelay)" : "tcp(nodelay)";
        config += "connection: &line" + QByteArray::number(m_ports.size()) + "\n" +
                  "  accepter: " + accepter + ",127.0.0.1," + QByteArray::number(port) + "\n" +
                  "  connector: serialdev," + line.device.toLocal8Bit() + ",9600o81,local\n" +
                  "  options:\n    chardelay: false\n";
    }
    QFile file(m_dir.filePath(QStringLiteral("ser2net.yaml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size()) {
        m_error = QStringLiteral("cannot write %1").arg(file.fileName());
        return false;
    }
    file.close();

    m_process.setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_LINUX
    // The server ends with the test, however the test ends.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    // In the foreground (-n), without UUCP lock files (-u), with its own configuration and
    // process-ID file.
    m_process.start(program, {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"),
                              file.fileName(), QStringLiteral("-P"),
                              m_dir.filePath(QStringLiteral("ser2net.pid"))});
    if (!m_process.waitForStarted(kStartMs)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(program, m_process.errorString());
        return false;
    }
    const QDeadlineTimer deadline(kStartMs);
    for (const quint16 port : std::as_const(m_ports)) {
        while (!listening(port)) {
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()) {
                m_error = QStringLiteral("ser2net did not listen on port %1: %2")
                              .arg(port)
                              .arg(QString::fromLocal8Bit(m_process.readAll()));
                return false;
            }
            QThread::msleep(5);
        }
    }
    return true;
}

QString Ser2netProcess::address(qsizetype line) const
{
    const QString scheme =
        m_lines.at(line).kind == Kind::Rfc2217 ? QStringLiteral("rfc2217") : QStringLiteral("tcp");
    return scheme + QStringLiteral("://127.0.0.1:") + QString::number(m_ports.at(line));
}

void Ser2netProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished(kStopMs);
}
