/*
 * Checks the table procedures and the varo-cli program end to end against a simulated controller,
 * comparing their results with the command lines the simulator received. A Session starts the
 * simulator; its own link either runs the procedures in this process or fills table 1 and closes,
 * so that the program can take the same port. Where a test fills the table for the program and
 * then compares traffic, the order is fill, close, mark, run, or the test's own writes would count
 * as the program's. RS232 reads a table as one ptr listing and RS485 entry by entry with ptg, so
 * the expected traffic differs between the two.
 */
#include "link/hardware_serial_port.h"
#include "link/link.h"
#include "link/traffic_log.h"
#include "ptable/generator.h"
#include "ptable/table_read.h"
#include "ptable/table_write.h"
#include "tests/support/sim_process.h"
#include "tests/support/test_main.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace
{

// The simulated unit, the test's link and the program's --id share this number. Expected texts
// such as "3 ERR" and "no reply from unit 3" spell it out, so a new value means changing those
// strings too.
constexpr int kBusId = 3;
// An index, not a baud rate. The simulator is started with it and the program gets the same value
// as --speed, which spares the program its connect scan.
constexpr int kFastSpeed = 4;
// The identity decides how the program handles ptp. With this one, get ptp sends a single ptp
// command; with kSecondVariant it reads the whole table instead, and set ptp becomes a clear, a
// write and a reload.
const QString kIdent = u"VARO_K410 0 2 5"_s;
const QString kSecondVariant = u"KOR_QX 0 0 6"_s;
// The line of spaces that the connect scan sends ahead of idn; the traffic comparison needs it
// character for character.
const QString kBlank = u"        "_s;

QString cliBinary()
{
    // The test environment has to set VARO_BIN_DIR. Without it the path is /varo-cli, and the
    // tests that start the program fail at waitForFinished unless a program happens to be there.
    return QString::fromLocal8Bit(qgetenv("VARO_BIN_DIR")) + u"/varo-cli"_s;
}

// Consecutive integers as text: numbers(100, 3) gives 100, 101, 102. A count of 0 gives an empty
// list, which the empty-table rows rely on.
QStringList numbers(int first, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QString::number(first + i));
    return lines;
}

// A simulated controller on either way (RS485: one unit with ID 3) and a link to it.
struct Session {
    // The simulator is started with the same way and speed that the link will use. The extra
    // arguments, mostly faults, come after the basic ones.
    Session(bool rs485, const QStringList &extra, int speedIndex = kFastSpeed,
            const QString &ident = kIdent)
        : speed(speedIndex), sim(simArguments(rs485, speedIndex, ident) + extra)
    {
        link.setRs485(rs485);
        link.setRs485Id(kBusId);
    }
    // Static and fed by parameters because the constructor calls it while the members are still
    // being initialised.
    static QStringList simArguments(bool rs485, int speed, const QString &ident)
    {
        QStringList args{u"--speed"_s, QString::number(speed)};
        if (rs485)
            args << u"--rs485"_s << u"--unit"_s << QString::number(kBusId) + u'=' + ident;
        else
            args << u"--ident"_s << ident;
        return args;
    }
    // False means that the simulator did not start or the link did not connect. The port name can
    // be set only here, since the path comes from the running simulator.
    bool open()
    {
        if (!sim.started())
            return false;
        port.setPortName(sim.path());
        link.openAtSpeed(speed);
        return link.connected();
    }
    // Table 1 holds these positions, written one by one past the 90-line limit of a write.
    void fill(const QStringList &positions)
    {
        // No ptc goes first, so the positions are added to what table 1 already holds. The replies
        // are not looked at: a refused write shows up later as a wrong list.
        for (const QString &position : positions)
            link.query(u"ptw 1 "_s + position);
    }
    // The text a command has on the line, for comparison with what the simulator received. On
    // RS485 the unit ID follows the command word, so "ptw 4 250" becomes "ptw 3 4 250".
    QString wire(const QString &command) const
    {
        return link.rs485() ? Link::addressCommand(command, kBusId) : command;
    }

    // The order of these members matters. The simulator gets its arguments before the link exists,
    // and the link, which holds references to the port and the log, comes last so that it is
    // destroyed before them.
    int speed;
    SimProcess sim;
    std::unique_ptr<SerialPort> ownedPort{SimProcess::newPort()};
    SerialPort &port = *ownedPort;
    TrafficLog log;
    Link link{port, log};
};

// "ptg 3 1 k" for k = 1 to the count: entry-by-entry reads of table 1 from unit 3.
QStringList entryReads(int count)
{
    QStringList asked;
    // k starts at 1 because table entries are numbered from 1; entryReads(2) gives "ptg 3 1 1" and
    // "ptg 3 1 2".
    for (int k = 1; k <= count; ++k)
        asked.append(u"ptg %1 1 %2"_s.arg(kBusId).arg(k));
    return asked;
}

} // namespace

// The table procedures and varo-cli's table commands against the simulated controller.
class TstPtableE2e : public QObject
{
    Q_OBJECT

private slots:
    void writeReadReload_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::newRow("RS232") << false;
        QTest::newRow("RS485") << true;
    }
    // Sends a full table through write, read and reload, then compares the whole conversation. The
    // 90 positions run from -500 to -500 + 89 * 250 = 21750, so negative values make the round
    // trip too.
    void writeReadReload()
    {
        QFETCH(bool, rs485);
        Session s(rs485, {});
        QVERIFY(s.open());
        const QStringList positions = generateTable(u"-500"_s, u"250"_s, u"90"_s).lines;
        QCOMPARE(positions.size(), 90);
        const TableWriteOutcome written = writeTable(s.link, 4, positions, false);
        QVERIFY(written.written);
        const TableReadOutcome read = readTable(s.link, 4, false);
        QCOMPARE(read.lines, positions);
        // Entry by entry a full table ends at the bound, without asking for a 91st entry.
        QCOMPARE(read.end, rs485 ? ReadEnd::Bound : ReadEnd::EndMarker);
        QCOMPARE(reloadTable(s.link, 4), u"OK"_s);

        // The expected conversation has one clear, 90 writes, the read and one reload. With one
        // ptr for the read that makes 93 commands on RS232; with 90 ptg it makes 182 on RS485.
        QStringList expected{s.wire(u"ptc 4"_s)};
        for (const QString &position : positions)
            expected.append(s.wire(u"ptw 4 "_s + position));
        if (rs485) {
            for (int k = 1; k <= 90; ++k)
                expected.append(s.wire(u"ptg 4 "_s + QString::number(k)));
        } else {
            expected.append(u"ptr 4"_s);
        }
        expected.append(s.wire(u"pte 4"_s));
        QCOMPARE(s.sim.received(), expected);
    }

    // A refusal ends the write at once: positions 4 and 5 are not sent, and nothing is rolled
    // back. The read afterwards finds the 1 and 2 that were accepted before the refusal.
    void refusedThirdPositionKeepsTheFirstTwo()
    {
        Session s(false, {u"--fault"_s, u"refuse-nth=ptw:3"_s});
        QVERIFY(s.open());
        const TableWriteOutcome written = writeTable(s.link, 1, numbers(1, 5), false);
        QVERIFY(!written.written);
        QCOMPARE(written.messages, PtableMessages{PtableMessage::SetFailed});
        QCOMPARE(readTable(s.link, 1, false).lines, numbers(1, 2));
        QCOMPARE(s.sim.received(),
                 (QStringList{u"ptc 1"_s, u"ptw 1 1"_s, u"ptw 1 2"_s, u"ptw 1 3"_s, u"ptr 1"_s}));
    }

    // Here n is the table to read, entries the number of positions put into table 1 beforehand,
    // and exchanges the number of commands the read itself may send. Rows with entries above 0
    // must read table 1, the one that fill writes.
    void readEndings_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("linesRead");
        QTest::addColumn<ReadEnd>("end");
        QTest::addColumn<int>("exchanges");
        const QStringList none;
        QTest::newRow("RS232 empty table") << false << none << 1 << 0 << 0 << ReadEnd::NoData << 1;
        QTest::newRow("RS232 three entries")
            << false << none << 1 << 3 << 3 << ReadEnd::EndMarker << 1;
        // The listing breaks off after two of its three lines. The lines already received are
        // kept, and the missing end marker makes the end Silence rather than EndMarker.
        QTest::newRow("RS232 listing that stops")
            << false << QStringList{u"--fault"_s, u"cut-listing=2"_s} << 1 << 3 << 2
            << ReadEnd::Silence << 1;
        QTest::newRow("RS485 H8001 on PT1") << true << none << 1 << 0 << 0 << ReadEnd::NoData << 1;
        QTest::newRow("RS485 H8001 on PT4") << true << none << 4 << 0 << 0 << ReadEnd::NoData << 1;
        // Three entries cost four exchanges, because only the request for entry 4 reveals that the
        // table has ended.
        QTest::newRow("RS485 three entries")
            << true << none << 1 << 3 << 3 << ReadEnd::EndMarker << 4;
        // The simulator is allowed 95 entries so that the table really goes on past the bound. The
        // read still stops after 90 lines and 90 exchanges.
        QTest::newRow("RS485 more than 90") << true << QStringList{u"--table-max"_s, u"95"_s} << 1
                                            << 95 << 90 << ReadEnd::Bound << 90;
        // The fault answers the second ptg with nothing after the last colon, an empty reply.
        // Entry 1 is kept, and no third request follows.
        QTest::newRow("RS485 empty reply")
            << true << QStringList{u"--fault"_s, u"reply-nth=ptg:2:"_s} << 1 << 3 << 1
            << ReadEnd::EmptyReply << 2;
        QTest::newRow("RS485 Timeout")
            << true << QStringList{u"--fault"_s, u"reply-nth=ptg:3:RS485 Timeout"_s} << 1 << 3 << 2
            << ReadEnd::Rs485Timeout << 3;
    }
    // Fills table 1, reads table n in this process and checks the lines, the reason the read ended
    // and the number of commands it took.
    void readEndings()
    {
        QFETCH(bool, rs485);
        QFETCH(QStringList, extra);
        QFETCH(int, n);
        QFETCH(int, entries);
        QFETCH(int, linesRead);
        QFETCH(ReadEnd, end);
        QFETCH(int, exchanges);
        Session s(rs485, extra);
        QVERIFY(s.open());
        s.fill(numbers(100, entries));
        const TableReadOutcome read = readTable(s.link, n, false);
        QCOMPARE(read.lines, numbers(100, linesRead));
        QCOMPARE(read.end, end);
        // The simulator has recorded one ptw per entry from fill plus the exchanges of the read.
        // For three entries on RS485 that is 3 + 4 = 7.
        QCOMPARE(s.sim.received().size(), entries + exchanges);
        // On RS485 the last entry number asked for equals the number of exchanges, since the read
        // counts up from 1 without repeating a request.
        QCOMPARE(s.sim.received().last(),
                 rs485 ? u"ptg %1 %2 %3"_s.arg(kBusId).arg(n).arg(exchanges) : u"ptr %1"_s.arg(n));
    }

    // Each row gives the state of table 1, the program's arguments and input, and what it must
    // print, return and send. FILE in args stands for a temporary file that receives the input;
    // PORT and FILE in err are replaced by the real paths at run time.
    void cli_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QStringList>("sent");

        const QStringList none;
        const QStringList three{u"100"_s, u"200"_s, u"300"_s};
        const QStringList read1{u"table"_s, u"read"_s, u"1"_s};
        const QStringList write1{u"table"_s, u"write"_s, u"1"_s};
        // This message is expected on standard error, so standard output holds nothing but
        // positions and can be piped on.
        const QString done = u"讀取完成\n"_s;
        for (const bool rs485 : {false, true}) {
            const QString way = rs485 ? u"RS485 "_s : u"RS232 "_s;
            // Does the work of Session::wire, since no Session exists yet while the rows are being
            // built.
            const auto wire = [rs485](const QString &command) {
                return rs485 ? Link::addressCommand(command, kBusId) : command;
            };
            // The argument counts RS485 requests, including the one that finds the end: a table of
            // three needs read(4) and an empty one read(1). On RS232 it has no effect, as one ptr
            // fetches the listing.
            const auto read = [&](int exchanges) {
                return rs485 ? entryReads(exchanges) : QStringList{u"ptr 1"_s};
            };
            // The prefix keeps the row names of the two passes apart. The temporary string behind
            // qPrintable lives until newRow has returned.
            const auto row = [&way](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(way + QString::fromLatin1(name)));
            };
            row("read three") << rs485 << none << three << read1 << QByteArray() << 0
                              << u"100\n200\n300\n"_s << done << read(4);
            row("read empty") << rs485 << none << none << read1 << QByteArray() << 0 << QString()
                              << u"沒有資料\n"_s << read(1);
            // The input mixes a CRLF, a plain LF and a last line that ends in a bare CR. All three
            // must be sent as plain numbers, without the CR.
            row("write from standard input")
                << rs485 << none << none << write1 << QByteArray("5\r\n-6\n7\r") << 0
                << u"設定完成\n"_s << QString()
                << QStringList{wire(u"ptc 1"_s), wire(u"ptw 1 5"_s), wire(u"ptw 1 -6"_s),
                               wire(u"ptw 1 7"_s)};
            row("write from a file")
                << rs485 << none << none << QStringList{u"table"_s, u"write"_s, u"3"_s, u"FILE"_s}
                << QByteArray("10\n20\n") << 0 << u"設定完成\n"_s << QString()
                << QStringList{wire(u"ptc 3"_s), wire(u"ptw 3 10"_s), wire(u"ptw 3 20"_s)};
            // The count is checked before the clear: one line above the limit of 90 and not even
            // ptc is sent.
            row("write 91 lines") << rs485 << none << none << write1
                                  << numbers(1, 91).join(u'\n').toLatin1() << 1 << QString()
                                  << u"設定位置超過90個\n"_s << none;
            // The table is not filled beforehand, because the writes of fill are ptw commands as
            // well and would use up the fault's count. The third position is not sent after the
            // refusal.
            row("write refused") << rs485 << QStringList{u"--fault"_s, u"refuse-nth=ptw:2"_s}
                                 << none << write1 << QByteArray("1\n2\n3\n") << 1 << QString()
                                 << u"設定失敗 (the device answered 'ERR' (ptw 1 2 on PORT))\n"_s
                                 << QStringList{wire(u"ptc 1"_s), wire(u"ptw 1 1"_s),
                                                wire(u"ptw 1 2"_s)};
            // Silence is treated like a refusal: ptw 1 1 goes out once, is not repeated, and the
            // second position is not sent.
            row("write unanswered")
                << rs485 << QStringList{u"--fault"_s, u"mute=ptw"_s} << none << write1
                << QByteArray("1\n2\n") << 1 << QString()
                << (rs485 ? u"設定失敗 (no reply from unit 3 (ptw 1 1 on PORT))\n"_s
                          : u"設定失敗 (no reply from the device (ptw 1 1 on PORT))\n"_s)
                << QStringList{wire(u"ptc 1"_s), wire(u"ptw 1 1"_s)};
            // A stray line would have left the table cleared and half written: nothing at
            // all is sent, and the first line that is not a position is named.
            row("write a stray empty line")
                << rs485 << none << three << write1 << QByteArray("7\n8\n\n") << 1 << QString()
                << u"設定失敗：第 3 行不是位置：'' (table write refused: line 3 is not a "
                   u"position: '')\n"_s
                << none;
            row("write a file that cannot be opened")
                << rs485 << none << none
                << QStringList{u"table"_s, u"write"_s, u"1"_s, u"/nonexistent-varo/positions"_s}
                << QByteArray() << 1 << QString()
                << u"Cannot open file /nonexistent-varo/positions: No such file or directory\n"_s
                << none;
            // A generator that failed upstream hands on nothing: that clears no table.
            row("write an empty input")
                << rs485 << none << three << write1 << QByteArray() << 1 << QString()
                << u"no positions to write: standard input holds none; \"table clear 1\" "
                   u"empties table 1\n"_s
                << none;
            row("write an empty file")
                << rs485 << none << three << QStringList{u"table"_s, u"write"_s, u"2"_s, u"FILE"_s}
                << QByteArray() << 1 << QString()
                << u"no positions to write: FILE holds none; \"table clear 2\" empties table 2\n"_s
                << none;
            row("clear") << rs485 << none << three << QStringList{u"table"_s, u"clear"_s, u"1"_s}
                         << QByteArray() << 0 << u"設定完成\n"_s << QString()
                         << QStringList{wire(u"ptc 1"_s)};
            row("clear refused") << rs485 << QStringList{u"--fault"_s, u"refuse=ptc"_s} << none
                                 << QStringList{u"table"_s, u"clear"_s, u"4"_s} << QByteArray() << 1
                                 << QString()
                                 << u"設定失敗 (the device answered 'ERR' (ptc 4 on PORT))\n"_s
                                 << QStringList{wire(u"ptc 4"_s)};
            // The command and the reply appear on standard output even when the reply is a
            // refusal, while the reason goes to standard error. On RS485 the reply starts with the
            // unit ID.
            row("reload") << rs485 << QStringList{u"--fault"_s, u"refuse=pte"_s} << none
                          << QStringList{u"table"_s, u"reload"_s, u"2"_s} << QByteArray() << 1
                          << wire(u"pte 2"_s) + u'\n' + (rs485 ? u"3 ERR\n"_s : u"ERR\n"_s)
                          << u"the device answered 'ERR' (pte 2 on PORT)\n"_s
                          << QStringList{wire(u"pte 2"_s)};
            row("reload unanswered")
                << rs485 << QStringList{u"--fault"_s, u"mute=pte"_s} << none
                << QStringList{u"table"_s, u"reload"_s, u"2"_s} << QByteArray() << 1 << QString()
                << (rs485 ? u"no reply from unit 3 (pte 2 on PORT)\n"_s
                          : u"no reply from the device (pte 2 on PORT)\n"_s)
                << QStringList{wire(u"pte 2"_s)};
        }
        QTest::newRow("RS232 read of a listing that stops")
            << false << QStringList{u"--fault"_s, u"cut-listing=1"_s} << three << read1
            << QByteArray() << 1 << u"100\n"_s
            << u"the listing ended without its end marker (ptr 1 on PORT)\n"_s
            << QStringList{u"ptr 1"_s};
        // Reaching the bound counts as success: 90 of the 95 entries are printed, the usual
        // completion message follows and the exit code is 0.
        QTest::newRow("RS485 read at the bound")
            << true << QStringList{u"--table-max"_s, u"95"_s} << numbers(1, 95) << read1
            << QByteArray() << 0 << numbers(1, 90).join(u'\n') + u'\n' << done << entryReads(90);
        // In this and the next two rows the entries read before the failure are still printed, yet
        // the exit code is 1. A caller has to look at the exit code, not just at whether there is
        // output.
        QTest::newRow("RS485 read of an empty reply")
            << true << QStringList{u"--fault"_s, u"reply-nth=ptg:2:"_s} << three << read1
            << QByteArray() << 1 << u"100\n"_s
            << u"未讀到資料 (unit 3 answered with nothing (ptg 1 2 on PORT))\n"_s << entryReads(2);
        QTest::newRow("RS485 read of a refusal")
            << true << QStringList{u"--fault"_s, u"reply-nth=ptg:2:ERR"_s} << three << read1
            << QByteArray() << 1 << u"100\n"_s
            << u"table 1: the device listed 'ERR', which is not a position (PORT)\n"_s
            << entryReads(2);
        QTest::newRow("RS485 read ending in RS485 Timeout")
            << true << QStringList{u"--fault"_s, u"reply-nth=ptg:3:RS485 Timeout"_s} << three
            << read1 << QByteArray() << 1 << u"100\n200\n"_s
            << u"RS485 Timeout (ptg 1 3: the device answered 'RS485 Timeout', which is not a "
               u"value (PORT, unit 3))\n"_s
            << entryReads(3);
    }
    // Prepares table 1 over the test's own link, hands the port to the program and then compares
    // both of its output streams, its exit code and the commands that arrived.
    void cli()
    {
        VARO_SKIP_CLI_WITHOUT_PTY();
        QFETCH(bool, rs485);
        QFETCH(QStringList, extra);
        QFETCH(QStringList, filled);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QStringList, sent);
        Session s(rs485, extra);
        QVERIFY(s.open());
        s.fill(filled);
        // The program opens the same port path, so the test's link has to let go of it first.
        s.link.close();
        // Remembers where the traffic of fill ends, so that the comparison below covers the
        // program's commands alone.
        const qsizetype filledIn = s.sim.mark();

        QStringList options{u"--port"_s, s.sim.path(), u"--speed"_s, QString::number(kFastSpeed)};
        if (rs485)
            options << u"--rs485"_s << u"--id"_s << QString::number(kBusId);
        QTemporaryFile file;
        // The temporary file keeps its name after close and is removed when the object goes out of
        // scope, so the program can open it by path while it runs.
        if (const qsizetype at = args.indexOf(u"FILE"_s); at >= 0) {
            QVERIFY(file.open());
            file.write(input);
            file.close();
            args[at] = file.fileName();
            // With nothing left for standard input, the positions can reach the program only
            // through the file.
            input.clear();
        }
        QProcess cli;
        cli.start(cliBinary(), options + args);
        cli.write(input);
        // Ends standard input once the written bytes have gone out. Without it a program reading
        // to the end of its input would wait until the timeout.
        cli.closeWriteChannel();
        QVERIFY(cli.waitForFinished(20000));
        // Compared ahead of the output and the exit code, so that an unexpected failure shows the
        // program's own message first.
        QCOMPARE(QString::fromUtf8(cli.readAllStandardError()),
                 QString(err).replace(u"PORT"_s, s.sim.path()).replace(u"FILE"_s, file.fileName()));
        QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), out);
        QCOMPARE(cli.exitCode(), exitCode);

        const SimTraffic traffic = s.sim.drainedSince(filledIn, kFastSpeed);
        QCOMPARE(traffic.commands(), sent);
        QCOMPARE(traffic.ignored(), QStringList());
    }

    // These rows carry an identity because set ptp and get ptp behave differently per variant. The
    // sent column leaves out the connect scan, which the test itself puts in front.
    void cliSinglePosition_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<QString>("ident");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QStringList>("sent");
        const QStringList none;
        const QStringList get1{u"get"_s, u"ptp"_s, u"1"_s};
        for (const bool rs485 : {false, true}) {
            const QString way = rs485 ? u"RS485 "_s : u"RS232 "_s;
            const auto wire = [rs485](const QString &command) {
                return rs485 ? Link::addressCommand(command, kBusId) : command;
            };
            // The reply as the program prints it: "OK" on RS232, "3 OK" on RS485.
            const auto reply = [rs485](const QString &text) {
                return rs485 ? QString::number(kBusId) + u' ' + text : text;
            };
            const auto row = [&way](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(way + QString::fromLatin1(name)));
            };
            const QStringList list = rs485 ? entryReads(2) : QStringList{u"ptr 1"_s};
            // One position is stored as a table of one: clear, write, reload. Standard output
            // shows each command followed by its reply, six lines in all.
            row("set") << rs485 << kSecondVariant << none << none
                       << QStringList{u"set"_s, u"ptp"_s, u"2"_s, u"1500"_s} << 0
                       << QStringList{wire(u"ptc 2"_s), reply(u"OK"_s),   wire(u"ptw 2 1500"_s),
                                      reply(u"OK"_s),   wire(u"pte 2"_s), reply(u"OK"_s)}
                                  .join(u'\n') +
                              u'\n'
                       << QString()
                       << QStringList{wire(u"ptc 2"_s), wire(u"ptw 2 1500"_s), wire(u"pte 2"_s)};
            // After the refused write no pte is sent. The table was cleared before that, so it is
            // left without the new position.
            row("set refused") << rs485 << kSecondVariant
                               << QStringList{u"--fault"_s, u"refuse=ptw"_s} << none
                               << QStringList{u"set"_s, u"ptp"_s, u"2"_s, u"1500"_s} << 1
                               << QStringList{wire(u"ptc 2"_s), reply(u"OK"_s),
                                              wire(u"ptw 2 1500"_s), reply(u"ERR"_s)}
                                          .join(u'\n') +
                                      u'\n'
                               << u"設定失敗 (the device answered 'ERR' (ptw 2 1500 on PORT))\n"_s
                               << QStringList{wire(u"ptc 2"_s), wire(u"ptw 2 1500"_s)};
            // Clearing the table for a value the write would refuse would lose the table.
            row("set not a position")
                << rs485 << kSecondVariant << none << QStringList{u"800"_s}
                << QStringList{u"set"_s, u"ptp"_s, u"1"_s, u"12abc"_s} << 2 << QString()
                << u"ptp: '12abc' is not an integer (an optional minus and decimal digits, within "
                   u"32 bits)\n"_s
                << none;
            // The value counts as a single position only once the table is known to end after it.
            // On RS485 that takes a second ptg, hence entryReads(2).
            row("get one position") << rs485 << kSecondVariant << none << QStringList{u"800"_s}
                                    << get1 << 0 << u"ptp 1 800\n"_s << QString() << list;
            // With three entries there is no single value to print, so the command fails with exit
            // code 1 and leaves standard output empty. The table is still read to its end, four
            // requests on RS485.
            row("get a table") << rs485 << kSecondVariant << none
                               << QStringList{u"1"_s, u"2"_s, u"3"_s} << get1 << 1 << QString()
                               << u"此為Page Trigger Table資料\n"_s
                               << (rs485 ? entryReads(4) : list);
            // No word of success stands beside the failure.
            if (!rs485)
                row("get a listed refusal")
                    << rs485 << kSecondVariant << QStringList{u"--fault"_s, u"reply=ptr:ERR"_s}
                    << QStringList{u"800"_s} << get1 << 1 << QString()
                    << u"ptp 1: the device listed 'ERR', which is not a position (PORT)\n"_s
                    << list;
            row("get an empty table")
                << rs485 << kSecondVariant << none << none << get1 << 1 << QString()
                << u"沒有資料\n"_s << (rs485 ? entryReads(1) : list);
            // A listed line that is no position fails the read at once, without a word of
            // a read completed.
            row("get a line that is not a position")
                << rs485 << kSecondVariant
                << QStringList{u"--fault"_s, rs485 ? u"reply=ptg:xyz"_s : u"reply=ptr:xyz"_s}
                << none << get1 << 1 << QString()
                << u"ptp 1: the device listed 'xyz', which is not a position (PORT)\n"_s
                << (rs485 ? entryReads(1) : list);
            // Table 1 holds 800, yet the expected answer is 0: on this variant the value comes
            // from the ptp command and the table is not read.
            row("get on the first variant")
                << rs485 << kIdent << none << QStringList{u"800"_s} << get1 << 0 << u"ptp 1 0\n"_s
                << QString() << QStringList{wire(u"ptp 1"_s)};
        }
    }
    // Runs get ptp and set ptp as a user would, without --speed, so the program has to identify
    // the device before it can choose between the ptp command and the table.
    void cliSinglePosition()
    {
        VARO_SKIP_CLI_WITHOUT_PTY();
        QFETCH(bool, rs485);
        QFETCH(QString, ident);
        QFETCH(QStringList, extra);
        QFETCH(QStringList, filled);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QStringList, sent);
        // Without --speed the connect scan runs and tells the variant.
        Session s(rs485, extra, 0, ident);
        QVERIFY(s.open());
        s.fill(filled);
        s.link.close();
        const qsizetype filledIn = s.sim.mark();

        QStringList options{u"--port"_s, s.sim.path()};
        if (rs485)
            options << u"--rs485"_s << u"--id"_s << QString::number(kBusId);
        QProcess cli;
        cli.start(cliBinary(), options + args);
        QVERIFY(cli.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(cli.readAllStandardError()),
                 QString(err).replace(u"PORT"_s, s.sim.path()));
        QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), out);
        QCOMPARE(cli.exitCode(), exitCode);

        // A usage error opens no port at all.
        const QStringList scan = exitCode == 2 ? QStringList{}
                                 : rs485 ? QStringList{kBlank, u"idn"_s, u"typ 0 1"_s, u"ver 3"_s}
                                         : QStringList{kBlank, u"idn"_s};
        const SimTraffic traffic = s.sim.drainedSince(filledIn);
        // The scan must come before the command's own traffic. On RS485 it is four lines long,
        // with typ and ver after idn; on RS232 it is two.
        QCOMPARE(traffic.commands(), scan + sent);
        QCOMPARE(traffic.ignored(), QStringList());
    }

    // A line that streams ends the listing at its first chunk: the read fails at once, and
    // the port takes a new command right after.
    void cliReadOfAStreamingLine_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("babble") << u"babble"_s;
        QTest::newRow("endless") << u"endless"_s;
    }
    // Runs the program twice on one simulator: first while a line streams without end, then after
    // the fault is cleared, to show that the port still answers.
    void cliReadOfAStreamingLine()
    {
        VARO_SKIP_CLI_WITHOUT_PTY();
        QFETCH(QString, fault);
        Session s(false, {});
        QVERIFY(s.open());
        s.fill({u"100"_s, u"200"_s});
        s.link.close();
        // The fault is switched on only now; as a start argument it could have disturbed the
        // writes of fill.
        s.sim.control(u"fault "_s + fault);
        const QStringList options{u"--port"_s, s.sim.path(), u"--speed"_s,
                                  QString::number(kFastSpeed)};
        QProcess cli;
        QElapsedTimer timer;
        timer.start();
        cli.start(cliBinary(), options + QStringList{u"table"_s, u"read"_s, u"1"_s});
        QVERIFY(cli.waitForFinished(10000));
        // One line of at most 128 bytes at 115200 baud, well inside one reply limit.
        QVERIFY2(timer.elapsed() < Link::kMaxReplyMs, qPrintable(QString::number(timer.elapsed())));
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        // Accepts 1 to 128 capital letters, because where the line is cut depends on how the bytes
        // arrive in chunks. The path is escaped so that its characters are matched literally and
        // not as a pattern.
        const QRegularExpression cut(u"^table 1: the line '[A-Z]{1,128}' was cut off before its "
                                     u"line end \\(ptr 1 on "_s +
                                     QRegularExpression::escape(s.sim.path()) + u"\\)\n$"_s);
        QVERIFY2(cut.match(err).hasMatch(), qPrintable(err));
        QCOMPARE(cli.readAllStandardOutput(), QByteArray());
        QCOMPARE(cli.exitCode(), 1);
        // The same QProcess can be started again because its first run has finished.
        s.sim.control(u"fault clear"_s);
        cli.start(cliBinary(), options + QStringList{u"get"_s, u"ptd"_s, u"1"_s});
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.readAllStandardOutput(), QByteArray("ptd 1 100\n"));
    }

    // A stop comes between two listed lines: a long, slow listing ends within 2.5 s of INT.
    void cliReadStopsBetweenLines()
    {
        VARO_SKIP_CLI_WITHOUT_PTY();
#ifndef Q_OS_UNIX
        QSKIP("INT is sent with kill(), which is POSIX's");
#else
        Session s(false, {});
        QVERIFY(s.open());
        // Four digits and a line end make 5 bytes a line, which at 20 ms a byte gives the 100 ms
        // counted on below.
        s.fill(numbers(1000, 60));
        s.link.close();
        // 20 ms a byte: each line takes about 100 ms, the whole listing 6 s.
        s.sim.control(u"fault slow=20000"_s);
        QProcess cli;
        cli.start(cliBinary(), {u"--port"_s, s.sim.path(), u"--speed"_s,
                                QString::number(kFastSpeed), u"table"_s, u"read"_s, u"1"_s});
        // The signal must not arrive before the listing has been asked for. Since fill sends only
        // ptw, a ptr 1 in the record can come only from the program.
        QTRY_VERIFY_WITH_TIMEOUT(s.sim.received().contains(u"ptr 1"_s), 10000);
        // Lets about three of the 60 lines through, so that INT arrives in the middle of the
        // listing.
        QTest::qWait(300);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(::kill(pid_t(cli.processId()), SIGINT) == 0);
        QVERIFY(cli.waitForFinished(10000));
        // About 5.7 s of listing remain when the signal is sent, so a program that read on to the
        // end would miss this limit.
        QVERIFY2(timer.elapsed() < 2500, qPrintable(QString::number(timer.elapsed())));
        // 130 is the shell convention for an end by signal: 128 plus 2, the number of SIGINT.
        QCOMPARE(cli.exitCode(), 130);
        QCOMPARE(QString::fromUtf8(cli.readAllStandardError()),
                 u"table stopped; nothing more was sent\n"_s);
#endif
    }

    // A device that vanishes in the middle of a table write leaves the table partial: the
    // run says which.
    void cliWriteOfAVanishingDevice()
    {
        VARO_SKIP_CLI_WITHOUT_PTY();
        Session s(false, {u"--fault"_s, u"vanish-after=3"_s});
        // The test's own link is not opened, so the fault's count of three covers the program's
        // commands alone.
        QVERIFY(s.sim.started());
        QProcess cli;
        cli.start(cliBinary(), {u"--port"_s, s.sim.path(), u"--speed"_s,
                                QString::number(kFastSpeed), u"table"_s, u"write"_s, u"1"_s});
        // Five positions and the clear before them make the 6 commands of the message. The device
        // disappears around the third, so two count as done: the clear and the first position.
        cli.write("10\n20\n30\n40\n50\n");
        cli.closeWriteChannel();
        QVERIFY(cli.waitForFinished(10000));
        // A lost device has an exit code of its own, 3, apart from the 1 of a refused or
        // unanswered write.
        QCOMPARE(cli.exitCode(), 3);
        const QStringList said =
            QString::fromUtf8(cli.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        // Two lines are expected, but only the last is compared; the wording of the first is left
        // open.
        QCOMPARE(said.size(), 2);
        QCOMPARE(said.last(), u"table write broke off after 2 of 6 commands; table 1 on the "
                              u"device holds part of the positions"_s);
    }

    // The fields are start, interval and count, in that order: 0, 100, 5 gives 0 to 400, with the
    // start as the first position.
    void cliGenerate_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("initial fields") << QStringList{u"0"_s, u"100"_s, u"5"_s} << 0
                                        << u"0\n100\n200\n300\n400\n"_s << QString();
        QTest::newRow("interval 0")
            << QStringList{u"0"_s, u"0"_s, u"5"_s} << 1 << QString() << u"間隔不能為0\n"_s;
        QTest::newRow("count 0") << QStringList{u"0"_s, u"100"_s, u"0"_s} << 1 << QString()
                                 << u"次數不能為0\n"_s;
        // A script that asks for no positions, or for more than any table takes, is told.
        QTest::newRow("count -1") << QStringList{u"0"_s, u"100"_s, u"-1"_s} << 1 << QString()
                                  << u"次數超出範圍 (the count must be 1 to 100000)\n"_s;
        QTest::newRow("count two thousand million")
            << QStringList{u"0"_s, u"100"_s, u"2000000000"_s} << 1 << QString()
            << u"次數超出範圍 (the count must be 1 to 100000)\n"_s;
        QTest::newRow("not an integer") << QStringList{u"x"_s, u"100"_s, u"5"_s} << 1 << QString()
                                        << u"'x' is not a valid integer value\n"_s;
        // The count has to be 2: the start itself still fits in 32 bits, but 2147483600 + 100 =
        // 2147483700 exceeds 2147483647. The valid first position is not printed either.
        QTest::newRow("out of range") << QStringList{u"2147483600"_s, u"100"_s, u"2"_s} << 1
                                      << QString() << u"產生的位置超出範圍\n"_s;
    }
    // Generating positions involves no device, so there is no Session and no skip for a missing
    // pseudo-terminal.
    void cliGenerate()
    {
        QFETCH(QStringList, fields);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess cli;
        cli.start(cliBinary(), QStringList{u"table"_s, u"generate"_s} + fields);
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(cli.readAllStandardError()), err);
        QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), out);
        QCOMPARE(cli.exitCode(), exitCode);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc file has to be included below, after
// the class definition.
VARO_TEST_GUILESS_MAIN(TstPtableE2e)
#include "tst_ptable_e2e.moc"
