#include "link/link.h"
#include "link/serial_error.h"
#include "link/traffic_log.h"
#include "sim/port/simulated_line.h"
#include "sim/port/simulated_serial_port.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_main.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// A simulated controller inside the test, with its transcript, and a link to it through
// the in-process port.
struct Rig {
    explicit Rig(const QStringList &arguments)
    {
        static int count = 0;
        name = u"tst-sim-port-%1"_s.arg(++count);
        line = SimulatedLine::start(
            name, arguments + QStringList{u"--transcript"_s, dir.filePath(u"t.txt"_s)});
        port.setPortName(name);
    }
    QStringList transcript() const
    {
        QFile file(dir.filePath(u"t.txt"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList received() const
    {
        QStringList commands;
        for (const QString &entry : transcript()) {
            if (entry.startsWith(u"> "_s))
                commands.append(entry.mid(2));
        }
        return commands;
    }

    QTemporaryDir dir;
    QString name;
    std::shared_ptr<SimulatedLine> line;
    SimulatedSerialPort port;
    TrafficLog log;
    Link link{port, log};
};

} // namespace

// The simulated controller served inside the process, behind the serial-port seam: what
// the demo and the window's tests use where there is no pseudo-terminal.
class TstSimPort : public QObject
{
    Q_OBJECT

private slots:
    void answersAtItsSpeedAndOddParityOnly()
    {
        Rig rig({u"--speed"_s, u"2"_s});
        QVERIFY(rig.line);
        rig.link.openAtSpeed(0);
        QCOMPARE(rig.link.transact(u"idn"_s), QString());
        rig.link.close();
        rig.link.openAtSpeed(2);
        QCOMPARE(rig.link.transact(u"idn"_s), u"VARO_K410 0 2 5"_s);
        // The bytes at the wrong speed were read and set aside, as on a real line.
        QCOMPARE(rig.received(), QStringList{u"idn"_s});
        QVERIFY(rig.transcript()
                    .filter(u"# ignored 4 bytes at wrong line settings (9600 baud"_s)
                    .size() == 1);
    }

    void speedChangeMovesTheLine()
    {
        Rig rig({});
        rig.link.openAtSpeed(0);
        QCOMPARE(rig.link.transact(u"sum 4"_s), u"UART Change Done"_s);
        QCOMPARE(rig.link.transact(u"idn"_s), QString());
        rig.link.close();
        rig.link.openAtSpeed(4);
        QCOMPARE(rig.link.transact(u"idn"_s), u"VARO_K410 0 2 5"_s);
    }

    // A transaction waits inside the port: nothing the event loop holds runs meanwhile.
    void transactionRunsNoEventLoop()
    {
        Rig rig({u"--paced"_s});
        rig.link.openAtSpeed(0);
        bool ran = false;
        QTimer::singleShot(0, this, [&ran] { ran = true; });
        QSignalSpy received(&rig.port, &SerialPort::rxChar);
        QCOMPARE(rig.link.transact(u"idn"_s), u"VARO_K410 0 2 5"_s);
        QVERIFY(!ran);
        QCOMPARE(received.count(), 0);
        QTRY_VERIFY(ran);
    }

    // A paced reply crosses the line at its speed: it is not there the moment the command
    // has gone, and arrives within a wait.
    void pacedReplyTakesTheLineTime()
    {
        Rig rig({u"--paced"_s});
        rig.port.open(9600);
        rig.port.write("idn\r");
        QCOMPARE(rig.port.inputCount(), 0);
        QVERIFY(rig.port.waitForInput(1000));
        QVERIFY(rig.port.inputCount() > 0);
    }

    // Bytes that arrive while no transaction reads them reach the receive event through
    // the event loop, paced ones too.
    void bytesBetweenTransactionsRaiseTheReceiveEvent_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("at once") << QStringList{};
        QTest::newRow("paced") << QStringList{u"--paced"_s};
    }
    void bytesBetweenTransactionsRaiseTheReceiveEvent()
    {
        QFETCH(QStringList, arguments);
        Rig rig(arguments);
        rig.port.open(9600);
        QSignalSpy received(&rig.port, &SerialPort::rxChar);
        rig.port.write("ver\r");
        QTRY_VERIFY(received.count() > 0);
        QByteArray reply;
        const auto readPending = [&rig, &reply] {
            while (rig.port.inputCount() > 0)
                reply += rig.port.readByte();
            return reply;
        };
        QTRY_COMPARE(readPending(), QByteArray("VARO_K410 0 2 5\r\n"));
    }

    void controlLinesSetAndClearFaults()
    {
        Rig rig({});
        rig.link.openAtSpeed(0);
        rig.line->control(u"fault silence"_s);
        QCOMPARE(rig.link.transact(u"idn"_s), QString());
        rig.line->control(u"fault clear"_s);
        QCOMPARE(rig.link.transact(u"idn"_s), u"VARO_K410 0 2 5"_s);
        QCOMPARE(rig.received(), (QStringList{u"idn"_s, u"idn"_s}));
    }

    void vanishedControllerFailsThePort()
    {
        Rig rig({u"--fault"_s, u"vanish-after=1"_s});
        rig.link.openAtSpeed(0);
        QVERIFY_THROWS_EXCEPTION(SerialError, rig.link.transact(u"idn"_s));
        QVERIFY(!rig.link.connected());
        // No command was answered, and the line cannot be opened again.
        QVERIFY(!rig.transcript().join(u'\n').contains(u"< "_s));
        QVERIFY_THROWS_EXCEPTION(SerialError, rig.link.openAtSpeed(0));
    }

    void oneHolderAtATime()
    {
        Rig rig({});
        rig.port.open(9600);
        SimulatedSerialPort second;
        second.setPortName(rig.name);
        try {
            second.open(9600);
            QFAIL("a simulated line held by a port must not open twice");
        } catch (const SerialError &error) {
            QCOMPARE(
                error.text(),
                u"Cannot open serial port %1: it is in use by another program."_s.arg(rig.name));
        }
        rig.port.close();
        second.open(9600);
        QVERIFY(second.isOpen());
    }

    // Every other name goes to the system's port, untouched.
    void otherNamesReachTheSystemPort()
    {
        auto *system = new ScriptedPort;
        system->ports = {u"COM3"_s};
        system->replies = {"OK\r\n"};
        SimulatedSerialPort port(system);
        TrafficLog log;
        Link link(port, log);
        QCOMPARE(port.enumeratePorts(), QStringList{u"COM3"_s});
        port.setPortName(u"COM3"_s);
        link.openAtSpeed(1);
        QCOMPARE(system->baudRate, 19200);
        QCOMPARE(link.transact(u"fsp"_s), u"OK"_s);
        QCOMPARE(system->written, QList<QByteArray>{"fsp"});
        port.close();
        QVERIFY(!system->isOpen());
    }

    void badArgumentsStartNothing()
    {
        QString error;
        QVERIFY(!SimulatedLine::start(u"bad"_s, {u"--speed"_s, u"9"_s}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!SimulatedLine::find(u"bad"_s));
        QVERIFY(!SimulatedLine::start(u"bad"_s, {u"--link"_s, u"/tmp/x"_s}, &error));
        QVERIFY(!SimulatedLine::start(u"bad"_s, {u"--fault"_s, u"nonsense"_s}, &error));
    }
};

VARO_TEST_GUILESS_MAIN(TstSimPort)
#include "tst_sim_port.moc"
