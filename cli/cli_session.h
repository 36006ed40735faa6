#pragma once

#include "backup/backup_file.h"
#include "cli/cli_options.h"
#include "cli/terminal_progress.h"
#include "link/link.h"
#include "link/named_port.h"
#include "link/traffic_log.h"

#include <QTextStream>
#include <optional>

// INT, TERM and HUP end the run. Before a port is open they end it at once with exit code
// 130; while a session holds one they only ask it to stop, so that the transaction on the
// wire finishes, nothing more is sent and the port is closed with its settings restored.
// A closed standard output is not a signal: writes to it fail and the run ends with 141.
void installStopHandlers();
// Whether INT, TERM or HUP has come.
bool stopRequested();

// While it lives, a stop signal only asks the run to stop, as while a session is open: a
// batch holds one from when its units start until every result is printed.
class StopsAsked
{
public:
    StopsAsked();
    ~StopsAsked();
    StopsAsked(const StopsAsked &) = delete;
    StopsAsked &operator=(const StopsAsked &) = delete;
};

// The port, the traffic log and the link that one command-line run works with. While it
// lives, a stop signal stops the link before its next command (LinkStopped).
struct CliSession {
    CliSession();
    ~CliSession();
    CliSession(const CliSession &) = delete;
    CliSession &operator=(const CliSession &) = delete;

    NamedPort port;
    TrafficLog log;
    Link link{port, log};
    // The profile the connect scan found; nothing when the speed was given and no scan ran.
    std::optional<int> scannedProfile;
};

// The streams a command writes to: those of the unit running on this thread, when one
// keeps them, else the process's standard output and error.
QTextStream &out();
QTextStream &err();
// The process's own streams; from several threads only under one lock.
QTextStream &standardOut();
QTextStream &standardErr();

// Opens the port of the options on the way they name, ready for commands. Returns
// ExitDone, or the exit code after printing why it failed.
int openSession(const CliOptions &options, CliSession &session);

// The device profile, once the connect scan has run: a bus unit is asked under its own ID
// first, since the scan alone cannot tell the units apart. Nothing without a scan.
std::optional<int> identifiedProfile(const CliOptions &options, CliSession &session);

// Text from the device or a file as it is to be written to standard output or standard
// error: where that stream is a terminal, every control character is written as \xHH so
// that the text cannot drive the terminal; to a pipe or a file it goes as it came.
QString forOut(const QString &text);
QString forErr(const QString &text);
// The text with every control character written as \xHH, wherever it goes.
QString controlsEscaped(const QString &text);

// The window's message, followed by its English meaning and the facts that help.
QString noDeviceText(const CliOptions &options);
QString versionErrorText(const QString &identification);

// A line the link took byte by byte, each byte a character: where the bytes are UTF-8, the
// text they encode, so that it is echoed as the device meant it.
QString deviceText(const QString &text);

// The lines of the file, or of standard input for "-", read as a restore reads its file:
// the same line ends, size limit and refusals, each naming the file and the reason.
BackupFileRead readLinesOf(const QString &name);

// Prints the traffic-log lines added since line `from`.
void printLogSince(const CliSession &session, int from);

// Why the last exchange got no answer, or what the answer was that was not wanted, in
// English with the command, the port and the unit.
QString replyFault(const CliSession &session);

// Ends a command whose one reply must be "OK": the traffic since `from` on standard output
// and ExitDone, or why not on standard error and ExitRefused.
int finishOkReply(const CliSession &session, int from, const QString &reply);

// Counts what a long procedure has done for the message of a stopped run, and shows it on
// a terminal.
class CountingProgress
{
public:
    explicit CountingProgress(const QString &action);
    ProgressReport report();
    // Takes the progress line off the terminal before the result is printed.
    void finish() { m_terminal.clear(); }
    int done() const { return m_done; }
    int total() const { return m_total; }

private:
    TerminalProgress m_terminal;
    ProgressReport m_show;
    int m_done = 0;
    int m_total = 0;
};

// Whether standard output is a pipe whose reader has gone.
bool standardOutputClosed();
// Flushes standard output and tells whether its reader has gone, so that the run ends with
// 141: from then on standard error says nothing more either.
bool standardOutputLost();
// Whether that was found out already.
bool standardOutputGone();

// Says on standard error that the run was stopped and what was done ("restore stopped
// after 12 of 46 lines; nothing stored"), and gives the exit code for it.
int stoppedRun(const QString &what);
