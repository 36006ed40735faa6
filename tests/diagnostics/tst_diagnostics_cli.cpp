/*
 * Runs the command-line program as a separate process against a simulated controller and judges it
 * by exit code, printed text and the commands the simulator received. A test starts the simulator,
 * hands its port path to the program through runCli() and compares the results once the process
 * has ended. The interrupt test manages the process itself, because it has to act while the
 * program is still running.
 */
#include "tests/support/sim_process.h"
#include "tests/support/test_main.h"

#include <QProcess>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;

namespace
{

QString cliBinary()
{
    // The test environment has to set VARO_BIN_DIR to the directory that holds the program.
    return QString::fromLocal8Bit(qgetenv("VARO_BIN_DIR")) + u"/varo-cli"_s;
}

// An exitCode of -1 means that no run was completed; the codes expected in these tests are 0, 1, 2
// and 130.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList &args, int timeoutMs = 30000)
{
    QProcess cli;
    cli.start(cliBinary(), args);
    CliRun run;
    // A program that could not start or did not end in time returns the untouched CliRun. A
    // process still running at this point is killed by the destructor of QProcess.
    if (!cli.waitForFinished(timeoutMs))
        return run;
    run.exitCode = cli.exitCode();
    run.out = QString::fromUtf8(cli.readAllStandardOutput());
    run.err = QString::fromUtf8(cli.readAllStandardError());
    return run;
}

// Output1's four lamps PT1, LT1, PT2, LT2 of the first variant forced to one state.
QStringList lampCommands(const QString &state)
{
    return {u"eps 1 "_s + state, u"els 1 "_s + state, u"eps 2 "_s + state, u"els 2 "_s + state};
}

} // namespace

// varo-cli selftest against varo-sim.
class TstDiagnosticsCli : public QObject
{
    Q_OBJECT

private slots:
    void inputTest_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("cliArgs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed");
        // Without a cable the inputs answer "0008" whatever is forced. Combination 0 expects just
        // that and passes, so the failure is seen at combination 1. A broken PT1 wire gives the
        // same text, because combination 1 differs from 0 by PT1 alone.
        const QString failedAt1 =
            u"測試失敗\ncombination 1: expected \"0009\", received \"0008\"\n"_s;
        QTest::newRow("first, cable")
            << QStringList{u"--cable"_s} << QStringList() << 0 << u"測試成功\n"_s;
        QTest::newRow("second, cable")
            << QStringList{u"--cable"_s, u"--ident"_s, u"KOR_QX V0.0.4"_s} << QStringList() << 0
            << u"測試成功\n"_s;
        QTest::newRow("first, no cable") << QStringList() << QStringList() << 1 << failedAt1;
        QTest::newRow("second, no cable")
            << QStringList{u"--ident"_s, u"VARO_K410 0 0 7"_s} << QStringList() << 1 << failedAt1;
        QTest::newRow("first, PT1 wire broken")
            << QStringList{u"--cable"_s, u"--fault"_s, u"broken-wire=PT1"_s} << QStringList() << 1
            << failedAt1;
        QTest::newRow("first, RS485 unit 3")
            << QStringList{u"--cable"_s, u"--rs485"_s, u"--unit"_s, u"3=VARO_M410 0 2 0"_s}
            << QStringList{u"--rs485"_s, u"--id"_s, u"3"_s} << 0 << u"測試成功\n"_s;
        // Only a terminal sees the device's control characters escaped; a pipe gets them raw.
        QTest::newRow("reply with control characters, to a pipe")
            << QStringList{u"--cable"_s, u"--fault"_s, u"reply=cr:\x1b[2J"_s} << QStringList() << 1
            << u"測試失敗\ncombination 0: expected \"0008\", received \"\x1b[2J\"\n"_s;
    }
    void inputTest()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, cliArgs);
        SimProcess sim(simArgs);
        QVERIFY(sim.started());
        const CliRun run = runCli(QStringList{u"--port"_s, sim.path()} + cliArgs +
                                  QStringList{u"selftest"_s, u"input"_s});
        QTEST(run.out, "printed");
        QCOMPARE(run.err, QString());
        QTEST(run.exitCode, "exitCode");
    }

    void lampTestEndsWithNormal()
    {
        SimProcess sim({u"--cable"_s});
        const CliRun run =
            runCli({u"--port"_s, sim.path(), u"selftest"_s, u"output1"_s, u"--seconds"_s, u"1"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString());
        const QStringList received = sim.received();
        // The commands sent before the lamp test come first in the list, so the test is located by
        // its first OFF command, and an index of 0 would mean that nothing preceded it.
        const int start = int(received.indexOf(u"eps 1 1"_s));
        QVERIFY(start > 0);
        QCOMPARE(received.mid(start, 4), lampCommands(u"1"_s));
        // One second holds at most four steps of 22 ticks of 10 ms; late ticks are not made up.
        const qsizetype steps = (received.size() - start - 8) / 4;
        // The fixed 8 are the four OFF commands at the start and the four Normal commands at the
        // end. The division above drops a remainder: 24 and 25 commands both give 4 steps, and
        // this line accepts the 24 alone.
        QCOMPARE(received.size() - start, 8 + 4 * steps);
        QVERIFY(steps >= 1 && steps <= 4);
        QCOMPARE(received.mid(start + 4, 4),
                 (QStringList{u"eps 1 1"_s, u"els 1 2"_s, u"eps 2 1"_s, u"els 2 1"_s}));
        QCOMPARE(received.mid(received.size() - 4), lampCommands(u"0"_s));
    }

    void interruptReturnsOutputsToNormal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("INT") << int(SIGINT);
        QTest::newRow("TERM") << int(SIGTERM);
        QTest::newRow("HUP") << int(SIGHUP);
    }
    // Each of the three signals must lead to the same orderly end: the outputs go back to Normal
    // and the program leaves with 130.
    void interruptReturnsOutputsToNormal()
    {
        QFETCH(int, signal);
        SimProcess sim({u"--ident"_s, u"KOR_QX 0 0 6"_s});
        QProcess cli;
        cli.start(cliBinary(),
                  {u"--port"_s, sim.path(), u"selftest"_s, u"output2"_s, u"--seconds"_s, u"60"_s});
        QVERIFY(cli.waitForStarted());
        // LT3 goes ON at the first step, so waiting for this command makes sure that the signal
        // arrives with a lamp lit. The 60 seconds asked for are longer than the waits here, so the
        // test cannot have ended by itself.
        QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains(u"cw 133 3"_s), 10000);
        ::kill(pid_t(cli.processId()), signal);
        QVERIFY(cli.waitForFinished(10000));
        // NormalExit shows that the program caught the signal and returned by itself; a process
        // killed by the signal would give CrashExit.
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 130);
        QCOMPARE(sim.received().mid(sim.received().size() - 4),
                 (QStringList{u"cw 132 0"_s, u"cw 133 0"_s, u"cw 134 0"_s, u"cw 135 0"_s}));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no test") << QStringList{u"selftest"_s};
        QTest::newRow("unknown test") << QStringList{u"selftest"_s, u"output3"_s};
        QTest::newRow("seconds on input")
            << QStringList{u"selftest"_s, u"input"_s, u"--seconds"_s, u"5"_s};
        QTest::newRow("negative seconds")
            << QStringList{u"selftest"_s, u"output1"_s, u"--seconds"_s, u"-1"_s};
        QTest::newRow("seconds without a number")
            << QStringList{u"selftest"_s, u"output2"_s, u"--seconds"_s};
    }
    // Wrong arguments must be refused before the controller hears anything, which is why the
    // traffic is compared from a mark taken before the run.
    void usageErrors()
    {
        QFETCH(QStringList, args);
        SimProcess sim;
        QVERIFY(sim.started());
        const qsizetype start = sim.mark();
        const CliRun run = runCli(QStringList{u"--port"_s, sim.path()} + args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(u"selftest takes"_s));
        QCOMPARE(sim.drainedSince(start).text(), QString());
    }

    // The help text is printed without a port being named.
    void helpNamesTheCommand()
    {
        const CliRun run = runCli({u"--help"_s});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(u"selftest input | selftest output1|output2 [--seconds N]"_s));
        QVERIFY(run.out.contains(u"\n  130  stopped by INT, TERM or HUP"_s));
    }
};

VARO_TEST_GUILESS_MAIN(TstDiagnosticsCli)
#include "tst_diagnostics_cli.moc"
