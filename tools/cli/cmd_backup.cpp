#include "backup/backup_file.h"
#include "backup/backup_lines.h"
#include "backup/backup_messages.h"
#include "backup/line_diff.h"
#include "backup/replay.h"
#include "device/bus_id.h"
#include "device/connect_sequence.h"
#include "link/serial_error.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/commands.h"
#include "tools/cli/terminal_progress.h"

#include <QFile>

namespace
{

const QString kStandardStream = QStringLiteral("-");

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
    session.link.setRs485(options.rs485);
    session.link.setRs485Id(options.id);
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
        if (selected.identification.isEmpty()) {
            err() << deviceMessageText(DeviceMessage::NoDevice) << Qt::endl;
            return ExitNoDevice;
        }
        identification = selected.identification;
        profile = selected.profile;
    }
    if (profile < 0)
        err() << versionErrorText(identification)
              << "; every step but the version read is carried out" << Qt::endl;
    return ExitDone;
}

// The lines of FILE, or of standard input for "-", read as the restore reads them.
std::optional<QStringList> readLines(const QString &name)
{
    if (name != kStandardStream)
        return readBackupFile(name);
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return std::nullopt;
    return backupLinesFromBytes(input.readAll());
}

bool writeStandardOutput(const QByteArray &bytes)
{
    QFile output;
    return output.open(stdout, QIODevice::WriteOnly) && output.write(bytes) == bytes.size() &&
           output.flush();
}

int serialFailure(const SerialError &error)
{
    err() << error.text() << Qt::endl;
    return ExitNoDevice;
}

BackupOutcome takeBackup(CliSession &session, int profile)
{
    TerminalProgress progress(QStringLiteral("backup"));
    return writeBackupLines(session.link, profile, progress.report());
}

} // namespace

int runBackup(const CliOptions &options)
{
    if (options.args.size() != 1)
        return usageError(QStringLiteral("backup takes FILE (\"-\": standard output)"));
    const QString name = options.args.first();
    CliSession session;
    int profile = -1;
    BackupOutcome backup;
    try {
        if (const int code = identify(options, session, profile); code != ExitDone)
            return code;
        backup = takeBackup(session, profile);
    } catch (const SerialError &error) {
        return serialFailure(error);
    }
    const bool toStandardOutput = name == kStandardStream;
    if (toStandardOutput) {
        if (!writeStandardOutput(backupFileBytes(backup.lines))) {
            err() << cannotCreateFileText(name) << Qt::endl;
            return ExitRefused;
        }
    } else if (const SaveOutcome saved = saveBackupFile(name, backup.lines); !saved.saved) {
        err() << forErr(saved.error) << Qt::endl;
        return ExitRefused;
    }
    (toStandardOutput ? err() : out()) << backup_text::saved() << Qt::endl;
    if (backup.unanswered.isEmpty())
        return ExitDone;
    err() << backup_text::unanswered() << Qt::endl;
    for (const QString &line : backup.unansweredLines())
        err() << "  \"" << forErr(line) << '"' << Qt::endl;
    return ExitRefused;
}

int runRestore(const CliOptions &options)
{
    QStringList args = options.args;
    const bool store = args.removeAll(QStringLiteral("--store")) > 0;
    if (args.size() != 1)
        return usageError(QStringLiteral("restore takes FILE (\"-\": standard input) and "
                                         "optionally --store"));
    // The file is read before the port opens, so that a file that cannot be read sends
    // nothing at all.
    const std::optional<QStringList> lines = readLines(args.first());
    if (!lines) {
        err() << forErr(cannotOpenFileText(args.first())) << Qt::endl;
        return ExitRefused;
    }
    CliSession session;
    int profile = -1;
    ReplayOutcome replay;
    try {
        if (const int code = identify(options, session, profile); code != ExitDone)
            return code;
        TerminalProgress progress(QStringLiteral("restore"));
        replay = replayBackup(session.link, *lines, store, progress.report());
    } catch (const SerialError &error) {
        return serialFailure(error);
    }
    if (replay.failed.isEmpty()) {
        out() << backup_text::restored() << Qt::endl;
        return ExitDone;
    }
    out() << backup_text::notSet() << Qt::endl;
    for (const QString &line : replay.failed)
        out() << forOut(line) << Qt::endl;
    return ExitRefused;
}

int runVerify(const CliOptions &options)
{
    if (options.args.size() != 1)
        return usageError(QStringLiteral("verify takes FILE (\"-\": standard input)"));
    const std::optional<QStringList> lines = readLines(options.args.first());
    if (!lines) {
        err() << forErr(cannotOpenFileText(options.args.first())) << Qt::endl;
        return ExitRefused;
    }
    CliSession session;
    int profile = -1;
    BackupOutcome device;
    try {
        if (const int code = identify(options, session, profile); code != ExitDone)
            return code;
        device = takeBackup(session, profile);
    } catch (const SerialError &error) {
        return serialFailure(error);
    }
    const QStringList diff = lineDiff(*lines, device.lines);
    if (diff.isEmpty()) {
        out() << "no differences" << Qt::endl;
        return ExitDone;
    }
    for (const QString &line : diff)
        out() << forOut(line) << Qt::endl;
    return ExitRefused;
}
