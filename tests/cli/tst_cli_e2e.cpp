#include "tests/support/cli_run.h"
#include "tests/support/sim_process.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

const QString kIdent = u"VARO_K410 0 2 5"_s;

QStringList atFirstSpeed(const SimProcess &sim, const QStringList &args)
{
    return QStringList{u"--port"_s, sim.path(), u"--speed"_s, u"0"_s} + args;
}

} // namespace

// What varo-cli itself promises about a run: one command per send, no value that adds to the
// line, a run without any reply said so, output that went nowhere failing, and device text
// that cannot drive a terminal.
class TstCliE2e : public QObject
{
    Q_OBJECT

private slots:
    void valueThatAddsToTheLineSendsNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("complaint");
        const QString refused =
            u"' 含有無法傳送的字元 (a line end, a NUL or a character the line cannot carry; "
            "nothing was sent)\n"_s;
        QTest::newRow("set, carriage returns")
            << QStringList{u"set"_s, u"ptp"_s, u"1"_s, u"1500\rfac\rfsp"_s}
            << u"'1500\\x0Dfac\\x0Dfsp"_s + refused;
        QTest::newRow("set, line feed in the second value")
            << QStringList{u"set"_s, u"od"_s, u"5"_s, u"6\nfac"_s} << u"'6\\x0Afac"_s + refused;
        QTest::newRow("set, addressed to another unit")
            << QStringList{u"--rs485"_s, u"set"_s, u"mul"_s, u"5\rfac 9"_s}
            << u"'5\\x0Dfac 9"_s + refused;
        QTest::newRow("set, beyond Latin-1")
            << QStringList{u"set"_s, u"lts"_s, u"1\u4E2D"_s} << u"'1\\x{4E2D}"_s + refused;
        const QString oneCommand = u"' holds a line end, a NUL or a character beyond Latin-1\n"_s;
        QTest::newRow("send, carriage return")
            << QStringList{u"send"_s, u"ver\rfac"_s}
            << u"send takes one command: 'ver\\x0Dfac"_s + oneCommand;
        QTest::newRow("send, line feed") << QStringList{u"send"_s, u"ver\nfsp"_s}
                                         << u"send takes one command: 'ver\\x0Afsp"_s + oneCommand;
        QTest::newRow("send, beyond Latin-1")
            << QStringList{u"send"_s, u"ifp \u00E9\u20AC"_s}
            << u"send takes one command: 'ifp \\xE9\\x{20AC}"_s + oneCommand;
    }
    void valueThatAddsToTheLineSendsNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, complaint);
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        const CliRun refused = runCli(atFirstSpeed(sim, args));
        QCOMPARE(refused.err, complaint);
        QCOMPARE(refused.out, QString());
        QCOMPARE(refused.exitCode, 2);
        // A command sent afterwards is all that the controller ever saw or noted.
        QCOMPARE(runCli(atFirstSpeed(sim, {u"send"_s, u"ver"_s})).exitCode, 0);
        const QStringList transcript = sim.transcript();
        QCOMPARE(transcript.size(), 3);
        QVERIFY(transcript.first().startsWith(u"# varo-sim on "_s));
        QCOMPARE(transcript.mid(1), (QStringList{u"> ver"_s, u"< "_s + kIdent}));
    }

    // A device that sends nothing at all is named as the cause, whatever the command.
    void noReplyFromTheDevice_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::newRow("send") << QStringList{u"send"_s, u"ver"_s} << 1 << u"ver\n\n"_s;
        QTest::newRow("set") << QStringList{u"set"_s, u"ptp"_s, u"1"_s, u"5"_s} << 1
                             << u"ptp 1 5\n\n"_s;
        QTest::newRow("get") << QStringList{u"get"_s, u"ptp"_s, u"1"_s} << 3 << u"ptp 1 \n"_s;
    }
    void noReplyFromTheDevice()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        SimProcess sim({u"--fault"_s, u"silence"_s});
        QVERIFY(sim.started());
        const CliRun run = runCli(atFirstSpeed(sim, args));
        QCOMPARE(run.out, out);
        QVERIFY2(run.err.endsWith(u"no reply from the device\n"_s), qPrintable(run.err));
        QCOMPARE(run.exitCode, exitCode);
    }

    // A command that identifies the controller first names where it looked.
    void noDeviceNamesThePortAndSpeeds_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("speeds");
        QTest::newRow("scan") << QStringList{} << u"9600 to 115200"_s;
        QTest::newRow("one speed") << QStringList{u"--speed"_s, u"2"_s} << u"38400"_s;
    }
    void noDeviceNamesThePortAndSpeeds()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, speeds);
        SimProcess sim({u"--fault"_s, u"silence"_s});
        QVERIFY(sim.started());
        QTemporaryDir dir;
        const QString file = dir.filePath(u"backup.txt"_s);
        const CliRun run =
            runCli(QStringList{u"--port"_s, sim.path()} + options + QStringList{u"backup"_s, file});
        QVERIFY2(run.err.startsWith(u"沒找到裝置 (no device found on "_s + sim.path() + u" at "_s +
                                    speeds + u" baud)\n"_s),
                 qPrintable(run.err));
        QCOMPARE(run.exitCode, 3);
        QVERIFY(!QFile::exists(file));
    }

    // send stays one command and one reply line; a listing is for table read.
    void sendShowsOneReplyLine()
    {
        SimProcess sim;
        QVERIFY(sim.started());
        for (const QString &position : {u"100"_s, u"200"_s})
            QCOMPARE(runCli(atFirstSpeed(sim, {u"send"_s, u"ptw 1 "_s + position})).exitCode, 0);
        const CliRun listing = runCli(atFirstSpeed(sim, {u"send"_s, u"ptr 1"_s}));
        QCOMPARE(listing.out, u"ptr 1\n100\n"_s);
        QCOMPARE(listing.exitCode, 0);

        const CliRun help = runCli({u"--help"_s});
        const QString text = help.out.simplified();
        const qsizetype from = text.indexOf(u"send TEXT "_s);
        const QString send = text.mid(from, text.indexOf(u" get MNEMONIC"_s) - from);
        QVERIFY(send.contains(u"one command"_s));
        QVERIFY(send.contains(u"one reply line"_s));
        QVERIFY(send.contains(u"use \"table read\""_s));
    }

    void outputThatCannotBeWrittenFails_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("get") << QStringList{u"get"_s, u"ver"_s};
        QTest::newRow("table generate")
            << QStringList{u"table"_s, u"generate"_s, u"0"_s, u"10"_s, u"3"_s};
        QTest::newRow("help") << QStringList{u"--help"_s};
    }
    void outputThatCannotBeWrittenFails()
    {
        QFETCH(QStringList, args);
        SimProcess sim;
        QVERIFY(sim.started());
        const CliRun run = runCliToFile(atFirstSpeed(sim, args), u"/dev/full"_s);
        QCOMPARE(run.err, u"varo-cli: cannot write to standard output\n"_s);
        QCOMPARE(run.exitCode, 4);
    }

    // A device's control characters reach a terminal written out, a pipe as they came.
    void deviceTextOnTerminalIsEscaped_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QString>("out");
        QTest::newRow("terminal") << true << u"ver\n\\x1B]0;owned\\x07\\x1B[2J\n"_s;
        QTest::newRow("pipe") << false << u"ver\n\x1b]0;owned\x07\x1b[2J\n"_s;
    }
    void deviceTextOnTerminalIsEscaped()
    {
        QFETCH(bool, terminal);
        QFETCH(QString, out);
        SimProcess sim({u"--fault"_s, u"reply=ver:\x1b]0;owned\x07\x1b[2J"_s});
        QVERIFY(sim.started());
        const QStringList args = atFirstSpeed(sim, {u"send"_s, u"ver"_s});
        const CliRun run = terminal ? runCliOnTerminal(args) : runCli(args);
        QCOMPARE(run.out, out);
        QCOMPARE(run.exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TstCliE2e)
#include "tst_cli_e2e.moc"
