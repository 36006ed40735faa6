#include "cli/cli_session.h"

#include "cli/log_file.h"
#include "cli/standard_streams.h"
#include "cli/unit_scope.h"
#include "device/bus_id.h"
#include "device/connect_sequence.h"
#include "link/command_line.h"
#include "link/port_address.h"
#include "link/serial_error.h"
#include "link/speeds.h"

#include <QFile>
#include <QStringDecoder>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <poll.h>
#endif

QString controlsEscaped(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            safe += QStringLiteral("\\x") +
                    QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            safe += ch;
    }
    return safe;
}

namespace
{

// Set once standard output's reader has gone: from then on nothing more is said.
std::atomic<bool> g_outputGone = false;

// Takes every byte and keeps none.
class DiscardingDevice : public QIODevice
{
public:
    DiscardingDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override { return size; }
};

} // namespace

QTextStream &standardOut()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &standardErr()
{
    static QTextStream stream(stderr);
    // A write to standard output that failed since, because its reader went away, counts.
    if (!g_outputGone.load() && standardOut().status() != QTextStream::Ok && standardOutputClosed())
        g_outputGone = true;
    if (!g_outputGone.load())
        return stream;
    static DiscardingDevice nowhere;
    static QTextStream quiet(&nowhere);
    return quiet;
}

QTextStream &out()
{
    if (UnitScope *unit = UnitScope::current(); unit && unit->out())
        return *unit->out();
    return standardOut();
}

QTextStream &err()
{
    if (UnitScope *unit = UnitScope::current())
        return unit->err();
    return standardErr();
}

namespace
{

// Lock-free atomics, so that the signal handler may touch them.
std::atomic<bool> g_stopRequested = false;
std::atomic<int> g_sessionsOpen = 0;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void requestStop()
{
    g_stopRequested = true;
    // Nothing is on the wire yet: the run can end at once.
    if (g_sessionsOpen.load() == 0) {
        restoreConsole();
        ::_exit(ExitInterrupted);
    }
}

#ifdef Q_OS_WIN
// Runs on a thread of its own. Ctrl+C and Ctrl+Break stop the run as INT does. Closing the
// console ends the process once this returns, so the handler waits (Windows grants about
// five seconds) for the run to finish its transaction and close the port.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT &&
        event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT)
        return FALSE;
    requestStop();
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        for (int waited = 0; g_sessionsOpen.load() > 0 && waited < 4500; waited += 50)
            ::Sleep(50);
    }
    return TRUE;
}
#else
extern "C" void onStopSignal(int)
{
    requestStop();
}
#endif

} // namespace

void installStopHandlers()
{
#ifdef Q_OS_WIN
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // A reader that went away shows as a failed write, which ends the run cleanly.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool stopRequested()
{
    return g_stopRequested.load();
}

StopsAsked::StopsAsked()
{
    ++g_sessionsOpen;
}

StopsAsked::~StopsAsked()
{
    --g_sessionsOpen;
}

CliSession::CliSession()
{
    ++g_sessionsOpen;
    link.setStopRequest(stopRequested);
    attachLogFile(link, port);
}

CliSession::~CliSession()
{
    link.close();
    --g_sessionsOpen;
}

int openSession(const CliOptions &options, CliSession &session)
{
    session.link.setRs485(options.rs485);
    session.link.setRs485Id(options.id);
    try {
        if (options.speed >= 0) {
            session.port.setPortName(options.port);
            session.link.openAtSpeed(options.speed);
            return ExitDone;
        }
        // Without a speed the controller is found as the window's connect button does;
        // an unrecognised version still leaves a working link.
        const ConnectOutcome connected = connectDevice(session.link, options.port);
        if (!connected.found) {
            err() << noDeviceText(options) << Qt::endl;
            return ExitNoDevice;
        }
        session.scannedProfile = connected.profile;
        // On a bus the scan meets the bus, not yet the unit.
        if (!options.rs485)
            noteIdentity(connected.identification, connected.profile);
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
    return ExitDone;
}

std::optional<int> identifiedProfile(const CliOptions &options, CliSession &session)
{
    if (!session.scannedProfile || !options.rs485)
        return session.scannedProfile;
    return selectBusId(session.link, options.id).profile;
}

QString forOut(const QString &text)
{
    static const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    return terminal ? controlsEscaped(text) : text;
}

QString forErr(const QString &text)
{
    static const bool terminal = ::isatty(STDERR_FILENO) == 1;
    return terminal ? controlsEscaped(text) : text;
}

QString noDeviceText(const CliOptions &options)
{
    // A raw TCP server's line is tried once, at the server's own speed.
    if (const std::optional<PortAddress> address = parsePortAddress(options.port);
        address && address->scheme == PortAddress::Scheme::RawTcp)
        return deviceMessageText(DeviceMessage::NoDevice) +
               QStringLiteral(" (no device found on %1 at the server's speed)").arg(options.port);
    // At --speed K only that speed is tried; the RS485 way tries the bus at the first speed.
    const QString speeds = options.speed >= 0 && options.speed < int(kBaudRates.size())
                               ? QString::number(kBaudRates[std::size_t(options.speed)])
                           : options.rs485
                               ? QString::number(kBaudRates.front())
                               : QString::number(kBaudRates.front()) + QStringLiteral(" to ") +
                                     QString::number(kBaudRates.back());
    return deviceMessageText(DeviceMessage::NoDevice) +
           QStringLiteral(" (no device found on %1 at %2 baud)").arg(forErr(options.port), speeds);
}

QString versionErrorText(const QString &identification)
{
    return deviceMessageText(DeviceMessage::VersionError) +
           QStringLiteral(" (identification %1 is not in the table)").arg(forErr(identification));
}

void printLogSince(const CliSession &session, int from)
{
    const QStringList &lines = session.log.lines();
    for (int i = from; i < lines.size(); ++i)
        out() << forOut(deviceText(lines.at(i))) << Qt::endl;
}

BackupFileRead readLinesOf(const QString &name)
{
    if (name != u"-")
        return readBackupFile(name);
    const QString shown = QStringLiteral("- (standard input)");
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return {std::nullopt, cannotOpenFileText(shown, input.errorString())};
    return readBackupDevice(input, shown);
}

QString deviceText(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString decoded = utf8(bytes);
    return utf8.hasError() ? text : decoded;
}

QString replyFault(const CliSession &session)
{
    const Exchange &exchange = session.link.lastExchange();
    if (const QString missing = missingAnswerText(exchange); !missing.isEmpty())
        return missing;
    return QStringLiteral("the device answered '%1' (%2 on %3)")
        .arg(escapedText(*answer(exchange)), escapedText(exchange.command), exchange.port);
}

int finishOkReply(const CliSession &session, int from, const QString &reply)
{
    if (answer(session.link.lastExchange())) {
        printLogSince(session, from);
        if (reply == u"OK")
            return ExitDone;
    }
    err() << forErr(replyFault(session)) << Qt::endl;
    return ExitRefused;
}

CountingProgress::CountingProgress(const QString &action)
    : m_terminal(action), m_show(m_terminal.report())
{
}

ProgressReport CountingProgress::report()
{
    return [this](int done, int total) {
        m_done = done;
        m_total = total;
        reportProgress(m_show, done, total);
    };
}

bool standardOutputLost()
{
    if (g_outputGone.load())
        return true;
    // A unit of a batch keeps its lines; the batch prints them and asks then.
    if (outputKept())
        return false;
    QTextStream &stream = standardOut();
    stream.flush();
    const bool failed =
        stream.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout);
    if (!failed || !standardOutputClosed())
        return false;
    g_outputGone = true;
    return true;
}

bool standardOutputGone()
{
    return g_outputGone.load();
}

bool standardOutputClosed()
{
#ifdef Q_OS_WIN
    // No signal tells, and the pipe cannot be asked: a write to a pipe fails only when its
    // reader has gone (ERROR_NO_DATA on Windows, ERROR_PIPE_NOT_CONNECTED under Wine).
    return ::GetFileType(::GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_PIPE;
#else
    pollfd output{STDOUT_FILENO, POLLOUT, 0};
    return ::poll(&output, 1, 0) == 1 && (output.revents & POLLERR) != 0;
#endif
}

int stoppedRun(const QString &what)
{
    err() << what << Qt::endl;
    return ExitInterrupted;
}
