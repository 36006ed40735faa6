/*
 * Runs the connect sequence, bus-ID selection and speed change against a simulator process over a
 * pseudo-terminal, then repeats identification through the command-line tool. Session joins the
 * simulator to an in-process link, so a test can compare what the caller got with what the
 * simulator received. The command-line cases start only the simulator and let the tool open the
 * port itself. Simulator arguments choose speed, identity, bus units and faults; with none given,
 * it answers as VARO_K410 0 2 5 at 9600.
 */
#include "device/bus_id.h"
#include "device/connect_sequence.h"
#include "device/speed_change.h"
#include "link/serial_error.h"
#include "tests/support/cli_run.h"
#include "tests/support/sim_link.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// A simulated controller on a pseudo-terminal and the link that talks to it.
struct Session : SimLink {
    explicit Session(const QStringList &simArgs, bool rs485 = false) : SimLink(simArgs)
    {
        link.setRs485(rs485);
    }

    // Connects to the path the simulator provides, so the tests check sim.started() first or rely
    // on found being true.
    ConnectOutcome connect() { return connectDevice(link, sim.path()); }
};

const QString kBlank = u"        "_s;

} // namespace

// The connect sequence, bus-ID selection and speed change against varo-sim.
class TstDeviceE2e : public QObject
{
    Q_OBJECT

private slots:
    void controllerAt38400FoundOnThirdSpeed()
    {
        Session s({u"--speed"_s, u"2"_s, u"--ident"_s, u"VARO_M410 0 1 6"_s});
        QVERIFY(s.sim.started());
        const ConnectOutcome outcome = s.connect();
        QVERIFY(outcome.found);
        QCOMPARE(outcome.speedIndex, 2);
        QCOMPARE(outcome.identification, u"VARO_M410 0 1 6"_s);
        QCOMPARE(outcome.profile, 8);
        QVERIFY(s.link.connected());
        // The probes at 9600 and 19200 reach the simulator only as noise.
        QCOMPARE(s.sim.received(), (QStringList{kBlank, u"idn"_s}));
        // A query after connecting proves that the link was left open at the speed that matched.
        QCOMPARE(s.link.queryLogged(u"ver"_s), u"VARO_M410 0 1 6"_s);
    }

    void rs485ConnectThenBusId4()
    {
        Session s({u"--rs485"_s, u"--unit"_s, u"1=VARO_K410 0 2 5"_s, u"--unit"_s,
                   u"4=VARO_M410 0 1 7"_s},
                  true);
        QVERIFY(s.sim.started());
        const ConnectOutcome outcome = s.connect();
        QVERIFY(outcome.found);
        QCOMPARE(outcome.speedIndex, 0);
        // The bus is found, but this is not yet the identity of either simulated unit; that takes
        // selectBusId below.
        QCOMPARE(outcome.identification, u"0 1 3"_s);
        QCOMPARE(outcome.message, DeviceMessage::VersionError);

        const BusIdOutcome selected = selectBusId(s.link, 4);
        QCOMPARE(selected.identification, u"VARO_M410 0 1 7"_s);
        QCOMPARE(selected.profile, 9);
        QCOMPARE(selected.message, DeviceMessage::None);
        // Holds the ver exchange alone, as connecting writes nothing to the log.
        QCOMPARE(s.log.lines(), (QStringList{u"ver 4"_s, u"4 VARO_M410 0 1 7"_s}));
        QCOMPARE(s.sim.received().mid(1), (QStringList{u"idn"_s, u"typ 0 1"_s, u"ver 4"_s}));
    }

    void speedChange_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<QStringList>("panels");
        QTest::newRow("kept until power-off")
            << false << QStringList{u"sum 3"_s, u"UART Change Done"_s};
        QTest::newRow("stored") << true << QStringList{u"fsp"_s, u"OK"_s};
    }
    void speedChange()
    {
        QFETCH(bool, store);
        QFETCH(QStringList, panels);
        Session s({});
        QVERIFY(s.connect().found);
        // Marks the end of the connect traffic, so the comparison below covers just the speed
        // change and what follows it.
        const qsizetype connected = s.sim.mark();
        QStringList shown;
        const SpeedChangeOutcome outcome =
            changeLinkSpeed(s.link, 3, store, [&](const QString &c, const QString &r) {
                shown = {c, r};
            });
        QVERIFY(outcome.changed);
        QCOMPARE(outcome.message, DeviceMessage::Success);
        QCOMPARE(shown, panels);
        // Only a port reopened at 57600 gets an answer now.
        QCOMPARE(s.link.transact(u"ver"_s), u"VARO_K410 0 2 5"_s);
        s.link.close();
        const SimTraffic traffic = s.sim.drainedSince(connected, 3);
        // fsp comes between sum and ver, so the store command was received at the new speed, after
        // the reopening.
        QCOMPARE(traffic.commands(), store ? (QStringList{u"sum 3"_s, u"fsp"_s, u"ver"_s})
                                           : (QStringList{u"sum 3"_s, u"ver"_s}));
        QCOMPARE(traffic.ignored(), QStringList());
    }

    void refusedSpeedChangeKeepsTheOldSpeed()
    {
        Session s({u"--fault"_s, u"refuse=sum"_s});
        QVERIFY(s.connect().found);
        const qsizetype connected = s.sim.mark();
        // Storing is requested, yet the commands below hold no fsp: a refused sum ends the
        // sequence, and ver is then answered at the old speed.
        const SpeedChangeOutcome outcome = changeLinkSpeed(s.link, 4, true, {});
        QVERIFY(!outcome.changed);
        QCOMPARE(outcome.message, DeviceMessage::SetFailed);
        QCOMPARE(s.log.lines(), (QStringList{u"sum 4"_s, u"ERR"_s}));
        QCOMPARE(s.link.transact(u"ver"_s), u"VARO_K410 0 2 5"_s);
        s.link.close();
        const SimTraffic traffic = s.sim.drainedSince(connected);
        QCOMPARE(traffic.commands(), (QStringList{u"sum 4"_s, u"ver"_s}));
        QCOMPARE(traffic.ignored(), QStringList());
    }

    void simulatorVanishesDuringConnect()
    {
        Session s({u"--fault"_s, u"vanish-after=2"_s});
        QVERIFY(s.sim.started());
        // Losing the device midway has to surface as an exception and not as a NoDevice outcome,
        // with the link closed either way.
        QVERIFY_THROWS_EXCEPTION(SerialError, s.connect());
        QVERIFY(!s.link.connected());
    }

    void cliIdentify_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("cliArgs");
        // 0 means identified, 1 an identification that is not in the table, and 3 that nothing
        // answered as asked.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("found") << QStringList{u"--speed"_s, u"4"_s} << QStringList{} << 0
                               << u"speed 4 115200\nidentification VARO_K410 0 2 5\nprofile 7\n"_s
                               << QString();
        // The window's message comes with its meaning and the facts; PORT stands for the
        // simulator's device path.
        QTest::newRow("version error")
            << QStringList{u"--ident"_s, u"KOR_QX V0.0.5"_s} << QStringList{} << 1
            << u"speed 0 9600\nidentification KOR_QX V0.0.5\nprofile -1\n"_s
            << u"版本檢查錯誤 (identification KOR_QX V0.0.5 is not in the table)\n"_s;
        QTest::newRow("no device")
            << QStringList{u"--fault"_s, u"silence"_s} << QStringList{} << 3 << QString()
            << u"沒找到裝置 (no device found on PORT at 9600 to 115200 baud)\n"_s;
        // With --rs485 only 9600 is tried, so the message names one speed and not the range.
        QTest::newRow("no device on the bus")
            << QStringList{u"--fault"_s, u"silence"_s} << QStringList{u"--rs485"_s} << 3
            << QString() << u"沒找到裝置 (no device found on PORT at 9600 baud)\n"_s;
        // A bus that answers without the unit asked for names that unit; nothing is printed
        // as if it had been identified.
        QTest::newRow("bus without the unit")
            << QStringList{u"--rs485"_s, u"--unit"_s, u"4=VARO_K450 0 1 4"_s}
            << QStringList{u"--rs485"_s, u"--id"_s, u"5"_s} << 3 << QString()
            << u"沒找到裝置 (no reply from unit 5 (ver on PORT))\n"_s;
        // Streaming bytes are not silence; the scan still ends well within the run's 10 s.
        QTest::newRow("streaming line")
            << QStringList{u"--fault"_s, u"babble"_s} << QStringList{} << 3 << QString()
            << u"沒找到裝置 (no device found on PORT at 9600 to 115200 baud)\n"_s;
        // With an ID given, the tool goes on to select that unit, so it prints the unit's own
        // identification and profile 6, not the bus's 0 1 3 with a version error.
        QTest::newRow("bus unit 4")
            << QStringList{u"--rs485"_s, u"--unit"_s, u"4=VARO_K450 0 1 4"_s}
            << QStringList{u"--rs485"_s, u"--id"_s, u"4"_s} << 0
            << u"speed 0 9600\nidentification VARO_K450 0 1 4\nprofile 6\n"_s << QString();
        // A two-digit ID has to work too, and must not end up in the printed identification.
        QTest::newRow("bus unit 12, beyond the list")
            << QStringList{u"--rs485"_s, u"--unit"_s, u"12=VARO_M410 0 2 0"_s}
            << QStringList{u"--rs485"_s, u"--id"_s, u"12"_s} << 0
            << u"speed 0 9600\nidentification VARO_M410 0 2 0\nprofile 9\n"_s << QString();
    }
    void cliIdentify()
    {
        // Comes before the simulator is started, so a platform without pseudo-terminals skips the
        // row instead of failing it.
        VARO_SKIP_CLI_WITHOUT_PTY();
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, cliArgs);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        QFETCH(QString, complaint);
        SimProcess sim(simArgs);
        QVERIFY(sim.started());
        // The global options have to be put together before the identify command, with each row's
        // extra ones in between.
        const CliRun cli =
            runCli(QStringList{u"--port"_s, sim.path()} + cliArgs + QStringList{u"identify"_s});
        QCOMPARE(cli.out, printed);
        // The device path differs from run to run, so PORT is filled in here. replace() alters the
        // fetched copy and leaves the row's data as it was.
        QCOMPARE(cli.err, complaint.replace(u"PORT"_s, sim.path()));
        QCOMPARE(cli.exitCode, exitCode);
    }
};

VARO_TEST_GUILESS_MAIN(TstDeviceE2e)
#include "tst_device_e2e.moc"
