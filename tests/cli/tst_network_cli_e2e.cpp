#include "tests/support/cli_run.h"
#include "tests/support/ser2net_process.h"
#include "tests/support/sim_process.h"
#include "tests/support/test_bin_dir.h"
#include "tests/support/test_main.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Ser2netProcess::Kind)

namespace
{

const QString kIdent = u"VARO_K410 0 2 5"_s;
const QStringList kRestoreLines{u"ifp 1001"_s, u"isp 3"_s, u"mul 2"_s};

bool writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    const QByteArray bytes = (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList linesOf(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// The report's rows without the header, each field as written (no field of these tests
// needs quoting).
QList<QStringList> reportRows(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    for (const QString &line : linesOf(QString::fromUtf8(file.readAll())).mid(1))
        rows.append(line.trimmed().split(u','));
    return rows;
}

QStringList rowOf(const QList<QStringList> &rows, const QString &port)
{
    for (const QStringList &row : rows) {
        if (row.value(1) == port)
            return row;
    }
    return {};
}

// The safe form of a loopback address, as backup files and the report name it.
QString safeName(const QString &address)
{
    return address.section(u"://"_s, 0, 0) + u"-127.0.0.1-"_s + address.section(u':', -1);
}

// A simulated controller behind a ser2net of the test's own. The line of a raw TCP server
// runs at the server's 9600 baud; an RFC 2217 client sets it.
struct Served {
    Served(Ser2netProcess::Kind kind, const QStringList &simArguments)
        : sim(simArguments), server({{kind, sim.path()}})
    {
    }
    bool ready() const { return sim.started() && server.started(); }
    QString address() const { return server.address(0); }

    SimProcess sim;
    Ser2netProcess server;
};

quint16 unusedPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Waits until the simulator has received the command, at most 5 s.
bool waitForCommand(const SimProcess &sim, const QString &command)
{
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (sim.received().contains(command))
            return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace

// varo-cli on serial device servers: Debian's ser2net serving simulators' pseudo-terminals
// over RFC 2217 and raw TCP, alone and in batches with local ports.
class TstNetworkCliE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VARO_SKIP_CLI_WITHOUT_PTY(); }

    // The commands of a production line through each kind of server. The simulator of the
    // RFC 2217 server runs at 19200 baud: the scan's answer there shows that the speed went
    // through the option.
    void commandsThroughEachKind_data()
    {
        QTest::addColumn<Ser2netProcess::Kind>("kind");
        QTest::addColumn<QString>("speedLine");
        QTest::addColumn<QString>("speed");
        QTest::newRow("RFC 2217") << Ser2netProcess::Kind::Rfc2217 << u"speed 1 19200"_s << u"1"_s;
        QTest::newRow("raw TCP") << Ser2netProcess::Kind::RawTcp << u"speed - (the server's)"_s
                                 << u"3"_s;
    }
    void commandsThroughEachKind()
    {
        QFETCH(Ser2netProcess::Kind, kind);
        QFETCH(QString, speedLine);
        QFETCH(QString, speed);
        const bool rfc2217 = kind == Ser2netProcess::Kind::Rfc2217;
        Served s(kind, rfc2217 ? QStringList{u"--speed"_s, u"1"_s} : QStringList{});
        QVERIFY2(s.ready(), qPrintable(s.server.error()));
        const QStringList port{u"--port"_s, s.address()};
        // A raw TCP server keeps its own speed whatever --speed asks.
        const QStringList at = port + QStringList{u"--speed"_s, speed};

        const CliRun identify = runCli(port + QStringList{u"identify"_s});
        QCOMPARE(identify.err, QString());
        QCOMPARE(identify.exitCode, 0);
        QCOMPARE(linesOf(identify.out),
                 (QStringList{speedLine, u"identification "_s + kIdent, u"profile 7"_s}));

        QCOMPARE(runCli(at + QStringList{u"set"_s, u"ifp"_s, u"2000"_s}).exitCode, 0);
        const CliRun get = runCli(at + QStringList{u"get"_s, u"ifp"_s});
        QCOMPARE(get.exitCode, 0);
        QCOMPARE(linesOf(get.out), QStringList{u"ifp 2000"_s});

        QTemporaryDir dir;
        const QString table = dir.filePath(u"table.txt"_s);
        QVERIFY(writeLines(table, {u"10"_s, u"20"_s}));
        QCOMPARE(runCli(at + QStringList{u"table"_s, u"write"_s, u"1"_s, table}).exitCode, 0);
        const CliRun read = runCli(at + QStringList{u"table"_s, u"read"_s, u"1"_s});
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(linesOf(read.out), (QStringList{u"10"_s, u"20"_s}));

        const QString restore = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeLines(restore, kRestoreLines));
        const CliRun restored = runCli(at + QStringList{u"restore"_s, u"--store"_s, restore});
        QCOMPARE(restored.exitCode, 0);
        const QString saved = dir.filePath(u"saved.txt"_s);
        QCOMPARE(runCli(at + QStringList{u"backup"_s, saved}).exitCode, 0);
        const CliRun verify = runCli(at + QStringList{u"verify"_s, saved});
        QCOMPARE(verify.exitCode, 0);
        QCOMPARE(linesOf(verify.out), QStringList{u"no differences"_s});

        const QStringList received = s.sim.received();
        for (const QString &line : kRestoreLines + QStringList{u"fsp"_s, u"ptw 1 20"_s})
            QVERIFY2(received.contains(line), qPrintable(received.join(u'\n')));
    }

    // Four ports of a line at once, two local and two on servers: a backup into one folder
    // and a restore, each unit with its report row under the port's safe name.
    void batchMixesLocalAndNetworkPorts()
    {
        QTemporaryDir dir;
        const QString local0 = dir.filePath(u"ttyUSB0"_s);
        const QString local1 = dir.filePath(u"ttyUSB1"_s);
        SimProcess sim0({u"--link"_s, local0, u"--speed"_s, u"4"_s});
        SimProcess sim1({u"--link"_s, local1, u"--speed"_s, u"4"_s});
        Served rfc(Ser2netProcess::Kind::Rfc2217, {u"--speed"_s, u"4"_s});
        Served raw(Ser2netProcess::Kind::RawTcp, {});
        QVERIFY(sim0.started() && sim1.started());
        QVERIFY2(rfc.ready(), qPrintable(rfc.server.error()));
        QVERIFY2(raw.ready(), qPrintable(raw.server.error()));
        const QStringList ports{u"--port"_s, local0,      u"--port"_s,   rfc.address(), u"--port"_s,
                                local1,      u"--port"_s, raw.address(), u"--speed"_s,  u"4"_s};
        const QString folder = dir.filePath(u"backups"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString report = dir.filePath(u"report.csv"_s);

        const CliRun backup =
            runCli(ports + QStringList{u"--report"_s, report, u"backup"_s, folder});
        QCOMPARE(backup.exitCode, 0);
        QCOMPARE(linesOf(backup.err).last(), u"4 of 4 ports succeeded"_s);
        QStringList expected{safeName(raw.address()) + u".txt"_s,
                             safeName(rfc.address()) + u".txt"_s, u"ttyUSB0.txt"_s,
                             u"ttyUSB1.txt"_s};
        expected.sort();
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expected);

        const QString restore = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeLines(restore, kRestoreLines));
        const CliRun restored =
            runCli(ports + QStringList{u"--report"_s, report, u"restore"_s, restore});
        QCOMPARE(restored.exitCode, 0);
        QCOMPARE(linesOf(restored.out).filter(u"成功"_s).size(), 4);
        for (const SimProcess *sim : {&sim0, &sim1, &rfc.sim, &raw.sim})
            QVERIFY(sim->received().contains(kRestoreLines.last()));

        const QList<QStringList> rows = reportRows(report);
        QCOMPARE(rows.size(), 8);
        for (const QString &port :
             {local0, local1, safeName(rfc.address()), safeName(raw.address())}) {
            const QStringList row = rowOf(rows, port);
            QVERIFY2(row.size() == 8, qPrintable(port));
            QCOMPARE(row.mid(3, 2), (QStringList{kIdent, u"7"_s}));
            QCOMPARE(row.at(6), u"ok"_s);
        }
    }

    // A server that ends in the middle of a restore is a port that vanished: the unit fails
    // with exit 3 and its report row says why; a local port of the same batch finishes.
    void serverKilledMidRestore_data()
    {
        QTest::addColumn<bool>("withLocalPort");
        QTest::newRow("alone") << false;
        QTest::newRow("with a local port") << true;
    }
    void serverKilledMidRestore()
    {
        QFETCH(bool, withLocalPort);
        QTemporaryDir dir;
        // Replies slow enough that the restore is still running when the server ends.
        Served served(Ser2netProcess::Kind::Rfc2217,
                      {u"--speed"_s, u"4"_s, u"--fault"_s, u"slow=40000"_s});
        QVERIFY2(served.ready(), qPrintable(served.server.error()));
        const QString local = dir.filePath(u"ttyUSB0"_s);
        SimProcess localSim({u"--link"_s, local, u"--speed"_s, u"4"_s});
        QVERIFY(localSim.started());
        const QString restore = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeLines(restore, kRestoreLines));
        const QString report = dir.filePath(u"report.csv"_s);

        QStringList arguments{u"--port"_s, served.address()};
        if (withLocalPort)
            arguments << u"--port"_s << local;
        arguments << u"--speed"_s << u"4"_s << u"--report"_s << report << u"restore"_s << restore;
        QProcess cli;
        cli.start(testBinDir() + u"/varo-cli"_s, arguments);
        QVERIFY(cli.waitForStarted());
        QVERIFY(waitForCommand(served.sim, kRestoreLines.first()));
        served.server.kill();
        QVERIFY(cli.waitForFinished(10000));
        const QString err = QString::fromUtf8(cli.readAllStandardError());

        QCOMPARE(cli.exitCode(), withLocalPort ? 1 : 3);
        QVERIFY2(err.contains(served.address()) && err.contains(u"disconnected"_s),
                 qPrintable(err));
        QVERIFY(!served.sim.received().contains(kRestoreLines.last()));
        const QList<QStringList> rows = reportRows(report);
        QCOMPARE(rows.size(), withLocalPort ? 2 : 1);
        const QStringList row = rowOf(rows, safeName(served.address()));
        QCOMPARE(row.value(6), u"failed"_s);
        QVERIFY2(row.value(7).contains(u"disconnected"_s), qPrintable(row.join(u',')));
        if (withLocalPort) {
            QCOMPARE(rowOf(rows, local).value(6), u"ok"_s);
            QVERIFY(localSim.received().contains(kRestoreLines.last()));
        }
    }

    // A raw TCP server's line runs at the server's speed, so the scan tries once.
    void silentControllerBehindRawTcp()
    {
        Served s(Ser2netProcess::Kind::RawTcp, {u"--fault"_s, u"silence"_s});
        QVERIFY2(s.ready(), qPrintable(s.server.error()));
        const CliRun run = runCli({u"--port"_s, s.address(), u"identify"_s});
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.err,
                 u"沒找到裝置 (no device found on %1 at the server's speed)\n"_s.arg(s.address()));
        QCOMPARE(s.sim.received().filter(u"idn"_s).size(), 1);
    }

    // Servers that cannot be reached: exit 3 and a message that names the address.
    void unreachableServers_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason");
        const QString port = QString::number(unusedPort());
        QTest::newRow("refused") << u"rfc2217://127.0.0.1:"_s + port
                                 << u"the connection was refused"_s;
        QTest::newRow("unknown host") << u"tcp://no-such-host.invalid:7001"_s
                                      << u"the host no-such-host.invalid is not known"_s;
    }
    void unreachableServers()
    {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        const CliRun run = runCli({u"--port"_s, address, u"identify"_s});
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(u"Cannot open serial port %1: %2"_s.arg(address, reason)),
                 qPrintable(run.err));
    }

    // A second client of a served line is turned away; the one holding it goes on.
    void busyPort()
    {
        Served s(Ser2netProcess::Kind::RawTcp, {});
        QVERIFY2(s.ready(), qPrintable(s.server.error()));
        QTcpSocket holder;
        holder.connectToHost(QHostAddress::LocalHost,
                             quint16(s.address().section(u':', -1).toUInt()));
        QVERIFY(holder.waitForConnected(5000));
        // ser2net opens the line once the first client is there.
        QTest::qWait(100);
        const CliRun run = runCli({u"--port"_s, s.address(), u"identify"_s});
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(s.address()) && run.err.contains(u"busy"_s), qPrintable(run.err));
        QCOMPARE(s.sim.received(), QStringList{});
    }

    // Addresses that make no run: nothing is sent, exit 2.
    void addressUsageErrors_data()
    {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("said");
        QTest::newRow("no port number")
            << QStringList{u"rfc2217://127.0.0.1"_s} << u"the port is missing (HOST:PORT)"_s;
        QTest::newRow("credentials")
            << QStringList{u"tcp://user:secret@host:4001"_s} << u"user names and passwords"_s;
        QTest::newRow("one server port twice, by both ways")
            << QStringList{u"rfc2217://LOCALHOST:7001"_s, u"tcp://localhost:7001"_s}
            << u"is given twice"_s;
    }
    void addressUsageErrors()
    {
        QFETCH(QStringList, ports);
        QFETCH(QString, said);
        QStringList arguments;
        for (const QString &port : ports)
            arguments << u"--port"_s << port;
        const CliRun run = runCli(arguments + QStringList{u"identify"_s});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
    }
};

VARO_TEST_GUILESS_MAIN(TstNetworkCliE2e)
#include "tst_network_cli_e2e.moc"
