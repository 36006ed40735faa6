// The backup file reader, the restore that replays it and verify's comparison, for any file
// and any backup a device gives. A file holding a NUL byte is refused; a file read has no line
// end inside a line; the lines our writer writes read back as they were; a restore sends
// exactly the lines a command may carry, each as one command; a file compared with itself
// shows no difference, and a file and a device's backup differ whichever side is the file,
// every difference marked as the file's or the device's.
// The data: the file's bytes, then the device's backup lines; from the end, one or two bytes
// say where the file ends.
#include "backup/backup_compare.h"
#include "backup/backup_file.h"
#include "backup/replay.h"
#include "link/command_line.h"
#include "tests/fuzz/fuzz_support.h"

namespace
{

bool marked(const QStringList &diff)
{
    for (const QString &line : diff) {
        if (!line.startsWith(QStringLiteral("- ")) && !line.startsWith(QStringLiteral("+ ")))
            return false;
    }
    return true;
}

void checkRestore(const QStringList &lines)
{
    FuzzLink f;
    QList<QByteArray> sendable;
    QStringList unsendable;
    for (const QString &line : lines) {
        if (sendableText(line))
            sendable.append(line.toLatin1());
        else
            unsendable.append(line);
    }
    f.port.replies = QList<QByteArray>(sendable.size(), QByteArrayLiteral("OK\r\n"));
    const ReplayOutcome outcome = replayBackup(f.link, lines, false);
    FUZZ_CHECK(f.port.written == sendable);
    FUZZ_CHECK(outcome.failed == unsendable);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const auto split = data.ConsumeIntegralInRange<std::size_t>(0, data.remaining_bytes());
    const QByteArray file = bytesOf(data.ConsumeBytesAsString(split));
    const QByteArray device = bytesOf(data.ConsumeRemainingBytesAsString());

    const BackupFileRead read = backupLinesFromFileBytes(file, QStringLiteral("f.txt"));
    if (file.contains('\0'))
        FUZZ_CHECK(!read.lines && !read.error.isEmpty());
    if (!read.lines) {
        FUZZ_CHECK(!read.error.isEmpty());
        return 0;
    }
    const QStringList &lines = *read.lines;
    for (const QString &line : lines)
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));

    QStringList written;
    for (const QString &line : lines) {
        if (sendableText(line))
            written.append(line);
    }
    const BackupFileRead again =
        backupLinesFromFileBytes(backupFileBytes(written), QStringLiteral("g.txt"));
    FUZZ_CHECK(again.lines && *again.lines == written);

    checkRestore(lines);

    const QStringList onDevice = backupLinesFromBytes(device);
    FUZZ_CHECK(backupDiff(lines, lines).isEmpty());
    const QStringList diff = backupDiff(lines, onDevice);
    FUZZ_CHECK(marked(diff));
    FUZZ_CHECK(diff.isEmpty() == backupDiff(onDevice, lines).isEmpty());
    return 0;
}
