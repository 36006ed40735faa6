#include "link/link.h"
#include "link/network_serial_port.h"
#include "link/traffic_log.h"
#include "tests/support/ser2net_process.h"
#include "tests/support/sim_process.h"
#include "tests/support/test_main.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Ser2netProcess::Kind)

namespace
{

const QString kIdent = u"VARO_K410 0 2 5"_s;

// A simulated controller behind a ser2net of the test's own, and a link to it through a
// network port.
struct Served {
    Served(Ser2netProcess::Kind kind, const QStringList &simArguments)
        : sim(simArguments), server({{kind, sim.path()}})
    {
        port.setPortName(server.address(0));
    }
    bool ready() const { return sim.started() && server.started(); }

    SimProcess sim;
    Ser2netProcess server;
    NetworkSerialPort port;
    TrafficLog log;
    Link link{port, log};
};

QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const SerialError &error) {
        return error.text();
    }
    return u"(no error)"_s;
}

quint16 unusedPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

// Transactions with simulated controllers through Debian's ser2net on the loopback address.
class TstNetworkPortE2e : public QObject
{
    Q_OBJECT

private:
    static void addKinds()
    {
        QTest::addColumn<Ser2netProcess::Kind>("kind");
        QTest::newRow("RFC 2217") << Ser2netProcess::Kind::Rfc2217;
        QTest::newRow("raw TCP") << Ser2netProcess::Kind::RawTcp;
    }

private slots:
    void initTestCase()
    {
        if (SimProcess::inProcess())
            QSKIP("ser2net serves a simulator's pseudo-terminal, and simulators are served "
                  "inside the process here");
    }

    void transactions_data() { addKinds(); }
    void transactions()
    {
        QFETCH(Ser2netProcess::Kind, kind);
        Served s(kind, {u"--ident"_s, kIdent});
        QVERIFY2(s.ready(), qPrintable(s.server.error()));
        QCOMPARE(s.port.canSetSpeed(), kind == Ser2netProcess::Kind::Rfc2217);
        s.link.openAtSpeed(0);
        QCOMPARE(s.link.queryLogged(u"idn"_s), kIdent);
        QCOMPARE(s.link.queryLogged(u"ifp 2000"_s), u"OK"_s);
        QCOMPARE(s.link.queryLogged(u"ifp"_s), u"2000"_s);
        QCOMPARE(s.link.queryLogged(u"ptw 1 100"_s), u"OK"_s);
        QCOMPARE(s.link.queryLogged(u"ptw 1 200"_s), u"OK"_s);
        // A listing of several lines, read line by line as the table read does.
        s.link.sendCommand(u"ptr 1"_s);
        QStringList listing;
        for (int i = 0; i < 3; ++i)
            listing.append(s.link.readReplyLine());
        QCOMPARE(listing, (QStringList{u"100"_s, u"200"_s, u"The End!"_s}));
        s.link.close();
        QCOMPARE(s.sim.received(), (QStringList{u"idn"_s, u"ifp 2000"_s, u"ifp"_s, u"ptw 1 100"_s,
                                                u"ptw 1 200"_s, u"ptr 1"_s}));
    }

    // The simulator answers only at its own speed and odd parity, so an answer after the
    // speed was set through the option shows that the server set the line.
    void speedSetThroughTheOption()
    {
        Served s(Ser2netProcess::Kind::Rfc2217, {u"--speed"_s, u"1"_s});
        QVERIFY2(s.ready(), qPrintable(s.server.error()));
        s.link.openAtSpeed(0);
        QCOMPARE(s.link.transact(u"idn"_s), QString());
        // Opening the open port again at another speed keeps the connection.
        s.link.openAtSpeed(1);
        QCOMPARE(s.link.transact(u"idn"_s), kIdent);
        // The controller's own speed change, followed by the line's.
        QCOMPARE(s.link.transact(u"sum 3"_s), u"UART Change Done"_s);
        s.port.setSpeed(57600);
        QCOMPARE(s.link.transact(u"idn"_s), kIdent);
        s.link.close();
        const QStringList transcript = s.sim.transcript();
        QCOMPARE(s.sim.received(), (QStringList{u"idn"_s, u"sum 3"_s, u"idn"_s}));
        QVERIFY2(transcript.filter(u"# ignored"_s).size() == 1, qPrintable(transcript.join(u'\n')));
    }

    void rawTcpKeepsTheServersSpeed()
    {
        Served s(Ser2netProcess::Kind::RawTcp, {});
        QVERIFY2(s.ready(), qPrintable(s.server.error()));
        // The speed asked for is not the line's: the server's 9600 baud stays.
        s.link.openAtSpeed(1);
        QCOMPARE(s.link.transact(u"idn"_s), kIdent);
        QCOMPARE(errorOf([&] { s.port.setSpeed(19200); }),
                 u"Cannot set the speed of serial port %1: a raw TCP server runs the line at its "
                 "own settings."_s.arg(s.server.address(0)));
        QCOMPARE(s.link.transact(u"idn"_s), kIdent);
    }

    void serverKilledMidRun_data() { addKinds(); }
    void serverKilledMidRun()
    {
        QFETCH(Ser2netProcess::Kind, kind);
        Served s(kind, {});
        QVERIFY2(s.ready(), qPrintable(s.server.error()));
        s.link.openAtSpeed(0);
        QCOMPARE(s.link.queryLogged(u"idn"_s), kIdent);
        s.server.kill();
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(errorOf([&] { s.link.queryLogged(u"idn"_s); }).section(u'(', 0, 0),
                 u"Serial port %1: the device was disconnected or the port was closed "_s.arg(
                     s.server.address(0)));
        QVERIFY(!s.link.connected());
        QVERIFY(timer.elapsed() < 1000);
    }

    // The simulator going away is the line going away: ser2net drops the connection.
    void deviceGoneBehindTheServer()
    {
        Served s(Ser2netProcess::Kind::Rfc2217, {});
        QVERIFY2(s.ready(), qPrintable(s.server.error()));
        s.link.openAtSpeed(0);
        QCOMPARE(s.link.transact(u"idn"_s), kIdent);
        s.sim.kill();
        QVERIFY(errorOf([&] {
                    s.link.transact(u"idn"_s);
                    s.link.transact(u"idn"_s);
                }).contains(u"the device was disconnected or the port was closed"_s));
        QVERIFY(!s.link.connected());
    }

    // A second client of a served line is turned away with the server's words.
    void busyPort_data()
    {
        QTest::addColumn<Ser2netProcess::Kind>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("RFC 2217") << Ser2netProcess::Kind::Rfc2217 << u"Port already in use"_s;
        QTest::newRow("raw TCP") << Ser2netProcess::Kind::RawTcp << u"Port already in use"_s;
    }
    void busyPort()
    {
        QFETCH(Ser2netProcess::Kind, kind);
        QFETCH(QString, said);
        Served s(kind, {});
        QVERIFY2(s.ready(), qPrintable(s.server.error()));
        s.link.openAtSpeed(0);
        NetworkSerialPort second;
        second.setPortName(s.server.address(0));
        QCOMPARE(errorOf([&] { second.open(9600); }),
                 u"Cannot open serial port %1: the server closed the connection at once; the "
                 "port is busy (the server said \"%2\")."_s.arg(s.server.address(0), said));
        QVERIFY(!second.isOpen());
        QCOMPARE(s.link.transact(u"idn"_s), kIdent);
    }

    void unreachable_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason");
        const QString port = QString::number(unusedPort());
        QTest::newRow("refused, RFC 2217")
            << u"rfc2217://127.0.0.1:"_s + port
            << u"the connection was refused (nothing serves port %1 there)."_s.arg(port);
        QTest::newRow("refused, raw TCP")
            << u"tcp://127.0.0.1:"_s + port
            << u"the connection was refused (nothing serves port %1 there)."_s.arg(port);
        QTest::newRow("unknown host") << u"rfc2217://no-such-host.invalid:7001"_s
                                      << u"the host no-such-host.invalid is not known."_s;
    }
    void unreachable()
    {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        NetworkSerialPort port;
        port.setPortName(address);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(errorOf([&] { port.open(9600); }),
                 u"Cannot open serial port %1: %2"_s.arg(address, reason));
        QVERIFY(!port.isOpen());
        QVERIFY(timer.elapsed() < NetworkSerialPort::kConnectTimeoutMs);
    }
};

VARO_TEST_GUILESS_MAIN(TstNetworkPortE2e)
#include "tst_network_port_e2e.moc"
