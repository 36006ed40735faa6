/*
 * Carries out backup, restore and verify for one controller, and prepares them for several.
 * Preparation checks arguments and reads input files before any port opens, then returns an exit
 * code with a job that is called once per unit. Each job opens its own session, identifies the
 * controller and then reads or replays the backup lines. Link exceptions end as exit codes with a
 * message saying how far the run got.
 */
#include "backup/backup_compare.h"
#include "backup/backup_file.h"
#include "backup/backup_lines.h"
#include "backup/backup_messages.h"
#include "backup/replay.h"
#include "device/bus_id.h"
#include "device/connect_sequence.h"
#include "link/link.h"
#include "link/serial_error.h"
#include "tools/cli/batch.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/commands.h"
#include "tools/cli/unit_scope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace
{

const QString kStandardStream = QStringLiteral("-");

// Returns the code, so that a caller can print and leave in one statement.
int usageError(const QString &text)
{
    err() << text << Qt::endl;
    return ExitUsage;
}

// Opens the port and identifies the controller, whose profile decides what a backup
// holds: by the connect scan, or at --speed K by the same probe at that speed alone. On
// RS485 the unit of --id is then asked its version, as choosing its bus ID does.
int identify(const CliOptions &options, CliSession &session, int &profile)
{
    // The bus mode and ID are set before connecting, since the probes already go out over this
    // link.
    session.link.setRs485(options.rs485);
    session.link.setRs485Id(options.id);
    // Index 0 is a valid speed; only a negative value means that none was given and the speeds are
    // to be scanned.
    const ConnectOutcome connected = options.speed >= 0
                                         ? connectAtSpeed(session.link, options.port, options.speed)
                                         : connectDevice(session.link, options.port);
    if (!connected.found) {
        err() << noDeviceText(options) << Qt::endl;
        return ExitNoDevice;
    }
    QString identification = connected.identification;
    profile = connected.profile;
    if (options.rs485) {
        const BusIdOutcome selected = selectBusId(session.link, options.id);
        // The last exchange must still be the one selectBusId made, so nothing may be sent between
        // the two calls. A controller found by the scan does not prove that the unit with this ID
        // is there.
        if (!answer(session.link.lastExchange())) {
            err() << deviceMessageText(DeviceMessage::NoDevice) << " ("
                  << forErr(replyFault(session)) << ')' << Qt::endl;
            return ExitNoDevice;
        }
        // The unit's own answer replaces what the scan found, which may have come from another
        // unit on the bus.
        identification = selected.identification;
        profile = selected.profile;
    }
    // Noted only once a controller has answered; both early returns above leave without an
    // identity.
    noteIdentity(identification, profile);
    // An unrecognised version is a warning, not a failure: the caller goes on with the negative
    // profile.
    if (profile < 0)
        err() << versionErrorText(identification)
              << "; every step but the version read is carried out" << Qt::endl;
    return ExitDone;
}

// ExitDone, or why standard output took not every byte: a reader that went away (141,
// nothing said) or a failed write (4).
int writeStandardOutput(const QByteArray &bytes)
{
    QFile output;
    // The flush belongs to the test, because a write that only reached the buffer can still fail
    // there.
    if (output.open(stdout, QIODevice::WriteOnly) && output.write(bytes) == bytes.size() &&
        output.flush())
        return ExitDone;
    if (standardOutputClosed())
        return ExitOutputClosed;
    err() << "varo-cli: cannot write the backup to standard output: " << output.errorString()
          << Qt::endl;
    return ExitOutputFailed;
}

// The unanswered entries are indexes into the backup's lines, and the reasons run parallel to
// them. A missing reason prints as empty text, but each index must be valid.
void printUnanswered(const BackupOutcome &backup)
{
    noteListed(backup.unansweredLines());
    err() << backup_text::unanswered() << " (these lines got no value from the device)" << Qt::endl;
    for (qsizetype i = 0; i < backup.unanswered.size(); ++i)
        err() << "  \"" << forErr(backup.lines.at(backup.unanswered.at(i)))
              << "\": " << forErr(backup.reasons.value(i)) << Qt::endl;
}

QString stepsDone(const CountingProgress &progress)
{
    return QStringLiteral("after %1 of %2 steps").arg(progress.done()).arg(progress.total());
}

// Gives the no-device code even when the link broke after an answer; resultText tells the two
// apart by the identification.
int serialFailure(const SerialError &error)
{
    err() << error.text() << Qt::endl;
    return ExitNoDevice;
}

// What a replay that ended early did: the tables it rewrote, the one it left partial, and
// that nothing went to flash: "; table 1 written whole; nothing stored to flash".
QString replayDoneText(const QStringList &lines, int sent, ReplayBreak how, bool store)
{
    // Each part brings its own leading "; ", so the text can be appended to any message and is
    // empty when there is nothing to tell. With table 2 partial and storing asked for: "; table 2
    // on the device holds part of its positions; nothing stored to flash".
    const TablesTouched touched = tablesTouched(lines, sent, how);
    QString text;
    if (const QString whole = tablesWrittenText(touched.whole); !whole.isEmpty())
        text += QStringLiteral("; ") + whole;
    if (touched.partial > 0)
        text += QStringLiteral("; table %1 on the device holds part of its positions")
                    .arg(touched.partial);
    if (store)
        text += QStringLiteral("; nothing stored to flash");
    return text;
}

// Identification and replay have separate handlers because a failure in the first comes before any
// line is sent, while one in the second may leave the tables changed.
int restoreUnit(const CliOptions &options, const QStringList &lines, bool store)
{
    CliSession session;
    int profile = -1;
    ReplayOutcome replay;
    CountingProgress progress(QStringLiteral("restore"));
    // Shared by the three ways a stop can arrive: during identification with 0 lines sent, as an
    // exception inside the replay, or as a replay that ended itself between tables.
    const auto stopped = [&](int sent) {
        progress.finish();
        return stoppedRun(QStringLiteral("restore stopped after %1 of %2 lines%3")
                              .arg(sent)
                              .arg(lines.size())
                              .arg(replayDoneText(lines, sent, ReplayBreak::Stopped, store)));
    };
    try {
        if (const int code = identify(options, session, profile); code != ExitDone)
            return code;
    } catch (const SerialError &error) {
        return serialFailure(error);
    } catch (const LinkStopped &) {
        return stopped(0);
    }
    try {
        // The replay stops between tables, never inside one.
        replay = replayBackup(session.link, lines, store, progress.report(), stopRequested);
    } catch (const SerialError &error) {
        progress.finish();
        err() << error.text() << Qt::endl;
        // A table begun and not ended is neither the old one nor the new: say which.
        const int sent = progress.done();
        if (sent < lines.size() && tablesTouched(lines, sent, ReplayBreak::LineFailed).partial > 0)
            err() << QStringLiteral("restore broke off at line %1 of %2%3")
                         .arg(sent + 1)
                         .arg(lines.size())
                         .arg(replayDoneText(lines, sent, ReplayBreak::LineFailed, store))
                  << Qt::endl;
        return ExitNoDevice;
    } catch (const LinkStopped &) {
        // The cap keeps a step count beyond the last line from being reported as more lines than
        // the file has.
        return stopped(std::min(progress.done(), int(lines.size())));
    }
    // Must come before the look at the failed lines: a stopped replay with none failed would
    // otherwise be announced as restored.
    if (replay.stopped)
        return stopped(replay.sent);
    progress.finish();
    if (replay.failed.isEmpty()) {
        out() << backup_text::restored() << Qt::endl;
        return ExitDone;
    }
    // Lines that were not set do not end the replay; they are listed afterwards and make the
    // result a refusal.
    noteListed(replay.failed);
    out() << backup_text::notSet() << Qt::endl;
    for (const QString &line : replay.failed)
        out() << forOut(line) << Qt::endl;
    return ExitRefused;
}

// Reads the device with the same writeBackupLines call that a backup uses and compares the two
// sets of lines, so nothing is compared until the whole device has been read.
int verifyUnit(const CliOptions &options, const QStringList &lines)
{
    CliSession session;
    int profile = -1;
    BackupOutcome device;
    CountingProgress progress(QStringLiteral("verify"));
    try {
        if (const int code = identify(options, session, profile); code != ExitDone)
            return code;
        device = writeBackupLines(session.link, profile, progress.report());
    } catch (const SerialError &error) {
        return serialFailure(error);
    } catch (const LinkStopped &) {
        progress.finish();
        return stoppedRun(
            QStringLiteral("verify stopped %1; nothing compared").arg(stepsDone(progress)));
    }
    progress.finish();
    const QStringList diff = backupDiff(lines, device.lines);
    noteListed(diff);
    // Differences are printed before the unanswered lines are considered, so a run with both shows
    // both.
    for (const QString &line : diff)
        out() << forOut(line) << Qt::endl;
    // Lines the device gave no value for cannot be said to agree with the file.
    if (!device.unanswered.isEmpty()) {
        printUnanswered(device);
        return ExitRefused;
    }
    // Success needs both no difference and no unanswered line.
    if (!diff.isEmpty())
        return ExitRefused;
    out() << "no differences" << Qt::endl;
    return ExitDone;
}

} // namespace

// Nothing is written until the reading is over, so a stop or a serial error leaves any existing
// file as it was.
int runBackup(const CliOptions &options)
{
    if (options.args.size() != 1)
        return usageError(QStringLiteral("backup takes FILE (\"-\": standard output)"));
    const QString name = options.args.first();
    CliSession session;
    int profile = -1;
    BackupOutcome backup;
    CountingProgress progress(QStringLiteral("backup"));
    try {
        if (const int code = identify(options, session, profile); code != ExitDone)
            return code;
        backup = writeBackupLines(session.link, profile, progress.report());
    } catch (const SerialError &error) {
        return serialFailure(error);
    } catch (const LinkStopped &) {
        progress.finish();
        return stoppedRun(
            QStringLiteral("backup stopped %1; no file written").arg(stepsDone(progress)));
    }
    progress.finish();
    // The device is no longer needed, so the port is released before the output is written.
    session.link.close();
    const bool toStandardOutput = name == kStandardStream;
    if (toStandardOutput) {
        if (const int code = writeStandardOutput(backupFileBytes(backup.lines)); code != ExitDone)
            return code;
    } else if (const SaveOutcome saved = saveBackupFile(name, backup.lines); !saved.saved) {
        err() << forErr(saved.error) << Qt::endl;
        return ExitRefused;
    }
    // When the backup itself went to standard output, the closing message goes to standard error,
    // so that a redirected file holds only the backup's bytes.
    if (backup.unanswered.isEmpty()) {
        (toStandardOutput ? err() : out()) << backup_text::saved() << Qt::endl;
        return ExitDone;
    }
    // The file holds every line read, but not every value: that is no completed backup.
    printUnanswered(backup);
    return ExitRefused;
}

// Every check covers all ports before the first one is opened, so a bad name among many stops the
// whole run. A failed check returns its code with an empty job, which must not be called.
PreparedCommand prepareBackupFolder(const CliOptions &options)
{
    if (options.args.size() != 1 || options.args.first() == kStandardStream)
        return {usageError(QStringLiteral("backup of several units takes an existing FOLDER, "
                                          "which gets one file per unit")),
                {}};
    QSet<QString> bases;
    for (const QString &port : options.ports) {
        const QString base = portFileBase(port);
        if (base.isEmpty())
            return {usageError(QStringLiteral("port %1 has no base name fit for a file name "
                                              "(printable ASCII, no path separator, no \"..\")")
                                   .arg(controlsEscaped(port))),
                    {}};
        // Two paths can end alike: /dev/ttyUSB0 and /tmp/ttyUSB0 both give ttyUSB0, and the later
        // backup would replace the earlier. Named bus IDs do not help, since both ports get the
        // same IDs.
        if (bases.contains(base))
            return {usageError(QStringLiteral("two ports have the base name %1; their backups "
                                              "would need the same file")
                                   .arg(base)),
                    {}};
        bases.insert(base);
    }
    const QString folder = options.args.first();
    // The folder is not created here; a missing one is a refusal, not a usage error.
    if (!QFileInfo(folder).isDir()) {
        err() << forErr(QStringLiteral("%1 is not an existing folder").arg(folder)) << Qt::endl;
        return {ExitRefused, {}};
    }
    // The folder is captured by value because the job outlives this function. Each unit's argument
    // becomes one file path, which satisfies runBackup's demand for a single argument: folder
    // "saved" and port ttyUSB0 give "saved/ttyUSB0.txt".
    return {ExitDone, [folder](const CliOptions &unit) {
                CliOptions one = unit;
                one.args = QStringList{QDir(folder).filePath(unitFileName(unit))};
                return runBackup(one);
            }};
}

PreparedCommand prepareRestore(const CliOptions &options)
{
    QStringList args = options.args;
    // The switch may stand before or after the file, and repeating it changes nothing. It is
    // removed from a copy, so the options still hold the command as typed.
    const bool store = args.removeAll(QStringLiteral("--store")) > 0;
    if (args.size() != 1)
        return {usageError(QStringLiteral("restore takes FILE (\"-\": standard input) and "
                                          "optionally --store")),
                {}};
    // The file is read before the port opens, so that a file that cannot be used sends
    // nothing at all.
    const BackupFileRead file = readLinesOf(args.first());
    if (!file.lines) {
        err() << forErr(file.error) << Qt::endl;
        return {ExitRefused, {}};
    }
    // The job holds its own copy of the lines, so one read, even of standard input, serves every
    // unit. Units on several ports may use it at the same time, so the lines must stay unchanged.
    return {ExitDone, [lines = *file.lines, store](const CliOptions &unit) {
                return restoreUnit(unit, lines, store);
            }};
}

int runRestore(const CliOptions &options)
{
    return runPrepared(prepareRestore(options), options);
}

PreparedCommand prepareVerify(const CliOptions &options)
{
    if (options.args.size() != 1)
        return {usageError(QStringLiteral("verify takes FILE (\"-\": standard input)")), {}};
    // Read once, before any port opens, and then compared with each unit in turn or in parallel.
    const BackupFileRead file = readLinesOf(options.args.first());
    if (!file.lines) {
        err() << forErr(file.error) << Qt::endl;
        return {ExitRefused, {}};
    }
    return {ExitDone,
            [lines = *file.lines](const CliOptions &unit) { return verifyUnit(unit, lines); }};
}

// Takes the same preparation as a run over several units, so the argument and file checks are the
// same for one.
int runVerify(const CliOptions &options)
{
    return runPrepared(prepareVerify(options), options);
}
