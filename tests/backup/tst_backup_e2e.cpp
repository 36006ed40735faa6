#include "backup/backup_file.h"
#include "backup/backup_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/sim_link.h"
#include "tests/support/test_files.h"
#include "tests/support/test_main.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kBusId = 3;
constexpr int kSpeed = 4;
const QString kProfile0 = u"KOR_QX V0.0.4"_s;
const QString kProfile9 = u"VARO_M410_V20 0 2 5"_s;

QStringList numbers(int first, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QString::number(first + i * 10));
    return lines;
}

QStringList prefixed(const QString &head, const QStringList &values)
{
    QStringList lines;
    for (const QString &value : values)
        lines.append(head + value);
    return lines;
}

// "MNE 1" to "MNE 4" followed by the value, as backup lines or read commands.
QStringList fourChannels(const QString &mnemonic, const QString &value = {})
{
    QStringList lines;
    for (int n = 1; n <= 4; ++n)
        lines.append(mnemonic + u' ' + QString::number(n) + value);
    return lines;
}

// A simulated controller on either way (RS485: one unit with ID 3), at the fast speed
// unless told otherwise.
struct Session : SimLink {
    Session(bool rs485, const QString &ident, const QStringList &extra = {},
            int speedIndex = kSpeed)
        : SimLink(simArguments(rs485, ident, speedIndex) + extra), speed(speedIndex)
    {
        link.setRs485(rs485);
        link.setRs485Id(kBusId);
    }
    static QStringList simArguments(bool rs485, const QString &ident, int speedIndex)
    {
        QStringList args{u"--speed"_s, QString::number(speedIndex)};
        if (rs485)
            args << u"--rs485"_s << u"--unit"_s << QString::number(kBusId) + u'=' + ident;
        else
            args << u"--ident"_s << ident;
        return args;
    }
    bool open() { return SimLink::open(speed); }
    QString wire(const QString &command) const
    {
        return link.rs485() ? Link::addressCommand(command, kBusId) : command;
    }
    void fill(int n, const QStringList &positions)
    {
        for (const QString &position : positions)
            link.query(u"ptw "_s + QString::number(n) + u' ' + position);
    }
    // varo-cli's options for this controller: at its speed, without the scan.
    QStringList cli(const QStringList &args) const
    {
        QStringList options{u"--port"_s, sim.path(), u"--speed"_s, QString::number(speed)};
        if (link.rs485())
            options << u"--rs485"_s << u"--id"_s << QString::number(kBusId);
        return options + args;
    }
    // Runs varo-cli on the controller; the test's own port, which would keep varo-cli
    // from opening it, is closed meanwhile.
    CliRun run(const QStringList &args, const QByteArray &input = {})
    {
        const bool wasOpen = link.connected();
        link.close();
        const CliRun result = runCli(cli(args), input);
        if (wasOpen)
            open();
        return result;
    }
    // The commands of the identification that every backup, restore and verify begins with.
    int identificationCommands() const { return link.rs485() ? 4 : 2; }

    int speed;
};

// The profile-0 backup of a controller at its defaults with four empty tables.
const QStringList kProfile0Defaults{
    u"si0 0"_s,     u"si1 0"_s,     u"dir 0"_s,   u"isp 0"_s,    u"ptd 1 100"_s, u"ptd 2 100"_s,
    u"ptd 3 100"_s, u"ptd 4 100"_s, u"ptl 1 0"_s, u"ptl 2 0"_s,  u"ptl 3 0"_s,   u"ptl 4 0"_s,
    u"ptc 1"_s,     u"ptc 2"_s,     u"ptc 3"_s,   u"ptc 4"_s,    u"drp 0"_s,     u"ltm 1 0"_s,
    u"ltm 2 0"_s,   u"ltm 3 0"_s,   u"ltm 4 0"_s, u"ltd 1 10"_s, u"ltd 2 10"_s,  u"ltd 3 10"_s,
    u"ltd 4 10"_s,  u"lts 0"_s,     u"pts 0"_s,   u"od 0 0"_s};

} // namespace

// The backup writer, and varo-cli's backup, restore and verify, against the simulated
// controller.
class TstBackupE2e : public QObject
{
    Q_OBJECT

private slots:
    void profile0WithEmptyTables()
    {
        Session s(false, kProfile0);
        QVERIFY(s.open());
        const BackupOutcome backup = writeBackupLines(s.link, 0);
        QCOMPARE(backup.lines.size(), 28);
        QCOMPARE(backup.lines, kProfile0Defaults);
        QVERIFY(backup.unanswered.isEmpty());
        QCOMPARE(s.log.lineCount(), 0);
        QStringList asked{u"si0"_s, u"si1"_s, u"dir"_s, u"isp"_s};
        asked += fourChannels(u"ptd"_s) + fourChannels(u"ptl"_s) + fourChannels(u"ptr"_s);
        asked += QStringList{u"drp"_s} + fourChannels(u"ltm"_s) + fourChannels(u"ltd"_s);
        asked += QStringList{u"lts"_s, u"pts"_s, u"od"_s};
        QCOMPARE(s.sim.received(), asked);

        QTemporaryDir dir;
        const QString path = dir.filePath(u"p0.txt"_s);
        QVERIFY(saveBackupFile(path, backup.lines).saved);
        QCOMPARE(fileBytes(path), (kProfile0Defaults.join(u"\r\n"_s) + u"\r\n"_s).toLatin1());
    }

    void profile9OrderAndValueForms_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::newRow("RS232") << false;
        QTest::newRow("RS485") << true;
    }
    void profile9OrderAndValueForms()
    {
        QFETCH(bool, rs485);
        Session s(rs485, kProfile9);
        QVERIFY(s.open());
        s.link.query(u"soi 0 129"_s);
        s.link.query(u"od 10 20"_s);
        s.link.query(u"ptm 1"_s);
        s.fill(2, {u"5"_s, u"-7"_s, u"300"_s});
        const int before = int(s.sim.received().size());
        const BackupOutcome backup = writeBackupLines(s.link, 9);
        QVERIFY(backup.unanswered.isEmpty());

        QStringList expected{u"si0 0"_s, u"ifp 1000"_s, u"si1 0"_s,     u"dir 0"_s,
                             u"isp 0"_s, u"abs 0"_s,    u"soe 0 255"_s, u"soi 0 129"_s};
        expected += fourChannels(u"ptp"_s, u" 0"_s) + fourChannels(u"ptd"_s, u" 100"_s);
        expected += QStringList{u"ple 0"_s} + fourChannels(u"pls"_s, u" 0"_s);
        expected += fourChannels(u"ptl"_s, u" 0"_s);
        expected += QStringList{u"pto 1 1"_s, u"pto 2 2"_s, u"pto 3 4"_s, u"pto 4 8"_s};
        expected += QStringList{u"ptc 1"_s,     u"ptc 2"_s, u"ptw 2 5"_s, u"ptw 2 -7"_s,
                                u"ptw 2 300"_s, u"ptc 3"_s, u"ptc 4"_s,   u"ptm 1"_s};
        expected += QStringList{u"lti 0"_s, u"ifl 1000"_s, u"mul 1"_s, u"div 1"_s, u"drp 0"_s};
        expected += fourChannels(u"ltd"_s, u" 10"_s) + fourChannels(u"ltx"_s, u" 0"_s);
        expected += fourChannels(u"lty"_s, u" 0"_s);
        expected += QStringList{u"lto 1 1"_s, u"lto 2 2"_s, u"lto 3 4"_s, u"lto 4 8"_s};
        expected += QStringList{u"lts 0"_s, u"pts 0"_s, u"od 10 20"_s};
        QCOMPARE(backup.lines, expected);

        // The masks are asked for without their channel; tables are listed on RS232 and
        // asked for entry by entry, up to the missing-entry code, on RS485.
        const QStringList asked = s.sim.received().mid(before);
        QCOMPARE(asked.mid(6, 2), (QStringList{s.wire(u"soe"_s), s.wire(u"soi"_s)}));
        const QStringList tableQueries = asked.mid(29, rs485 ? 8 : 4);
        QCOMPARE(tableQueries, rs485 ? (QStringList{s.wire(u"ptg 1 1"_s), s.wire(u"ptg 2 1"_s),
                                                    s.wire(u"ptg 2 2"_s), s.wire(u"ptg 2 3"_s),
                                                    s.wire(u"ptg 2 4"_s), s.wire(u"ptg 3 1"_s),
                                                    s.wire(u"ptg 4 1"_s), s.wire(u"ptm"_s)})
                                     : fourChannels(u"ptr"_s));
        QCOMPARE(s.log.lineCount(), 0);
    }

    void longTables_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<int>("kept");
        QTest::newRow("RS232 lists all 95") << false << 95;
        QTest::newRow("RS485 stops at the 90th") << true << 90;
    }
    void longTables()
    {
        QFETCH(bool, rs485);
        QFETCH(int, kept);
        Session s(rs485, kProfile0, {u"--table-max"_s, u"100"_s});
        QVERIFY(s.open());
        s.fill(3, numbers(1, 95));
        const int before = int(s.sim.received().size());
        const BackupOutcome backup = writeBackupLines(s.link, 0);
        const qsizetype start = backup.lines.indexOf(u"ptc 3"_s);
        QCOMPARE(backup.lines.mid(start + 1, kept + 1),
                 prefixed(u"ptw 3 "_s, numbers(1, kept)) + QStringList{u"ptc 4"_s});
        const QStringList asked = s.sim.received().mid(before);
        QCOMPARE(asked.count(u"ptr 3"_s) + asked.filter(u"ptg 3 3 "_s).size(), rs485 ? 90 : 1);
    }

    // A unit that leaves parameters unanswered and answers every entry empty: the file
    // still follows the format, and the unanswered lines are named.
    void silentRs485Unit()
    {
        Session s(true, kProfile0,
                  {u"--fault"_s, u"mute=si0"_s, u"--fault"_s, u"mute=od"_s, u"--fault"_s,
                   u"reply=ptg:"_s});
        QVERIFY(s.open());
        const BackupOutcome backup = writeBackupLines(s.link, 0);
        QStringList expected = kProfile0Defaults;
        expected.replace(0, u"si0 "_s);
        expected.replace(27, u"od "_s);
        for (int n = 4; n >= 1; --n) {
            const qsizetype start = expected.indexOf(u"ptc "_s + QString::number(n));
            for (int k = 0; k < 90; ++k)
                expected.insert(start + 1, u"ptw "_s + QString::number(n) + u' ');
        }
        QCOMPARE(backup.lines, expected);
        QStringList unanswered{u"si0 "_s};
        for (int n = 1; n <= 4; ++n)
            unanswered += QStringList(90, u"ptw "_s + QString::number(n) + u' ');
        unanswered.append(u"od "_s);
        QCOMPARE(backup.unansweredLines(), unanswered);
    }

    // Replies that are not values are not kept as values: the line is the head alone, it is
    // named with the reason, and a table whose entry is no position ends there.
    void repliesThatAreNotValuesAreUnanswered()
    {
        Session s(true, kProfile9,
                  {u"--fault"_s, u"refuse=ifp"_s, u"--fault"_s, u"reply=soe:RS485 Timeout"_s,
                   u"--fault"_s, u"reply=isp:1\x1B"_s, u"--fault"_s,
                   u"reply-nth=ptg:2:RS485 Timeout"_s});
        QVERIFY(s.open());
        s.fill(1, {u"10"_s, u"20"_s, u"30"_s});
        s.fill(2, {u"40"_s});
        const BackupOutcome backup = writeBackupLines(s.link, 9);
        QCOMPARE(backup.unansweredLines(),
                 (QStringList{u"ifp "_s, u"isp "_s, u"soe 0 "_s, u"ptw 1 "_s}));
        const QString where = s.sim.path() + u", unit 3)"_s;
        QCOMPARE(backup.reasons,
                 (QStringList{
                     u"ifp: the device answered 'ERR', which is not a value ("_s + where,
                     u"isp: the device answered '1\\x1B', which is not a value ("_s + where,
                     u"soe: the device answered 'RS485 Timeout', which is not a value ("_s + where,
                     u"ptg 1 2: the device answered 'RS485 Timeout', which is not a "
                     u"value ("_s +
                         where}));
        const qsizetype start = backup.lines.indexOf(u"ptc 1"_s);
        QCOMPARE(backup.lines.mid(start, 5),
                 (QStringList{u"ptc 1"_s, u"ptw 1 10"_s, u"ptw 1 "_s, u"ptc 2"_s, u"ptw 2 40"_s}));
    }

    // A listing line that is not a position ends what is kept of that table; the listing
    // is read to its end all the same, and the next table is listed as usual.
    void listingOfARefusalIsNamed()
    {
        Session s(false, kProfile0, {u"--fault"_s, u"reply=ptr:ERR"_s});
        QVERIFY(s.open());
        const BackupOutcome backup = writeBackupLines(s.link, 0);
        QCOMPARE(backup.lines, kProfile0Defaults);
        QCOMPARE(backup.unansweredLines(),
                 (QStringList{u"ptc 1"_s, u"ptc 2"_s, u"ptc 3"_s, u"ptc 4"_s}));
        QCOMPARE(backup.reasons.first(),
                 u"ptr 1: the device listed 'ERR', which is not a position ("_s + s.sim.path() +
                     u')');
    }

    void listingWithoutEndMarkerIsNamed()
    {
        Session s(false, kProfile0, {u"--fault"_s, u"cut-listing=1"_s});
        QVERIFY(s.open());
        s.fill(2, numbers(1, 3));
        const BackupOutcome backup = writeBackupLines(s.link, 0);
        QCOMPARE(backup.lines.mid(12, 5),
                 (QStringList{u"ptc 1"_s, u"ptc 2"_s, u"ptw 2 1"_s, u"ptc 3"_s, u"ptc 4"_s}));
        QCOMPARE(backup.unansweredLines(),
                 (QStringList{u"ptc 1"_s, u"ptc 2"_s, u"ptc 3"_s, u"ptc 4"_s}));
    }

    void cliBackup_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<bool>("toStandardOutput");
        QTest::newRow("RS232 to a file") << false << false;
        QTest::newRow("RS485 to a file") << true << false;
        QTest::newRow("RS232 to standard output") << false << true;
        QTest::newRow("RS485 to standard output") << true << true;
    }
    void cliBackup()
    {
        QFETCH(bool, rs485);
        QFETCH(bool, toStandardOutput);
        Session s(rs485, kProfile0);
        QVERIFY(s.open());
        s.fill(1, numbers(40, 3));
        s.link.query(u"od 1 2"_s);
        const int start = int(s.sim.received().size());
        const QByteArray expected = backupFileBytes(writeBackupLines(s.link, 0).lines);
        const QStringList backupQueries = s.sim.received().mid(start);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"cli.txt"_s);
        QVERIFY(writeFile(path, "old content"));

        const int before = int(s.sim.received().size());
        const CliRun run = s.run({u"backup"_s, toStandardOutput ? u"-"_s : path});
        QCOMPARE(run.exitCode, 0);
        if (toStandardOutput) {
            QCOMPARE(run.outBytes, expected);
            QCOMPARE(run.err, u"存檔完成\n"_s);
        } else {
            QCOMPARE(fileBytes(path), expected);
            QCOMPARE(run.out, u"存檔完成\n"_s);
            // No progress line when standard error is not a terminal.
            QCOMPARE(run.err, QString());
        }
        QCOMPARE(s.sim.received().mid(before + s.identificationCommands()), backupQueries);
    }

    void cliBackupReportsWhatWentWrong()
    {
        Session s(false, kProfile0, {u"--fault"_s, u"mute=isp"_s});
        QVERIFY(s.sim.started());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"silent.txt"_s);
        CliRun run = s.run({u"backup"_s, path});
        QCOMPARE(run.exitCode, 1);
        QStringList expected = kProfile0Defaults;
        expected.replace(3, u"isp "_s);
        QCOMPARE(fileBytes(path), backupFileBytes(expected));
        // The file holds what was read, but an incomplete backup is not called saved.
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, u"下列指令沒有回應 (these lines got no value from the device)\n"
                          u"  \"isp \": no reply from the device (isp on "_s +
                              s.sim.path() + u")\n"_s);
        // The file agrees with the device line by line, but a value the device did not give
        // cannot be said to agree.
        run = s.run({u"verify"_s, path});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(u"下列指令沒有回應"_s), qPrintable(run.err));

        const QString unwritable = dir.filePath(u"missing/x.txt"_s);
        run = s.run({u"backup"_s, unwritable});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err,
                 u"Cannot create file "_s + unwritable + u": No such file or directory\n"_s);
    }

    // A refusal is not a value: the backup names it and does not call itself saved.
    void cliBackupOfARefusal()
    {
        Session s(false, kProfile0, {u"--fault"_s, u"refuse=dir"_s});
        QVERIFY(s.sim.started());
        const CliRun run = s.run({u"backup"_s, u"-"_s});
        QCOMPARE(run.exitCode, 1);
        QStringList expected = kProfile0Defaults;
        expected.replace(2, u"dir "_s);
        QCOMPARE(run.outBytes, backupFileBytes(expected));
        QCOMPARE(run.err, u"下列指令沒有回應 (these lines got no value from the device)\n"
                          u"  \"dir \": dir: the device answered 'ERR', which is not a value ("_s +
                              s.sim.path() + u")\n"_s);
    }

    // A device node or a FIFO named as the target is written in place and never replaced
    // by a plain file; a write error there is the run's failure.
    void cliBackupIntoDeviceFiles()
    {
        Session s(false, kProfile0);
        QVERIFY(s.sim.started());
        QTemporaryDir dir;
        const QByteArray fifo = dir.filePath(u"pipe"_s).toLocal8Bit();
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        QProcess reader;
        reader.start(u"cat"_s, {QString::fromLocal8Bit(fifo)});
        QVERIFY(reader.waitForStarted());
        CliRun run = s.run({u"backup"_s, QString::fromLocal8Bit(fifo)});
        QVERIFY(reader.waitForFinished(10000));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, u"存檔完成\n"_s);
        QCOMPARE(reader.readAllStandardOutput(), backupFileBytes(kProfile0Defaults));
        struct stat node {
        };
        QVERIFY(::stat(fifo.constData(), &node) == 0 && S_ISFIFO(node.st_mode));

        // The node is made here, so that no system device is at stake.
        const QByteArray full = dir.filePath(u"full"_s).toLocal8Bit();
        if (::mknod(full.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
            QSKIP("making a device node needs root");
        run = s.run({u"backup"_s, QString::fromLocal8Bit(full)});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, u"Cannot write file "_s + QString::fromLocal8Bit(full) +
                              u": No space left on device\n"_s);
        QVERIFY(::stat(full.constData(), &node) == 0 && S_ISCHR(node.st_mode));
    }

    // Without --speed the connect scan finds the controller first; on RS485 the unit of
    // --id is asked its version before its profile decides the scope.
    void cliIdentifiesByTheScan_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::newRow("RS232") << false;
        QTest::newRow("RS485") << true;
    }
    void cliIdentifiesByTheScan()
    {
        QFETCH(bool, rs485);
        // The scan finds a bus at 9600 baud only; point to point it tries every speed.
        Session s(rs485, kProfile9, {}, rs485 ? 0 : 3);
        QVERIFY(s.open());
        const QStringList expected = writeBackupLines(s.link, 9).lines;
        s.link.close();
        QStringList options{u"--port"_s, s.sim.path()};
        if (rs485)
            options << u"--rs485"_s << u"--id"_s << QString::number(kBusId);
        const CliRun run = runCli(options + QStringList{u"backup"_s, u"-"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.outBytes, backupFileBytes(expected));
    }

    void cliRestore_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("store");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        const QStringList none;
        const QStringList pair{u"si0 1"_s, u"ifp 500"_s};
        QTest::newRow("CR LF") << false << none << QByteArray("si0 1\r\nifp 500\r\n") << false
                               << pair << 0 << u"成功\n"_s;
        QTest::newRow("LF only") << false << none << QByteArray("si0 1\nifp 500\n") << false << pair
                                 << 0 << u"成功\n"_s;
        QTest::newRow("RS485 LF only")
            << true << none << QByteArray("si0 1\nifp 500") << false << pair << 0 << u"成功\n"_s;
        QTest::newRow("a UTF-8 byte-order mark is dropped")
            << false << none << QByteArray("\xEF\xBB\xBFsi0 1\r\nifp 500\r\n") << false << pair << 0
            << u"成功\n"_s;
        // A line no command may carry is not sent; it is listed as it was written.
        QTest::newRow("lines no command may carry")
            << false << none << QByteArray("ifp \xE4\xB8\xAD\r\nsi0 1\r\nifp 5\x1B\r\nifp 500\r\n")
            << true << QStringList{u"si0 1"_s, u"ifp 500"_s, u"fsp"_s} << 1
            << u"下列指令無法正常設定\nifp \u4E2D\nifp 5\x1B\n"_s;
        QTest::newRow("empty file")
            << false << none << QByteArray() << false << QStringList{} << 0 << u"成功\n"_s;
        QTest::newRow("empty file with the store")
            << false << none << QByteArray() << true << QStringList{u"fsp"_s} << 0 << u"成功\n"_s;
        QTest::newRow("two refused lines and a refused store")
            << false << QStringList{u"refuse=fsp"_s}
            << QByteArray("si0 1\r\nsi0 9\r\nifp 5\r\nbogus\r\n") << true
            << QStringList{u"si0 1"_s, u"si0 9"_s, u"ifp 5"_s, u"bogus"_s, u"fsp"_s} << 1
            << u"下列指令無法正常設定\nsi0 9\nbogus\nfsp\n"_s;
        QTest::newRow("RS485 refused line, store accepted")
            << true << none << QByteArray("si0 9\r\nifp 5\r\n") << true
            << QStringList{u"si0 9"_s, u"ifp 5"_s, u"fsp"_s} << 1
            << u"下列指令無法正常設定\nsi0 9\n"_s;
        QTest::newRow("lower-case ok fails")
            << false << QStringList{u"reply=si0:ok"_s} << QByteArray("si0 1\r\nifp 500\r\n")
            << false << pair << 1 << u"下列指令無法正常設定\nsi0 1\n"_s;
        QTest::newRow("empty line sent as it is")
            << false << none << QByteArray("si0 1\r\n\r\nifp ") << false
            << QStringList{u"si0 1"_s, QString(), u"ifp "_s} << 1
            << u"下列指令無法正常設定\n\nifp \n"_s;
    }
    void cliRestore()
    {
        QFETCH(bool, rs485);
        QFETCH(QStringList, faults);
        QFETCH(QByteArray, file);
        QFETCH(bool, store);
        QFETCH(QStringList, sent);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QStringList extra;
        for (const QString &fault : faults)
            extra << u"--fault"_s << fault;
        Session s(rs485, kProfile9, extra);
        QVERIFY(s.sim.started());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeFile(path, file));
        QStringList args{u"restore"_s, path};
        if (store)
            args.append(u"--store"_s);
        const CliRun run = s.run(args);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, QString());
        QStringList wired;
        for (const QString &line : sent)
            wired.append(s.wire(line));
        QCOMPARE(s.sim.received().mid(s.identificationCommands()), wired);
        // The same file on standard input replays the same lines.
        args.replace(1, u"-"_s);
        QCOMPARE(s.run(args, file).out, out);
    }

    // A file that is no backup's plain text is refused whole before anything is sent, from
    // a file or from standard input alike.
    void cliRestoreRefusesWhatIsNoText_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a NUL byte")
            << QByteArray("ifp 1001\r\n\0\r\nmul 3\r\n", 19)
            << u"it holds a NUL byte (byte 11); a backup file is plain text"_s;
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFEi\0f\0p\0 \0\x35\0\r\0\n\0", 16)
                                << u"it is UTF-16 text; save it as UTF-8 or ASCII"_s;
        QTest::newRow("over 1 MiB")
            << QByteArray(1024 * 1024 + 1, 'x') << u"it is larger than 1 MiB"_s;
    }
    void cliRestoreRefusesWhatIsNoText()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        Session s(false, kProfile0);
        QVERIFY(s.sim.started());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeFile(path, file));
        for (const QString &name : {path, u"-"_s}) {
            const CliRun run = s.run({u"restore"_s, name, u"--store"_s}, file);
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.out, QString());
            const QString shown = name == u"-" ? u"- (standard input)"_s : path;
            QCOMPARE(run.err, u"Cannot read file "_s + shown + u": "_s + reason + u'\n');
            QCOMPARE(s.run({u"verify"_s, name}, file).err, run.err);
        }
        QCOMPARE(s.sim.received(), QStringList());
    }

    void cliRestoreOfAMissingFileSendsNothing()
    {
        Session s(false, kProfile0);
        QVERIFY(s.sim.started());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"none.txt"_s);
        const CliRun run = s.run({u"restore"_s, path, u"--store"_s});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, u"Cannot open file "_s + path + u": No such file or directory\n"_s);
        QCOMPARE(s.run({u"verify"_s, path}).err, run.err);
        // A folder is no file: the system's reason says so.
        const CliRun folder = s.run({u"restore"_s, dir.path()});
        QVERIFY2(folder.err.startsWith(u"Cannot open file "_s + dir.path() + u": "_s) &&
                     folder.err.size() > dir.path().size() + 20,
                 qPrintable(folder.err));
        QCOMPARE(folder.exitCode, 1);
        // A command sent afterwards is the first the controller hears.
        QCOMPARE(s.run({u"send"_s, u"ver"_s}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(s.sim.received(), QStringList{u"ver"_s}, 5000);
    }

    void cliVerify_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::newRow("RS232") << false;
        QTest::newRow("RS485") << true;
    }
    void cliVerify()
    {
        QFETCH(bool, rs485);
        Session s(rs485, kProfile9);
        QVERIFY(s.open());
        s.fill(1, numbers(100, 3));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"saved.txt"_s);
        const int start = int(s.sim.received().size());
        QCOMPARE(s.run({u"backup"_s, path}).exitCode, 0);
        const int before = int(s.sim.received().size());
        CliRun run = s.run({u"verify"_s, path});
        QCOMPARE(run.out, u"no differences\n"_s);
        QCOMPARE(run.exitCode, 0);
        // Verify asks exactly what the backup asked, and sets nothing.
        QCOMPARE(s.sim.received().mid(before), s.sim.received().mid(start, before - start));

        s.link.query(u"ifp 2000"_s);
        s.link.query(u"ptc 1"_s);
        s.fill(1, numbers(100, 2));
        run = s.run({u"verify"_s, path});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, u"- ifp 1000\n+ ifp 2000\n- ptw 1 120\n"_s);
        QCOMPARE(run.err, QString());

        // The order of parameter lines and table blocks is not a difference; the order of
        // a table's entries is.
        s.link.query(u"ifp 1000"_s);
        s.fill(1, {u"120"_s});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromLatin1(saved.readAll()).split(u"\r\n"_s);
        saved.close();
        lines.removeLast();
        lines.swapItemsAt(0, 1);
        lines.move(lines.indexOf(u"ptc 4"_s), 2);
        QVERIFY(writeFile(path, (lines.join(u"\r\n"_s) + u"\r\n"_s).toLatin1()));
        run = s.run({u"verify"_s, path});
        QCOMPARE(run.out, u"no differences\n"_s);
        QCOMPARE(run.exitCode, 0);
        lines.swapItemsAt(lines.indexOf(u"ptw 1 100"_s), lines.indexOf(u"ptw 1 110"_s));
        QVERIFY(writeFile(path, (lines.join(u"\r\n"_s) + u"\r\n"_s).toLatin1()));
        run = s.run({u"verify"_s, path});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, u"- ptw 1 110\n+ ptw 1 110\n"_s);
    }

    // A line that starts to stream in the middle of a backup or a verify leaves every
    // later reply cut and ends every listing at its first chunk: the run ends, names what
    // it got no value for, and stores nothing as a value.
    void cliBackupOnAStreamingLine_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("backup") << u"backup"_s;
        QTest::newRow("verify") << u"verify"_s;
    }
    void cliBackupOnAStreamingLine()
    {
        QFETCH(QString, command);
        // Slow replies at first, so that the stream surely begins part of the way through.
        Session s(false, kProfile0, {u"--fault"_s, u"slow=3000"_s});
        QVERIFY(s.sim.started());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"saved.txt"_s);
        QVERIFY(writeFile(path, backupFileBytes(kProfile0Defaults)));
        QProcess cli;
        cli.start(QString::fromLocal8Bit(qgetenv("VARO_BIN_DIR")) + u"/varo-cli"_s,
                  s.cli({command, command == u"backup" ? u"-"_s : path}));
        // The identification and the first parameters are answered; then the line streams.
        QTRY_VERIFY_WITH_TIMEOUT(s.sim.received().size() >= 4, 10000);
        s.sim.control(u"fault babble"_s);
        s.sim.control(u"fault slow=0"_s);
        // Each of the 24 parameters and 4 tables costs at most two reply bounds of 128 bytes
        // at 115200 baud; allow for a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(cli.state(), QProcess::NotRunning, 15000);
        QCOMPARE(cli.exitCode(), 1);
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(err.startsWith(u"下列指令沒有回應"_s), qPrintable(err));
        QVERIFY2(err.contains(u"was cut off before its line end (ptr 4 on "_s), qPrintable(err));
        QVERIFY(!err.contains(u"存檔完成"_s));
        if (command == u"backup") {
            const QStringList lines =
                QString::fromLatin1(cli.readAllStandardOutput()).split(u"\r\n"_s);
            // The last parameter got no value: its line is its head alone.
            QVERIFY2(lines.contains(u"od "_s), qPrintable(lines.join(u'|')));
        }
    }

    // A batch verify on two ports, one of which starts to stream, ends with each port's
    // result, the summary and a report row for each.
    void batchVerifyWithAStreamingPort()
    {
        Session good(false, kProfile0);
        Session streaming(false, kProfile0, {u"--fault"_s, u"slow=3000"_s});
        QVERIFY(good.sim.started() && streaming.sim.started());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"saved.txt"_s);
        QVERIFY(writeFile(path, backupFileBytes(kProfile0Defaults)));
        const QString report = dir.filePath(u"report.csv"_s);
        QProcess cli;
        cli.start(QString::fromLocal8Bit(qgetenv("VARO_BIN_DIR")) + u"/varo-cli"_s,
                  {u"--port"_s, good.sim.path(), u"--port"_s, streaming.sim.path(), u"--speed"_s,
                   QString::number(kSpeed), u"--report"_s, report, u"verify"_s, path});
        QTRY_VERIFY_WITH_TIMEOUT(streaming.sim.received().size() >= 4, 10000);
        streaming.sim.control(u"fault babble"_s);
        streaming.sim.control(u"fault slow=0"_s);
        QTRY_COMPARE_WITH_TIMEOUT(cli.state(), QProcess::NotRunning, 15000);
        QCOMPARE(cli.exitCode(), 1);
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        QVERIFY2(out.contains(good.sim.path() + u": no differences"_s), qPrintable(out));
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(err.endsWith(u"1 of 2 ports succeeded\n"_s), qPrintable(err));
        // A row for each port, the streaming one failed.
        const QStringList rows = QString::fromUtf8(fileBytes(report)).split(u"\r\n"_s);
        QVERIFY2(rows.filter(good.sim.path() + u",,"_s).filter(u",ok,"_s).size() == 1,
                 qPrintable(rows.join(u'\n')));
        QVERIFY2(rows.filter(streaming.sim.path() + u",,"_s).filter(u",failed,"_s).size() == 1,
                 qPrintable(rows.join(u'\n')));
    }

    // A stop in the middle of a restore lets the table whose lines are going out be written
    // whole, and says so; nothing is stored to flash.
    void cliRestoreStopKeepsATableWhole()
    {
        Session s(false, kProfile9, {u"--fault"_s, u"slow=1000"_s});
        QVERIFY(s.sim.started());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"restore.txt"_s);
        QStringList lines{u"ifp 1001"_s, u"ptc 1"_s};
        lines += prefixed(u"ptw 1 "_s, numbers(100, 90));
        for (int i = 0; i < 40; ++i)
            lines.append(u"isp "_s + QString::number(i));
        QVERIFY(writeFile(path, (lines.join(u"\r\n"_s) + u"\r\n"_s).toLatin1()));
        QProcess cli;
        cli.start(QString::fromLocal8Bit(qgetenv("VARO_BIN_DIR")) + u"/varo-cli"_s,
                  s.cli({u"restore"_s, path, u"--store"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(s.sim.received().contains(u"ptw 1 150"_s), 10000);
        QVERIFY(::kill(pid_t(cli.processId()), SIGINT) == 0);
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitCode(), 130);
        const QString said = QString::fromUtf8(cli.readAllStandardError());
        const QRegularExpressionMatch match =
            QRegularExpression(u"^restore stopped after (\\d+) of 132 lines; table 1 written "
                               u"whole; nothing stored to flash\n$"_s)
                .match(said);
        QVERIFY2(match.hasMatch(), qPrintable(said));
        const QStringList sent = s.sim.drainedSince(0, kSpeed).commands();
        QCOMPARE(sent.filter(QRegularExpression(u"^ptw 1 "_s)).size(), 90);
        QCOMPARE(sent.mid(s.identificationCommands()), lines.mid(0, match.captured(1).toInt()));
        QVERIFY(!sent.contains(u"fsp"_s));
    }

    // A device that vanishes in the middle of a table's lines leaves that table partial:
    // the restore says which.
    void cliRestoreOfAVanishingDevice()
    {
        // The identification takes two commands; the fifth is the table's third line.
        Session s(false, kProfile9, {u"--fault"_s, u"vanish-after=5"_s});
        QVERIFY(s.sim.started());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeFile(path, "ptc 2\r\nptw 2 5\r\nptw 2 9\r\nptw 2 11\r\nisp 3\r\n"));
        const CliRun run = s.run({u"restore"_s, path, u"--store"_s});
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.out, QString());
        const QStringList said = run.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(said.size(), 2);
        QCOMPARE(said.last(), u"restore broke off at line 3 of 5; table 2 on the device holds "
                              u"part of its positions; nothing stored to flash"_s);
    }

    void cliProgressOnATerminal()
    {
        Session s(false, kProfile0);
        QVERIFY(s.sim.started());
        int master = -1;
        int slave = -1;
        QVERIFY(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
        QProcess cli;
        cli.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
        cli.start(QString::fromLocal8Bit(qgetenv("VARO_BIN_DIR")) + u"/varo-cli"_s,
                  s.cli({u"backup"_s, u"-"_s}));
        QVERIFY(cli.waitForFinished(10000));
        ::close(slave);
        QByteArray shown;
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, n);
        ::close(master);
        QCOMPARE(cli.exitCode(), 0);
        QVERIFY2(shown.contains("\rbackup 1/28"), shown.constData());
        QVERIFY(shown.contains("\rbackup 28/28"));
        // The line is blanked before the result is printed.
        QVERIFY(shown.endsWith("\r            \r存檔完成\r\n"));
        QCOMPARE(cli.readAllStandardOutput(), backupFileBytes(kProfile0Defaults));
    }
};

VARO_TEST_MAIN(TstBackupE2e)
#include "tst_backup_e2e.moc"
