/*
 * Most cases start a simulator through SimLink, open the link to it, send a command and check what
 * comes back, often against the log and the commands the simulator received as well. The port
 * listing and missing device cases use HardwareSerialPort directly, with no simulator. Every case
 * builds its own objects as locals, so the slots share only kIdent and do not depend on the order
 * they run in.
 */
#include "link/hardware_serial_port.h"
#include "link/serial_error.h"
#include "tests/support/sim_link.h"
#include "tests/support/test_main.h"

#include <QElapsedTimer>
#include <QTest>

namespace
{
// Serves both as the answer given to the simulator and as the expected reply, so the two sides
// cannot drift apart.
const QString kIdent = QStringLiteral("VARO_K410 0 2 5");
}

// Transactions against the simulated controller over a real pseudo-terminal.
class TstLinkE2e : public QObject
{
    Q_OBJECT

private slots:
    // The list read ahead is the system's list, and only the first call takes it.
    void portListReadAheadIsTheSystemList()
    {
        // The baseline comes from a separate object that never started a read ahead. The
        // comparisons assume that no port appears or disappears meanwhile.
        const QStringList system = HardwareSerialPort().enumeratePorts();
        HardwareSerialPort port;
        port.startEnumeration();
        QCOMPARE(port.enumeratePorts(), system);
        QCOMPARE(port.enumeratePorts(), system);
        HardwareSerialPort twice;
        twice.startEnumeration();
        // A second start with no enumeration in between must still yield one complete list,
        // without duplicates.
        twice.startEnumeration();
        QCOMPARE(twice.enumeratePorts(), system);
    }
    void replyEndings_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("waitsForIdle");
        QTest::newRow("CR LF") << QString() << false;
        QTest::newRow("CR alone") << QStringLiteral("cr-only") << false;
        // With no line end to mark completion, the reply is accepted only after the line has been
        // idle, hence true here.
        QTest::newRow("no line end") << QStringLiteral("no-eol") << true;
    }
    void replyEndings()
    {
        QFETCH(QString, fault);
        QFETCH(bool, waitsForIdle);
        QStringList args{QStringLiteral("--ident"), kIdent};
        if (!fault.isEmpty())
            args << QStringLiteral("--fault") << fault;
        SimLink s(args);
        QVERIFY(s.open());
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(s.link.queryLogged(QStringLiteral("ver")), kIdent);
        // Comparing the two booleans checks both directions: "no line end" must take at least
        // kIdleLimitMs, while the terminated rows must finish sooner.
        QCOMPARE(timer.elapsed() >= Link::kIdleLimitMs, waitsForIdle);
        // The inner parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(s.log.lines(), (QStringList{QStringLiteral("ver"), kIdent}));
        QCOMPARE(s.sim.received(), QStringList{QStringLiteral("ver")});
    }

    void wrongSpeedGetsNoAnswer()
    {
        SimLink s({QStringLiteral("--speed"), QStringLiteral("2")});
        QVERIFY(s.open(0));
        QCOMPARE(s.link.transact(QStringLiteral("idn")), QString());
        s.link.close();
        // Repeating the command at the simulator's speed shows that the earlier silence came from
        // the mismatch.
        s.link.openAtSpeed(2);
        QVERIFY(!s.link.transact(QStringLiteral("idn")).isEmpty());
    }

    void closedPortSendsNothing()
    {
        SimLink s({});
        QVERIFY(s.open());
        s.link.close();
        // Marked after closing, so traffic from opening the link is not counted.
        const qsizetype closed = s.sim.mark();
        QCOMPARE(s.link.queryLogged(QStringLiteral("ver")), QString());
        QCOMPARE(s.log.lines(), (QStringList{QStringLiteral("ver"), QString()}));
        QCOMPARE(s.sim.drainedSince(closed).text(), QString());
    }

    void rs485WithId3()
    {
        SimLink s(
            {QStringLiteral("--rs485"), QStringLiteral("--unit"), QStringLiteral("3=") + kIdent});
        QVERIFY(s.open());
        s.link.setRs485(true);
        s.link.setRs485Id(3);
        QCOMPARE(s.link.queryLogged(QStringLiteral("ver")), kIdent);
        // The ID is added to the command and stripped from the returned reply, but the log keeps
        // both as sent and received: "ver" becomes "ver 3", and the answer is logged as "3
        // VARO_K410 0 2 5".
        QCOMPARE(s.log.lines(),
                 (QStringList{QStringLiteral("ver 3"), QStringLiteral("3 ") + kIdent}));
        QCOMPARE(s.sim.received(), QStringList{QStringLiteral("ver 3")});
    }

    void endlessStreamIsCutAtTheBound()
    {
        SimLink s({QStringLiteral("--speed"), QStringLiteral("4"), QStringLiteral("--fault"),
                   QStringLiteral("endless")});
        QVERIFY(s.open(4));
        QElapsedTimer timer;
        timer.start();
        const QString reply = s.link.transact(QStringLiteral("ver"));
        // A reply cut at the bound is still returned, not dropped.
        QVERIFY(!reply.isEmpty());
        QVERIFY(reply.size() <= Link::kMaxReplyBytes);
        QVERIFY(timer.elapsed() < Link::kMaxReplyMs + 1000);
    }

    void otherSideVanishingEndsTheTransaction()
    {
        SimLink s({QStringLiteral("--fault"), QStringLiteral("vanish-after=1")});
        QVERIFY(s.open());
        QElapsedTimer timer;
        timer.start();
        // Either call below may throw, so the flag catches the case where neither does.
        bool raised = false;
        try {
            // The simulator exits on this command; the next one meets a closed line at
            // the latest.
            s.link.queryLogged(QStringLiteral("ver"));
            s.link.queryLogged(QStringLiteral("ver"));
        } catch (const SerialError &error) {
            raised = true;
            // Whatever call met the dead line, the text says what happened to which port.
            QVERIFY2(error.text().startsWith(QStringLiteral("Serial port ") + s.sim.path() +
                                             QStringLiteral(": the device was disconnected or "
                                                            "the port was closed")),
                     qPrintable(error.text()));
            QVERIFY2(error.chineseText().startsWith(QStringLiteral(u"序列埠 ") + s.sim.path() +
                                                    QStringLiteral(u"：裝置已拔除或序列埠已關閉")),
                     qPrintable(error.chineseText()));
        }
        QVERIFY(raised);
        // The link must drop its connected state by itself, as the test never calls close().
        QVERIFY(!s.link.connected());
        QVERIFY(timer.elapsed() < 5000);
    }

    void portHeldByAnotherProgram()
    {
        SimLink s({});
        QVERIFY(s.open());
        // newPort() returns an owning raw pointer; the unique_ptr frees it even when a failed
        // check returns early.
        const std::unique_ptr<SerialPort> owned(SimProcess::newPort());
        SerialPort &second = *owned;
        second.setPortName(s.sim.path());
        try {
            second.open(9600);
            // QFAIL records the failure and returns from the slot; it is not caught by the handler
            // below.
            QFAIL("a port held by another program must not open");
        } catch (const SerialError &error) {
            QCOMPARE(error.text(), QStringLiteral("Cannot open serial port ") + s.sim.path() +
                                       QStringLiteral(": it is in use by another program."));
            QCOMPARE(error.chineseText(), QStringLiteral(u"無法開啟序列埠 ") + s.sim.path() +
                                              QStringLiteral(u"：已被其他程式使用。"));
        }
        QVERIFY(!second.isOpen());
        // The refused second open must not disturb the link that already holds the port.
        QVERIFY(s.link.connected());
    }

    void openErrorNamesThePort()
    {
        HardwareSerialPort port;
        port.setPortName(QStringLiteral("/dev/no-such-serial-port"));
        try {
            port.open(9600);
            QFAIL("opening a missing device must fail");
        } catch (const SerialError &error) {
            QVERIFY(error.text().contains(QStringLiteral("/dev/no-such-serial-port")));
        }
        QVERIFY(!port.isOpen());
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in this source file.
VARO_TEST_GUILESS_MAIN(TstLinkE2e)
#include "tst_link_e2e.moc"
