/*
 * Checks backup handling from raw bytes up to a replay over a scripted link. Byte arrays run
 * through the line splitter and the refusal checks, line lists through the CR LF writer and a save
 * to a real path, and pairs of line lists through a plain diff and a comparison by head.
 * Table-driven tests take rows from the slot with the suffix _data, whose column names must match
 * what the test fetches. Tests share no state: files live in a temporary folder per test, and the
 * process-wide size limit and signal handler are put back right after the save they surround.
 */
#include "backup/backup_compare.h"
#include "backup/backup_file.h"
#include "backup/line_diff.h"
#include "backup/replay.h"
#include "tests/support/scripted_link.h"
#include "tests/support/test_files.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

// The backup file's format, its reader and writer, and the comparison of verify.
class TstBackup : public QObject
{
    Q_OBJECT

private slots:
    void readerSplitsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("si0 1\r\nptc 1\r\n")
                               << QStringList{u"si0 1"_s, u"ptc 1"_s};
        QTest::newRow("LF only") << QByteArray("si0 1\nptc 1\n")
                                 << QStringList{u"si0 1"_s, u"ptc 1"_s};
        QTest::newRow("CR only") << QByteArray("si0 1\rptc 1\r")
                                 << QStringList{u"si0 1"_s, u"ptc 1"_s};
        QTest::newRow("last line without ending")
            << QByteArray("si0 1\r\nptc 1") << QStringList{u"si0 1"_s, u"ptc 1"_s};
        // The bytes are CR LF, LF, CR, then "si0 1" with LF and one more LF: three empty lines,
        // the text and one empty line. The ending after the last line does not open a sixth.
        QTest::newRow("empty lines are lines")
            << QByteArray("\r\n\n\rsi0 1\n\n") << QStringList{{}, {}, {}, u"si0 1"_s, {}};
        // CR LF counts as one ending in that order alone. Here LF closes "a", CR closes an empty
        // line, and "b" is left as a last line without an ending.
        QTest::newRow("LF CR is two endings")
            << QByteArray("a\n\rb") << QStringList{u"a"_s, {}, u"b"_s};
        // Blanks and tabs at either end survive. The trailing blank in "ifp " matters, because a
        // head with nothing after it stands for a value that was not answered.
        QTest::newRow("no trimming")
            << QByteArray(" si0 1 \t\r\nifp \r\n") << QStringList{u" si0 1 \t"_s, u"ifp "_s};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // B5 FF is not valid UTF-8, so each byte becomes the character with the same code, U+00B5
        // and U+00FF. This is the counterpart of the writer, which puts U+00B5 out as the single
        // byte B5.
        QTest::newRow("bytes that are no UTF-8 are read one by one")
            << QByteArray("isp \xB5\xFF\r\n") << QStringList{u"isp \u00B5\u00FF"_s};
        QTest::newRow("UTF-8 is read as UTF-8")
            << QByteArray("ifp \xE4\xB8\xAD\r\nsi0 1") << QStringList{u"ifp \u4E2D"_s, u"si0 1"_s};
        QTest::newRow("a UTF-8 byte-order mark is dropped")
            << QByteArray("\xEF\xBB\xBFsi0 1\r\n") << QStringList{u"si0 1"_s};
        // The mark is dropped at the very start of the file and nowhere else; on the second line
        // the same three bytes decode to the character U+FEFF and stay.
        QTest::newRow("a mark later on is text")
            << QByteArray("si0 1\n\xEF\xBB\xBF") << QStringList{u"si0 1"_s, u"\uFEFF"_s};
    }
    void readerSplitsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(backupLinesFromBytes(bytes), lines);
    }

    void writerEndsEveryLineWithCrLf()
    {
        // The list holds the two delicate cases of a round trip: "ifp " with its trailing blank,
        // and a character outside ASCII that has to come back from one byte.
        const QStringList lines{u"si0 1"_s, u"ifp "_s, u"od 10 20"_s, u"isp \u00B5"_s, u"ptc 1"_s};
        QCOMPARE(backupFileBytes(lines),
                 QByteArray("si0 1\r\nifp \r\nod 10 20\r\nisp \xB5\r\nptc 1\r\n"));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"backup.txt"_s);
        // The old content is longer than the new, 300 bytes against 37, so a save that overwrote
        // from the start without cutting the rest would show up in the comparison of the bytes.
        QVERIFY(writeFile(path, QByteArray(300, 'x')));
        const SaveOutcome saved = saveBackupFile(path, lines);
        QVERIFY(saved.saved);
        QVERIFY(saved.error.isEmpty());
        // The whole content is replaced and reads back as it was written.
        QCOMPARE(fileBytes(path), backupFileBytes(lines));
        QCOMPARE(readBackupFile(path).lines, lines);
    }

    // A file that is not a backup's plain text is refused whole, before any line is used:
    // a NUL byte, UTF-16 text, or a size no backup comes near.
    void readerRefusesWhatIsNoText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The length is passed because a QByteArray built from a bare literal ends at the first
        // NUL. Bytes are counted from 1 in the message: "ifp 1001" and CR LF take ten, so the NUL
        // is byte 11.
        QTest::newRow("a NUL byte between lines")
            << QByteArray("ifp 1001\r\n\0\r\nmul 3\r\n", 19)
            << u"it holds a NUL byte (byte 11); a backup file is plain text"_s;
        QTest::newRow("a NUL byte first") << QByteArray("\0si0 1\r\n", 8)
                                          << u"it holds a NUL byte (byte 1); a backup file is "
                                             u"plain text"_s;
        // These bytes contain NULs as well, yet the expected reason is UTF-16: that finding has to
        // take precedence over the NUL check, since it tells the user how to save the file.
        QTest::newRow("UTF-16 little-endian with its mark")
            << QByteArray("\xFF\xFEs\0i\0", 6) << u"it is UTF-16 text; save it as UTF-8 or ASCII"_s;
        QTest::newRow("UTF-16 big-endian with its mark")
            << QByteArray("\xFE\xFF\0s\0i", 6) << u"it is UTF-16 text; save it as UTF-8 or ASCII"_s;
        // The digits are written as \x30 and \x31 because a plain 0 or 1 straight after \0 would
        // be read as part of the octal escape and the NUL would be lost. Seven characters at two
        // bytes each give 14.
        QTest::newRow("UTF-16 without a mark") << QByteArray("s\0i\0\x30\0 \0\x31\0\r\0\n\0", 14)
                                               << u"it is UTF-16 text; save it as UTF-8 or ASCII"_s;
        // Together with the test of exactly 1 MiB this pins the limit from both sides: 1048576
        // bytes are taken, 1048577 are refused.
        QTest::newRow("one byte over 1 MiB")
            << QByteArray(1024 * 1024 + 1, 'a') << u"it is larger than 1 MiB"_s;
    }
    void readerRefusesWhatIsNoText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeFile(path, bytes));
        const BackupFileRead read = readBackupFile(path);
        QVERIFY(!read.lines);
        QCOMPARE(read.error, u"Cannot read file "_s + path + u": "_s + reason);
    }

    void readerTakesAFileOfExactly1MiB()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"big.txt"_s);
        QByteArray bytes;
        // Each line is 12 bytes with its ending, so the loop overshoots the limit a little and the
        // truncation afterwards cuts the last line short.
        while (bytes.size() < 1024 * 1024)
            bytes += "ptw 1 1000\r\n";
        bytes.truncate(1024 * 1024);
        QVERIFY(writeFile(path, bytes));
        const BackupFileRead read = readBackupFile(path);
        QVERIFY(read.lines);
        // Rounds up, because the cut line counts too: 1048576 / 12 is 87381 whole lines with 4
        // bytes left over, the text "ptw ", which makes 87382.
        QCOMPARE(read.lines->size(), (1024 * 1024 + 11) / 12);
    }

    // An endless source is read only as far as the limit.
    void readerStopsAnEndlessSource()
    {
        if (!QFile::exists(u"/dev/zero"_s))
            QSKIP("no /dev/zero here");
        const BackupFileRead read = readBackupFile(u"/dev/zero"_s);
        QVERIFY(!read.lines);
        // Every byte from this source is NUL, but the reason given is the size, so the limit is
        // applied before the content is looked at.
        QCOMPARE(read.error, u"Cannot read file /dev/zero: it is larger than 1 MiB"_s);
    }

    // A file in a folder with Chinese characters and blanks in its name is saved, replaced
    // whole by the next save, and read back; nothing else is left in the folder.
    void saveReplacesAFileWhosePathHoldsChineseAndBlanks()
    {
        QTemporaryDir dir;
        // The folder has to exist before the save; saving into a missing folder is an error, as
        // the next test shows.
        QVERIFY(QDir(dir.path()).mkpath(u"王小明/My Backups"_s));
        const QString folder = dir.filePath(u"王小明/My Backups"_s);
        const QString path = folder + u"/機台 1.txt"_s;
        QVERIFY(saveBackupFile(path, {u"si0 0"_s, u"ifp 1000"_s}).saved);
        // One line replaces two, so anything left from the first save would be read back as an
        // extra line.
        const SaveOutcome second = saveBackupFile(path, {u"si0 1"_s});
        QVERIFY2(second.saved, qPrintable(second.error));
        const BackupFileRead read = readBackupFile(path);
        QVERIFY2(read.lines, qPrintable(read.error));
        QCOMPARE(*read.lines, QStringList{u"si0 1"_s});
        // Hidden files are listed as well, so that a leftover working file with a leading dot
        // would also fail the test.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"機台 1.txt"_s});
    }

    void saveThatCannotCreateKeepsNothing()
    {
        QTemporaryDir dir;
        // The folder "missing" is not made, so creating the file fails before any content is
        // written.
        const QString path = dir.filePath(u"missing/backup.txt"_s);
        const SaveOutcome saved = saveBackupFile(path, {u"si0 0"_s});
        QVERIFY(!saved.saved);
        // The reason is named, not only the file, in the system's words.
#ifdef Q_OS_WIN
        QVERIFY2(saved.error.startsWith(u"Cannot create file "_s + path + u": "_s),
                 qPrintable(saved.error));
#else
        QCOMPARE(saved.error, u"Cannot create file "_s + path + u": No such file or directory"_s);
#endif
        QVERIFY(!QFile::exists(path));
#ifdef Q_OS_WIN
        // Reading the same path fails with "Cannot open" where saving said "Cannot create". On
        // Windows just this prefix is compared, as the system's text after it is not fixed here.
        const QString error = readBackupFile(path).error;
        QVERIFY2(error.startsWith(u"Cannot open file "_s + path + u": "_s), qPrintable(error));
#else
        QCOMPARE(readBackupFile(path).error,
                 u"Cannot open file "_s + path + u": No such file or directory"_s);
#endif
    }

    // A write that fails after part of the file is out, as on a full disk, leaves the
    // previous file whole.
    void saveFailingHalfwayKeepsTheOldFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("a file-size limit (setrlimit) is POSIX's");
#else
        QTemporaryDir dir;
        const QString path = dir.filePath(u"backup.txt"_s);
        const QByteArray old("si0 1\r\nptc 1\r\n");
        QVERIFY(writeFile(path, old));
        QStringList lines;
        // The 400 lines come to 4290 bytes with their endings, well past the limit of 1000 set
        // below, so the write has to break off partway.
        for (int i = 0; i < 400; ++i)
            lines.append(u"ptw 1 "_s + QString::number(i));

        // Exceeding the file-size limit raises SIGXFSZ, which ends the process by default.
        // Ignoring it makes the write return an error instead, which becomes the "File too large"
        // expected below.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &previous) == 0);
        rlimit small = previous;
        // Only the soft limit is lowered. A process without privileges cannot raise its hard limit
        // again, so touching that one would leave the rest of the run limited.
        small.rlim_cur = 1000;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const SaveOutcome saved = saveBackupFile(path, lines);
        // Limit and handler are restored before the first check on the result, because a failing
        // QVERIFY or QCOMPARE returns from the function at once and would leave both in force for
        // later tests.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!saved.saved);
        QCOMPARE(saved.error, u"Cannot write file "_s + path + u": File too large"_s);
        // The old bytes are still there although the save got partway, so the new content must not
        // go into the target before it is complete. The listing below also shows no partial file
        // beside it.
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"backup.txt"_s});
#endif
    }

    // A FIFO named as the target keeps its node and its reader gets the backup.
    void saveIntoAFifoWritesInPlace()
    {
#ifndef Q_OS_UNIX
        QSKIP("FIFOs are POSIX's");
#else
        QTemporaryDir dir;
        const QByteArray path = dir.filePath(u"pipe"_s).toLocal8Bit();
        QVERIFY(::mkfifo(path.constData(), 0600) == 0);
        // The reader is there before the writer, so that opening for writing does not wait.
        const int reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        // These 14 bytes fit in the pipe's buffer, so the save can finish in the same thread
        // before anything is read.
        const QStringList lines{u"si0 1"_s, u"ptc 1"_s};
        const SaveOutcome saved = saveBackupFile(QString::fromLocal8Bit(path), lines);
        char buffer[256];
        const auto n = ::read(reader, buffer, sizeof buffer);
        ::close(reader);
        // Checked after the reader is closed, since a failing check returns early and would
        // otherwise leak the descriptor.
        QVERIFY2(saved.saved, qPrintable(saved.error));
        // A failed read returns -1, and QByteArray takes a negative size to mean a NUL-terminated
        // string, which this uninitialized buffer is not. The clamp to 0 makes it an empty array
        // and a plain mismatch.
        QCOMPARE(QByteArray(buffer, int(std::max<ssize_t>(n, 0))), backupFileBytes(lines));
        struct stat node {
        };
        QVERIFY(::stat(path.constData(), &node) == 0);
        QVERIFY(S_ISFIFO(node.st_mode));
#endif
    }

    // A FIFO that nobody reads fails at once instead of blocking the program.
    void saveIntoAFifoWithoutReaderFails()
    {
#ifndef Q_OS_UNIX
        QSKIP("FIFOs are POSIX's");
#else
        QTemporaryDir dir;
        const QString path = dir.filePath(u"pipe"_s);
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        // Nobody has the FIFO open, and an ordinary blocking open for writing would wait here for
        // a reader. The test returning at all is therefore part of what it checks.
        const SaveOutcome saved = saveBackupFile(path, {u"si0 1"_s});
        QVERIFY(!saved.saved);
        QCOMPARE(saved.error, u"no reader on FIFO "_s + path);
#endif
    }

    // A device named as the target is written, never replaced; its write error is the
    // failure. The node is made here (as root) so that no system device is at stake.
    void saveIntoAFullDeviceFails()
    {
#ifndef Q_OS_UNIX
        QSKIP("device nodes are POSIX's");
#else
        QTemporaryDir dir;
        const QByteArray path = dir.filePath(u"full"_s).toLocal8Bit();
        // If the node cannot be made, the test is skipped and not failed, so a run without root
        // leaves writing to a device unchecked here.
        if (::mknod(path.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
            QSKIP("making a device node needs root");
        const SaveOutcome saved =
            saveBackupFile(QString::fromLocal8Bit(path), {u"si0 1"_s, u"ptc 1"_s});
        QVERIFY(!saved.saved);
        QCOMPARE(saved.error, u"Cannot write file "_s + QString::fromLocal8Bit(path) +
                                  u": No space left on device"_s);
        struct stat node {
        };
        QVERIFY(::stat(path.constData(), &node) == 0);
        // The node must still be a character device: a save that put a finished file in the
        // target's place would leave a regular file here.
        QVERIFY(S_ISCHR(node.st_mode));
#endif
    }

    void lineDiffOrdersLikeAUnifiedDiff_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("diff");
        const QStringList file{u"si0 0"_s,   u"ifp 1000"_s, u"ptc 1"_s,
                               u"ptw 1 5"_s, u"ptw 1 6"_s,  u"ptc 2"_s};
        QTest::newRow("equal") << file << file << QStringList{};
        QTest::newRow("both empty") << QStringList{} << QStringList{} << QStringList{};
        // Lines on both sides are left out, without context. The changed value gives a removal
        // followed by an addition, the missing entry a removal alone.
        QTest::newRow("one changed value, one missing entry")
            << file << QStringList{u"si0 0"_s, u"ifp 2000"_s, u"ptc 1"_s, u"ptw 1 5"_s, u"ptc 2"_s}
            << QStringList{u"- ifp 1000"_s, u"+ ifp 2000"_s, u"- ptw 1 6"_s};
        QTest::newRow("an added line")
            << QStringList{u"a"_s, u"c"_s} << QStringList{u"a"_s, u"b"_s, u"c"_s}
            << QStringList{u"+ b"_s};
        // A run of neighbouring changes is not paired up line by line as b/x, c/y; the removals b
        // and c come first, then the additions x and y.
        QTest::newRow("a run of changes keeps removals first")
            << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}
            << QStringList{u"a"_s, u"x"_s, u"y"_s, u"d"_s}
            << QStringList{u"- b"_s, u"- c"_s, u"+ x"_s, u"+ y"_s};
        QTest::newRow("everything changed") << QStringList{u"a"_s} << QStringList{u"b"_s, u"c"_s}
                                            << QStringList{u"- a"_s, u"+ b"_s, u"+ c"_s};
        // The longest common run has two lines, so two edits are enough. Dropping the first "a"
        // and adding a "b" at the end is expected; adding "b" first and dropping the last "a" is
        // equally short, so this row also fixes which one is chosen.
        QTest::newRow("the shortest script")
            << QStringList{u"a"_s, u"b"_s, u"a"_s} << QStringList{u"b"_s, u"a"_s, u"b"_s}
            << QStringList{u"- a"_s, u"+ b"_s};
    }
    void lineDiffOrdersLikeAUnifiedDiff()
    {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(QStringList, diff);
        QCOMPARE(lineDiff(from, to), diff);
    }

    // Expected differences follow verify's rules: parameter lines are matched by head,
    // the last line of a head counting; tables by number, their entries in order;
    // differences in the file's order, then what only the device holds.
    void backupDiffComparesByHead_data()
    {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("device");
        QTest::addColumn<QStringList>("diff");
        // The reference device for most rows: five parameter lines and two tables. The head of
        // "soe 0 255" is "soe 0" and that of "ptp 1 1500" is "ptp 1", so the number after the name
        // belongs to the head.
        const QStringList device{u"si0 1"_s,    u"ifp 1000"_s, u"soe 0 255"_s, u"ptp 1 1500"_s,
                                 u"od 10 20"_s, u"ptc 1"_s,    u"ptw 1 5"_s,   u"ptw 1 6"_s,
                                 u"ptc 2"_s,    u"ptw 2 7"_s};
        QTest::newRow("same lines") << device << device << QStringList{};
        QTest::newRow("both empty") << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("swapped parameter lines")
            << QStringList{u"ifp 1000"_s,  u"si0 1"_s,  u"od 10 20"_s, u"ptp 1 1500"_s,
                           u"soe 0 255"_s, u"ptc 1"_s,  u"ptw 1 5"_s,  u"ptw 1 6"_s,
                           u"ptc 2"_s,     u"ptw 2 7"_s}
            << device << QStringList{};
        QTest::newRow("swapped table blocks")
            << QStringList{u"ptc 2"_s,     u"ptw 2 7"_s,    u"si0 1"_s,    u"ifp 1000"_s,
                           u"soe 0 255"_s, u"ptp 1 1500"_s, u"od 10 20"_s, u"ptc 1"_s,
                           u"ptw 1 5"_s,   u"ptw 1 6"_s}
            << device << QStringList{};
        // Within a table the order counts. With 6, 5 in the file and 5, 6 on the device, the 5 is
        // kept, and the 6 is removed before it and added after it.
        QTest::newRow("swapped entries within a table")
            << QStringList{u"si0 1"_s,    u"ifp 1000"_s, u"soe 0 255"_s, u"ptp 1 1500"_s,
                           u"od 10 20"_s, u"ptc 1"_s,    u"ptw 1 6"_s,   u"ptw 1 5"_s,
                           u"ptc 2"_s,    u"ptw 2 7"_s}
            << device << QStringList{u"- ptw 1 6"_s, u"+ ptw 1 6"_s};
        QTest::newRow("changed values in the file's order")
            << QStringList{u"od 10 21"_s,   u"si0 1"_s,  u"ifp 2000"_s, u"soe 0 255"_s,
                           u"ptp 1 1500"_s, u"ptc 1"_s,  u"ptw 1 5"_s,  u"ptw 1 6"_s,
                           u"ptc 2"_s,      u"ptw 2 7"_s}
            << device
            << QStringList{u"- od 10 21"_s, u"+ od 10 20"_s, u"- ifp 2000"_s, u"+ ifp 1000"_s};
        QTest::newRow("repeated head, the last equal")
            << QStringList{u"si0 1"_s,      u"ifp 2000"_s, u"soe 0 255"_s, u"ifp 1000"_s,
                           u"ptp 1 1500"_s, u"od 10 20"_s, u"ptc 1"_s,     u"ptw 1 5"_s,
                           u"ptw 1 6"_s,    u"ptc 2"_s,    u"ptw 2 7"_s}
            << device << QStringList{};
        // The last "ifp" line supplies the place as well as the value: it stands after "soe 0 15",
        // so the soe difference is reported first.
        QTest::newRow("repeated head, an earlier equal")
            << QStringList{u"si0 1"_s,      u"ifp 1000"_s, u"soe 0 15"_s, u"ifp 2000"_s,
                           u"ptp 1 1500"_s, u"od 10 20"_s, u"ptc 1"_s,    u"ptw 1 5"_s,
                           u"ptw 1 6"_s,    u"ptc 2"_s,    u"ptw 2 7"_s}
            << device
            << QStringList{u"- soe 0 15"_s, u"+ soe 0 255"_s, u"- ifp 2000"_s, u"+ ifp 1000"_s};
        QTest::newRow("repeated head on a later channel")
            << QStringList{u"ptp 2 300"_s, u"ptp 2 400"_s} << QStringList{u"ptp 2 400"_s}
            << QStringList{};
        QTest::newRow("repeated head on the device")
            << QStringList{u"ifp 2000"_s, u"si0 1"_s}
            << QStringList{u"si0 1"_s, u"ifp 1000"_s, u"ifp 2000"_s} << QStringList{};
        // The device holds "ptp 1" before "od", but a line missing from the file has no place
        // there, so it follows the differences the file does have places for.
        QTest::newRow("a line only on the device comes last")
            << QStringList{u"si0 1"_s,   u"ifp 1000"_s, u"soe 0 255"_s, u"od 10 21"_s, u"ptc 1"_s,
                           u"ptw 1 5"_s, u"ptw 1 6"_s,  u"ptc 2"_s,     u"ptw 2 7"_s}
            << device << QStringList{u"- od 10 21"_s, u"+ od 10 20"_s, u"+ ptp 1 1500"_s};
        QTest::newRow("a line only in the file")
            << QStringList{u"ptp 2 300"_s, u"si0 0"_s} << QStringList{u"si0 1"_s}
            << QStringList{u"- ptp 2 300"_s, u"- si0 0"_s, u"+ si0 1"_s};
        QTest::newRow("a table only in the file")
            << QStringList{u"ptc 3"_s, u"ptw 3 8"_s, u"ptw 3 9"_s,
                           u"si0 0"_s, u"ptc 1"_s,   u"ptw 1 5"_s}
            << QStringList{u"si0 1"_s, u"ptc 1"_s, u"ptw 1 5"_s}
            << QStringList{u"- ptc 3"_s, u"- ptw 3 8"_s, u"- ptw 3 9"_s, u"- si0 0"_s,
                           u"+ si0 1"_s};
        QTest::newRow("a table only on the device comes last")
            << QStringList{u"si0 0"_s, u"ptc 2"_s, u"ptw 2 7"_s}
            << QStringList{u"ptc 1"_s, u"ptw 1 5"_s, u"ptw 1 6"_s,
                           u"si0 1"_s, u"ptc 2"_s,   u"ptw 2 7"_s}
            << QStringList{u"- si0 0"_s, u"+ si0 1"_s, u"+ ptc 1"_s, u"+ ptw 1 5"_s,
                           u"+ ptw 1 6"_s};
        // Both sides have "ptc 1", so the start line is no difference and the entry is reported
        // alone.
        QTest::newRow("an empty table against entries")
            << QStringList{u"ptc 1"_s, u"ptc 2"_s}
            << QStringList{u"ptc 1"_s, u"ptw 1 5"_s, u"ptc 2"_s} << QStringList{u"+ ptw 1 5"_s};
        // Entries 9 and 4 precede the last "ptc 1" and do not count, which leaves 5, 7 against 5,
        // 6. The table also takes its place from that last start line, so the si0 difference comes
        // before it.
        QTest::newRow("entries before the last start line are dropped")
            << QStringList{u"ptw 1 9"_s, u"ptc 1"_s,   u"ptw 1 4"_s, u"si0 0"_s,
                           u"ptc 1"_s,   u"ptw 1 5"_s, u"ptw 1 7"_s}
            << QStringList{u"si0 1"_s, u"ptc 1"_s, u"ptw 1 5"_s, u"ptw 1 6"_s}
            << QStringList{u"- si0 0"_s, u"+ si0 1"_s, u"- ptw 1 7"_s, u"+ ptw 1 6"_s};
        // The entries 7 and 8 still form table 2, placed at the line of the 7, ahead of "si0 0".
        // The missing "ptc 2" itself is not reported as a difference.
        QTest::newRow("a table without its start line counts at its first entry")
            << QStringList{u"ptw 2 7"_s, u"si0 0"_s, u"ptw 2 8"_s}
            << QStringList{u"si0 1"_s, u"ptc 2"_s, u"ptw 2 8"_s}
            << QStringList{u"- ptw 2 7"_s, u"- si0 0"_s, u"+ si0 1"_s};
        QTest::newRow("a table only in the file without its start line")
            << QStringList{u"ptw 3 9"_s} << QStringList{} << QStringList{u"- ptw 3 9"_s};
        QTest::newRow("unknown and blank lines in place")
            << QStringList{u"si0 0"_s, u""_s, u"hello"_s, u"ifp 2000"_s}
            << QStringList{u"ifp 1000"_s, u"si0 1"_s}
            << QStringList{u"- si0 0"_s, u"+ si0 1"_s,    u"- "_s,
                           u"- hello"_s, u"- ifp 2000"_s, u"+ ifp 1000"_s};
        // A line with no known head is matched by its whole text wherever it stands, so "hello" is
        // equal on both sides despite its different position.
        QTest::newRow("an unknown line on both sides")
            << QStringList{u"hello"_s, u"si0 1"_s} << QStringList{u"si0 1"_s, u"bye"_s, u"hello"_s}
            << QStringList{u"+ bye"_s};
        // Near misses are treated as unknown lines: a missing or out-of-range number, a leading
        // zero, a trailing blank after "ptc 1", or a name without its blank. None pairs with the
        // device's line of similar name, so those device lines appear as additions at the end.
        QTest::newRow("heads that are no parameter's")
            << QStringList{u"soe 255"_s, u"soe 0"_s, u"ptp 5 100"_s, u"ptp 01 1500"_s,
                           u"ifp"_s,     u"fsp"_s,   u"ptc 5"_s,     u"ptc 1 "_s,
                           u"ptw 5 1"_s, u"ptw 1"_s, u"xyz 1"_s,     u"si0 1"_s}
            << QStringList{u"si0 1"_s, u"soe 0 255"_s, u"ptp 1 1500"_s, u"ifp 1000"_s}
            << QStringList{u"- soe 255"_s,    u"- soe 0"_s,   u"- ptp 5 100"_s, u"- ptp 01 1500"_s,
                           u"- ifp"_s,        u"- fsp"_s,     u"- ptc 5"_s,     u"- ptc 1 "_s,
                           u"- ptw 5 1"_s,    u"- ptw 1"_s,   u"- xyz 1"_s,     u"+ soe 0 255"_s,
                           u"+ ptp 1 1500"_s, u"+ ifp 1000"_s};
        // With its blank "ifp " is a known head with an empty value, so it pairs with "ifp 1000",
        // unlike the bare "ifp" in the row above.
        QTest::newRow("an unanswered head against a value")
            << QStringList{u"ifp "_s, u"si0 1"_s} << QStringList{u"si0 1"_s, u"ifp 1000"_s}
            << QStringList{u"- ifp "_s, u"+ ifp 1000"_s};
        QTest::newRow("a value against an unanswered head")
            << QStringList{u"ifp 1000"_s, u"soe 0 255"_s} << QStringList{u"soe 0 "_s, u"ifp 1000"_s}
            << QStringList{u"- soe 0 255"_s, u"+ soe 0 "_s};
    }
    void backupDiffComparesByHead()
    {
        QFETCH(QStringList, file);
        QFETCH(QStringList, device);
        QFETCH(QStringList, diff);
        QCOMPARE(backupDiff(file, device), diff);
    }

    // Which tables in use a replay rewrote when it ended before its last line, and which
    // one it left partial.
    void tablesTouched_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<bool>("lineFailed");
        QTest::addColumn<QList<int>>("whole");
        // Table number, or 0 when no table was left partial.
        QTest::addColumn<int>("partial");
        QTest::addColumn<QString>("text");
        QTest::newRow("stopped before anything") << 0 << false << QList<int>{} << 0 << QString();
        QTest::newRow("stopped before a clear line")
            << 1 << false << QList<int>{} << 0 << QString();
        QTest::newRow("stopped after a table's last line")
            << 4 << false << QList<int>{1} << 0 << u"table 1 written whole"_s;
        QTest::newRow("at the end")
            << 8 << false << QList<int>{1, 2} << 0 << u"tables 1, 2 written whole"_s;
        // The failed line is "ptc 1" at index 1. A failure there already counts table 1 as
        // partial, as its state on the device is no longer certain.
        QTest::newRow("failed on a clear line") << 1 << true << QList<int>{} << 1 << QString();
        QTest::newRow("failed on a table's last line")
            << 3 << true << QList<int>{} << 1 << QString();
        // Index 4 is "isp 3", which belongs to no table, so table 1 is whole and nothing is
        // partial.
        QTest::newRow("failed after a table")
            << 4 << true << QList<int>{1} << 0 << u"table 1 written whole"_s;
        QTest::newRow("failed in the second table")
            << 6 << true << QList<int>{1} << 2 << u"table 1 written whole"_s;
    }
    void tablesTouched()
    {
        QFETCH(int, sent);
        QFETCH(bool, lineFailed);
        const QStringList lines{u"ifp 1"_s, u"ptc 1"_s, u"ptw 1 5"_s, u"ptw 1 9"_s,
                                u"isp 3"_s, u"ptc 2"_s, u"ptw 2 7"_s, u"mul 2"_s};
        // The leading :: is needed because this slot has the same name as the library function and
        // hides it inside the class.
        const TablesTouched touched = ::tablesTouched(
            lines, sent, lineFailed ? ReplayBreak::LineFailed : ReplayBreak::Stopped);
        QTEST(touched.whole, "whole");
        QTEST(touched.partial, "partial");
        QTEST(tablesWrittenText(touched.whole), "text");
    }

    // The replay asks to stop between tables, never inside one: even the link's own stop
    // request, which a command-line run sets, waits until the table's last line went out.
    void replayStopsBetweenTablesOnly()
    {
        ScriptedLink s;
        s.port.open(9600);
        const QStringList lines{u"ifp 1"_s, u"ptc 1"_s, u"ptw 1 5"_s, u"ptw 1 9"_s, u"isp 3"_s};
        // One reply more than there are lines, so the replay cannot end early for want of an
        // answer; what ends it is the stop.
        s.port.replies = QList<QByteArray>(lines.size() + 1, "OK\r\n");
        // Becomes true once the first entry of table 1 is out and stays true, so the request
        // arrives with "ptw 1 9" still to be sent.
        const auto stop = [&s] { return s.port.written.contains("ptw 1 5"); };
        s.link.setStopRequest(stop);
        const ReplayOutcome outcome = replayBackup(s.link, lines, true, {}, stop);
        QVERIFY(outcome.stopped);
        // Four lines: "ifp 1", the clear line and both entries. The "isp 3" after the table is
        // held back.
        QCOMPARE(outcome.sent, 4);
        QCOMPARE(s.port.written, (QList<QByteArray>{"ifp 1", "ptc 1", "ptw 1 5", "ptw 1 9"}));
        // The link stops again of its own accord once the table is done.
        QVERIFY(s.link.stopRequest());
        // The replay must hand the link's stop request back when it ends. With the condition still
        // true, the next query throws instead of sending.
        QVERIFY_THROWS_EXCEPTION(LinkStopped, s.link.query(u"isp 3"_s));
    }
};

// The class is declared in a source file, so the moc output included after this line is needed to
// define its Q_OBJECT members.
VARO_TEST_MAIN(TstBackup)
#include "tst_backup.moc"
