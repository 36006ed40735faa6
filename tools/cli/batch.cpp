/*
 * Runs one job on several controllers at once and gathers the results into a single exit code.
 * Each port gets its own thread, which takes that port's units one after another. A unit's lines
 * are kept while it runs and then published under a lock shared by the threads, together with its
 * report row. The summary is computed only after all threads have been joined. The single-unit
 * path shares the row building but runs on the calling thread.
 */
#include "tools/cli/batch.h"

#include "link/link.h"
#include "link/port_name.h"
#include "link/serial_error.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/report.h"
#include "tools/cli/terminal_progress.h"
#include "tools/cli/unit_scope.h"

#include <QDateTime>
#include <QMutex>
#include <QThread>
#include <memory>
#include <optional>
#include <vector>

namespace
{

struct Unit {
    QString port;
    // Set where units are told apart by bus ID.
    std::optional<int> busId;
};

// What one unit's run left behind, once it is over.
struct UnitResult {
    int code = ExitDone;
    QList<UnitScope::Line> lines;
    std::optional<QString> identification;
    std::optional<int> profile;
    QStringList listed;
    QDateTime ended;
};

// The port is escaped because the label goes straight to the output: /dev/ttyUSB0 with bus ID 7
// becomes "/dev/ttyUSB0#7", and without an ID just the port.
QString unitLabel(const Unit &unit)
{
    const QString port = controlsEscaped(unit.port);
    return unit.busId ? port + QLatin1Char('#') + QString::number(*unit.busId) : port;
}

// Narrows the single and the list fields alike, so that a job sees the same one unit whichever it
// reads, and unitCount of the copy is 1. Without a bus ID the id fields stay as they came.
CliOptions unitOptions(const CliOptions &options, const Unit &unit)
{
    CliOptions one = options;
    one.port = unit.port;
    one.ports = QStringList{unit.port};
    if (unit.busId) {
        one.id = *unit.busId;
        one.ids = QList<int>{*unit.busId};
    }
    return one;
}

// Built from the arguments as given to the run. A job that rewrites them in its own copy, as the
// folder backup does, leaves this text unchanged.
QString commandText(const CliOptions &options)
{
    return (QStringList{options.command} + options.args).join(QLatin1Char(' '));
}

// A unit that could not be reached at all had no device; one that answered and was then
// lost failed like any other.
QString resultText(const UnitResult &result)
{
    if (result.code == ExitDone)
        return QStringLiteral("ok");
    if (result.code == ExitInterrupted)
        return QStringLiteral("interrupted");
    if (result.code == ExitNoDevice && !result.identification)
        return QStringLiteral("no-device");
    return QStringLiteral("failed");
}

ReportRow reportRow(const CliOptions &unit, const UnitResult &result)
{
    ReportRow row;
    row.ended = result.ended;
    row.port = unit.port;
    // Follows the RS485 switch, not whether an ID was named: an RS485 run without one still
    // reports the ID it used, by default 1.
    row.busId = unit.rs485 ? QString::number(unit.id) : QString();
    row.identification = result.identification ? deviceText(*result.identification) : QString();
    row.profile = result.profile ? QString::number(*result.profile) : QString();
    row.command = commandText(unit);
    row.result = resultText(result);
    if (result.code == ExitDone)
        return row;
    // What the run listed as its result, else what it said went wrong.
    row.detail = result.listed;
    if (!row.detail.isEmpty())
        return row;
    // Only error lines are taken, since ordinary output does not explain a failure.
    for (const UnitScope::Line &line : result.lines) {
        if (line.error)
            row.detail.append(line.text);
    }
    return row;
}

// Call this after the job has returned and while its scope still exists. The end time is taken
// here, before any wait for the batch's lock, so it belongs to the unit and not to its printing.
UnitResult resultOf(int code, UnitScope &scope)
{
    UnitResult result;
    result.code = code;
    result.lines = scope.lines();
    result.identification = scope.identification;
    result.profile = scope.profile;
    result.listed = scope.listed;
    result.ended = QDateTime::currentDateTime();
    return result;
}

// Turns the two link exceptions into exit codes, because in a batch this runs at the top of a
// thread, where an exception must not escape.
int carriedOut(const UnitJob &job, const CliOptions &unit)
{
    try {
        return job(unit);
    } catch (const LinkStopped &) {
        return stoppedRun(QStringLiteral("%1 stopped; nothing more was sent").arg(unit.command));
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
}

// The units' results as they come in: printed whole under one lock, with the batch's
// progress line on a terminal, and their report rows.
class Batch
{
public:
    Batch(const CliOptions &options, const UnitJob &job)
        : m_options(options), m_job(job), m_total(unitCount(options)),
          m_noun(busIdsNamed(options) ? QStringLiteral("units") : QStringLiteral("ports")),
          m_progress(QString())
    {
    }

    // Runs on the port's own thread. The units share one port, so they must go in turn.
    void runPort(const QList<Unit> &units)
    {
        for (const Unit &unit : units) {
            const CliOptions one = unitOptions(m_options, unit);
            UnitResult result;
            // A stop does not cut the list short: each remaining unit still gets a result and a
            // row, so the number of codes reaches the total.
            if (stopRequested()) {
                result.code = ExitInterrupted;
                result.lines.append(
                    {true, QStringLiteral("stopped before it began; nothing was sent")});
                result.ended = QDateTime::currentDateTime();
            } else {
                // A new scope for each unit keeps the lines and identity of one out of the result
                // of the next.
                UnitScope scope(UnitScope::Output::Kept);
                result = resultOf(carriedOut(m_job, one), scope);
            }
            publish(unit, one, result);
        }
    }

    // Reads the shared fields without the lock, so every thread must have ended first.
    int finish()
    {
        m_progress.clear();
        int succeeded = 0;
        bool alike = true;
        bool interrupted = false;
        for (const int code : m_codes) {
            succeeded += code == ExitDone ? 1 : 0;
            alike = alike && code == m_codes.first();
            interrupted = interrupted || code == ExitInterrupted;
        }
        standardErr() << succeeded << " of " << m_total << ' ' << m_noun << " succeeded"
                      << Qt::endl;
        // A requested stop decides the exit code even when all units succeeded, and goes before a
        // report failure.
        if (stopRequested()) {
            if (!interrupted)
                standardErr() << "stopped; every unit had finished before the stop" << Qt::endl;
            return ExitInterrupted;
        }
        if (m_reportFailed)
            return ExitRefused;
        if (succeeded == m_total)
            return ExitDone;
        // A shared failure keeps its meaning: codes 3, 3, 3 give 3, while 3, 3, 0 or 3, 1, 1 give
        // 1. The list cannot be empty here, since zero units would have returned above.
        return succeeded == 0 && alike ? m_codes.first() : ExitRefused;
    }

private:
    void publish(const Unit &unit, const CliOptions &one, const UnitResult &result)
    {
        // Held to the end of the method, so that units' lines never mix, report rows are appended
        // one at a time, and the progress line is cleared and redrawn around whole results.
        const QMutexLocker locker(&m_lock);
        m_progress.clear();
        const QString prefix = unitLabel(unit) + QStringLiteral(": ");
        for (const UnitScope::Line &line : result.lines) {
            if (line.error) {
                standardErr() << prefix << line.text << '\n';
                continue;
            }
            standardOut() << prefix << line.text << '\n';
            // A reader that went away hears nothing more, the summary included.
            if (standardOutputLost())
                break;
        }
        standardErr().flush();
        // Reached even after the output loop broke off: a lost reader costs the printed lines, not
        // the row or the code.
        if (!m_options.report.isEmpty()) {
            const ReportRow row = reportRow(one, result);
            if (const QString problem = appendReport(m_options.report, {row}); !problem.isEmpty()) {
                standardErr() << prefix << forErr(problem) << "; " << unwrittenRowText(row)
                              << Qt::endl;
                m_reportFailed = true;
            }
        }
        m_codes.append(result.code);
        // The codes also serve as the count of finished units: two codes out of six ports read "2
        // of 6 ports done".
        m_progress.showText(
            QStringLiteral("%1 of %2 %3 done").arg(m_codes.size()).arg(m_total).arg(m_noun));
    }

    // Both references must outlive the batch, which copies neither.
    const CliOptions &m_options;
    const UnitJob &m_job;
    const qsizetype m_total;
    const QString m_noun;
    // Guards the progress line, the codes and the report flag for as long as threads run.
    QMutex m_lock;
    TerminalProgress m_progress;
    QList<int> m_codes;
    bool m_reportFailed = false;
};

} // namespace

bool busIdsNamed(const CliOptions &options)
{
    return options.rs485 && options.idGiven;
}

// Every ID is tried on every port: 2 ports with IDs 1, 2 and 3 make 6 units, and without named IDs
// 2.
qsizetype unitCount(const CliOptions &options)
{
    return options.ports.size() * (busIdsNamed(options) ? options.ids.size() : 1);
}

// An empty result means the name is unfit for a file. With no separator the index is -1 and the
// whole name is kept; /dev/ttyUSB0 gives ttyUSB0.
QString portFileBase(const QString &port)
{
    const qsizetype separator =
        std::max(port.lastIndexOf(QLatin1Char('/')), port.lastIndexOf(QLatin1Char('\\')));
    const QString base = port.mid(separator + 1);
    if (base.isEmpty() || base == u"." || base.contains(QLatin1String("..")))
        return {};
    for (const QChar ch : base) {
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7E)
            return {};
    }
    // COM3.txt would open the port COM3 on Windows; the same name everywhere, so that a
    // folder of backups means the same on every system.
    if (isWindowsDeviceName(base))
        return base + QStringLiteral("-port");
    return base;
}

// Expects a port whose base name was found fit beforehand, as prepareBackupFolder does. COM3 with
// named ID 5 gives "COM3-port-5.txt".
QString unitFileName(const CliOptions &unit)
{
    const QString id = busIdsNamed(unit) ? QLatin1Char('-') + QString::number(unit.id) : QString();
    return portFileBase(unit.port) + id + QStringLiteral(".txt");
}

int runBatch(const CliOptions &options, const UnitJob &job)
{
    // Tested before any thread exists, so an unusable report stops the batch with nothing sent.
    if (!options.report.isEmpty()) {
        if (const QString problem = reportProblem(options.report); !problem.isEmpty()) {
            err() << forErr(problem) << Qt::endl;
            return ExitRefused;
        }
    }
    Batch batch(options, job);
    std::vector<std::unique_ptr<QThread>> threads;
    for (const QString &port : options.ports) {
        QList<Unit> units;
        if (busIdsNamed(options)) {
            for (const int id : options.ids)
                units.append({port, id});
        } else {
            units.append({port, std::nullopt});
        }
        // The list is copied into the thread, but the batch is captured by reference and must stay
        // alive until the waits below are over.
        threads.emplace_back(QThread::create([&batch, units] { batch.runPort(units); }));
    }
    // From here on a stop lets every port finish its transaction and say how far it got.
    const StopsAsked asked;
    // All are started before the first wait; waiting in the same loop would run the ports one
    // after another.
    for (const auto &thread : threads)
        thread->start();
    for (const auto &thread : threads)
        thread->wait();
    return batch.finish();
}

int runReported(const CliOptions &options, const std::function<int()> &run)
{
    // Checked before anything is sent: a unit programmed without its row is not recorded.
    if (const QString problem = reportProblem(options.report); !problem.isEmpty()) {
        err() << forErr(problem) << Qt::endl;
        return ExitRefused;
    }
    UnitResult result;
    {
        // The inner block ends the scope before the report's own error is printed.
        UnitScope scope(UnitScope::Output::ErrorsCopied);
        result = resultOf(run(), scope);
    }
    const ReportRow row = reportRow(options, result);
    if (const QString problem = appendReport(options.report, {row}); !problem.isEmpty()) {
        err() << forErr(problem) << "; " << unwrittenRowText(row) << Qt::endl;
        // A missing row turns success into a refusal, but a run that had already failed keeps its
        // more telling code.
        return result.code == ExitDone ? ExitRefused : result.code;
    }
    return result.code;
}
