#include "link/host_lookup.h"
#include "link/link.h"
#include "link/network_serial_port.h"
#include "link/traffic_log.h"
#include "tests/support/test_main.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <functional>
#include <future>
#include <memory>

namespace
{

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Reads from the client until what it sent contains `wanted`, it closes, or 3 s pass.
QByteArray readUntil(QTcpSocket &socket, const QByteArray &wanted)
{
    QByteArray got;
    const QDeadlineTimer deadline(3000);
    while (!got.contains(wanted) && !deadline.hasExpired()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        got += socket.readAll();
    }
    return got + socket.readAll();
}

void send(QTcpSocket &socket, const QByteArray &bytes)
{
    socket.write(bytes);
    socket.waitForBytesWritten(1000);
}

// Written by hand from RFC 2217: DO COM-PORT-OPTION, WILL BINARY, DO BINARY.
const QByteArray kAgree = hex("fffd2cfffb00fffd00");
// The last of the four line settings the client asks for: SET-STOPSIZE 1.
const QByteArray kLastLineSetting = hex("fffa2c0401fff0");

QByteArray acknowledgements(quint32 baud)
{
    const char rate[] = {char(baud >> 24), char(baud >> 16), char(baud >> 8), char(baud)};
    return hex("fffa2c65") + QByteArray(rate, 4) + hex("fff0") +
           hex("fffa2c6608fff0fffa2c6702fff0fffa2c6801fff0");
}

// The start of an RFC 2217 session as a server holds it: agree, wait for the line settings,
// acknowledge them. What the client sent comes back.
QByteArray agreeAndAcknowledge(QTcpSocket &socket, quint32 baud = 9600)
{
    send(socket, kAgree);
    const QByteArray asked = readUntil(socket, kLastLineSetting);
    send(socket, acknowledgements(baud));
    return asked;
}

// A server on the loopback address that serves one connection by a script, on a thread of
// its own, so that the script can block on the connection while the port under test blocks
// on its side.
class ScriptedServer
{
public:
    using Script = std::function<void(QTcpSocket &)>;

    explicit ScriptedServer(Script script)
    {
        std::promise<quint16> listening;
        std::future<quint16> port = listening.get_future();
        m_thread.reset(QThread::create(
            [script = std::move(script), listening = std::move(listening)]() mutable {
                QTcpServer server;
                if (!server.listen(QHostAddress::LocalHost, 0)) {
                    listening.set_value(0);
                    return;
                }
                listening.set_value(server.serverPort());
                if (!server.waitForNewConnection(5000))
                    return;
                std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
                script(*socket);
                socket->disconnectFromHost();
                if (socket->state() != QAbstractSocket::UnconnectedState)
                    socket->waitForDisconnected(1000);
            }));
        m_thread->start();
        m_port = port.get();
    }
    ~ScriptedServer() { finish(); }

    QString address(const char *scheme) const
    {
        return QString::fromLatin1(scheme) + QStringLiteral("://127.0.0.1:") +
               QString::number(m_port);
    }
    // Waits for the script to end; what it noted may be read afterwards.
    void finish() { m_thread->wait(10000); }

private:
    std::unique_ptr<QThread> m_thread;
    quint16 m_port = 0;
};

QString openFailure(NetworkSerialPort &port, qint32 baud = 9600)
{
    try {
        port.open(baud);
    } catch (const SerialError &error) {
        return error.text();
    }
    return QStringLiteral("(opened)");
}

} // namespace

class TstNetworkPort : public QObject
{
    Q_OBJECT

private slots:
    // Commands and notices split across reads, a doubled 0xFF inside a reply, and 0xFF in
    // what is sent: the reply comes out as the controller sent it.
    void telnetInsideReplies()
    {
        QByteArray settings;
        QByteArray command;
        QByteArray ffCommand;
        ScriptedServer server([&](QTcpSocket &socket) {
            settings = agreeAndAcknowledge(socket);
            command = readUntil(socket, "ver\r");
            send(socket, "VA" + hex("ff"));
            QThread::msleep(20);
            send(socket, hex("fa2c6b30fff0") + "RO" + hex("ff"));
            QThread::msleep(20);
            send(socket, hex("ff") + "_K410\r\n");
            ffCommand = readUntil(socket, hex("0d"));
        });
        NetworkSerialPort port;
        TrafficLog log;
        Link link(port, log);
        port.setPortName(server.address("rfc2217"));
        link.openAtSpeed(0);
        QCOMPARE(link.transact(QStringLiteral("ver")), QString::fromLatin1("VARO\xff_K410"));
        port.write(hex("41ff0d"));
        server.finish();
        // The opening, the line settings once the server agreed, modem lines off and no flow
        // control, then the command with its CR alone, binary having been agreed (all written
        // from RFC 2217).
        const QByteArray expected = hex("fffb2cfffb00fffd00"
                                        "fffa2c0100002580fff0fffa2c0208fff0fffa2c0302fff0"
                                        "fffa2c0401fff0"
                                        "fffa2c0501fff0fffa2c0509fff0fffa2c050cfff0") +
                                    "ver\r";
        QCOMPARE(QByteArray(settings + command).toHex(), expected.toHex());
        QCOMPARE(ffCommand.toHex(), hex("41ffff0d").toHex());
    }

    void comPortOptionRefused()
    {
        ScriptedServer server([](QTcpSocket &socket) {
            send(socket, hex("fffe2c"));
            readUntil(socket, "never sent");
        });
        NetworkSerialPort port;
        port.setPortName(server.address("rfc2217"));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(openFailure(port),
                 QStringLiteral("Cannot open serial port %1: the server does not take the com "
                                "port option (RFC 2217); a server at fixed line settings is "
                                "reached as %2.")
                     .arg(server.address("rfc2217"), server.address("tcp")));
        QVERIFY(timer.elapsed() < NetworkSerialPort::kSettingsTimeoutMs);
        QVERIFY(!port.isOpen());
    }

    void settingNotTaken()
    {
        ScriptedServer server([](QTcpSocket &socket) {
            agreeAndAcknowledge(socket, 9600);
            readUntil(socket, "never sent");
        });
        NetworkSerialPort port;
        port.setPortName(server.address("rfc2217"));
        QCOMPARE(openFailure(port, 19200),
                 QStringLiteral("Cannot open serial port %1: the server did not take 19200 baud "
                                "(it answered 9600).")
                     .arg(server.address("rfc2217")));
        QVERIFY(!port.isOpen());
    }

    void silentServer()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        NetworkSerialPort port;
        const QString name = QStringLiteral("rfc2217://127.0.0.1:%1").arg(silent.serverPort());
        port.setPortName(name);
        port.setTimeouts(NetworkSerialPort::kConnectTimeoutMs, 300);
        QCOMPARE(openFailure(port),
                 QStringLiteral("Cannot open serial port %1: the server did not acknowledge the "
                                "line settings within 0.3 s; it may not speak RFC 2217 (a server "
                                "at fixed line settings is reached as tcp://127.0.0.1:%2).")
                     .arg(name)
                     .arg(silent.serverPort()));
        QVERIFY(!port.isOpen());
    }

    // A raw server's greeting is no answer to the first command, even one sent without
    // clearing the buffers.
    void greetingDroppedBeforeTheFirstCommand()
    {
        ScriptedServer server([](QTcpSocket &socket) {
            send(socket, "Welcome to line 3\r\n");
            readUntil(socket, "idn\r");
            send(socket, "OK\r\n");
        });
        NetworkSerialPort port;
        TrafficLog log;
        Link link(port, log);
        port.setPortName(server.address("tcp"));
        link.openAtSpeed(0);
        link.sendCommand(QStringLiteral("idn"));
        QCOMPARE(link.readReplyLine(), QStringLiteral("OK"));
    }

    void closedAtOnce_data()
    {
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<QByteArray>("said");
        QTest::addColumn<QString>("reason");
        QTest::newRow("raw, with a reason")
            << QByteArray("tcp") << QByteArray("Port already in use\r\n")
            << QStringLiteral("the port is busy (the server said \"Port already in use\")");
        QTest::newRow("raw, silent") << QByteArray("tcp") << QByteArray()
                                     << QStringLiteral("the port is busy or its line cannot be "
                                                       "opened");
        QTest::newRow("RFC 2217, after its opening")
            << QByteArray("rfc2217") << kAgree + "\r\nPort\x1b[31m in use\r\n"
            << QStringLiteral("the port is busy (the server said \"Port?[31m in use\")");
        QTest::newRow("long reason cut")
            << QByteArray("tcp") << QByteArray(100, 'x')
            << QStringLiteral("the port is busy (the server said \"%1...\")")
                   .arg(QString(80, QLatin1Char('x')));
    }
    void closedAtOnce()
    {
        QFETCH(QByteArray, scheme);
        QFETCH(QByteArray, said);
        QFETCH(QString, reason);
        ScriptedServer server([said](QTcpSocket &socket) {
            if (!said.isEmpty())
                send(socket, said);
        });
        NetworkSerialPort port;
        port.setPortName(server.address(scheme.constData()));
        QCOMPARE(openFailure(port),
                 QStringLiteral("Cannot open serial port %1: the server closed the connection at "
                                "once; %2.")
                     .arg(server.address(scheme.constData()), reason));
        QVERIFY(!port.isOpen());
    }

    // Between transactions the receive event comes through the event loop for data, not
    // for a notice alone, and once more when the connection drops; the next read then
    // meets the vanished port.
    void receiveEvents()
    {
        ScriptedServer server([](QTcpSocket &socket) {
            agreeAndAcknowledge(socket);
            readUntil(socket, "go1\r");
            send(socket, hex("fffa2c6b30fff0"));
            readUntil(socket, "go2\r");
            send(socket, "abc\r\n");
            readUntil(socket, "go3\r");
        });
        NetworkSerialPort port;
        port.setPortName(server.address("rfc2217"));
        port.open(9600);
        QSignalSpy events(&port, &SerialPort::rxChar);
        port.write("go1\r");
        QVERIFY(!events.wait(300));
        port.write("go2\r");
        QVERIFY(events.wait(2000));
        QVERIFY(events.first().first().toLongLong() > 0);
        QTRY_COMPARE(port.inputCount(), 5);
        QByteArray read;
        while (port.inputCount() > 0)
            read += port.readByte();
        QCOMPARE(read, QByteArray("abc\r\n"));
        events.clear();
        port.write("go3\r");
        QVERIFY(events.wait(2000));
        QCOMPARE(events.last().first().toLongLong(), 0);
        try {
            port.inputCount();
            QFAIL("a dropped connection must raise");
        } catch (const SerialError &error) {
            QCOMPARE(error.text(), QStringLiteral("Serial port %1: the device was disconnected "
                                                  "or the port was closed (read failed).")
                                       .arg(server.address("rfc2217")));
        }
    }

    // The data a server sent before it closed is read before the vanished port is met.
    void dataBeforeTheDrop()
    {
        ScriptedServer server([](QTcpSocket &socket) {
            readUntil(socket, "ver\r");
            send(socket, "VARO_K410 0 2 5\r\n");
        });
        NetworkSerialPort port;
        TrafficLog log;
        Link link(port, log);
        port.setPortName(server.address("tcp"));
        link.openAtSpeed(0);
        QCOMPARE(link.transact(QStringLiteral("ver")), QStringLiteral("VARO_K410 0 2 5"));
        server.finish();
        QVERIFY_THROWS_EXCEPTION(SerialError, link.transact(QStringLiteral("ver")));
        QVERIFY(!link.connected());
    }

    // A server whose listening queue is full never answers the connection.
    void noAnswerToTheConnection()
    {
        QTcpServer full;
        full.setListenBacklogSize(0);
        QVERIFY(full.listen(QHostAddress::LocalHost, 0));
        QTcpSocket fillers[3];
        for (QTcpSocket &filler : fillers)
            filler.connectToHost(QHostAddress::LocalHost, full.serverPort());
        QThread::msleep(50);
        NetworkSerialPort port;
        const QString name = QStringLiteral("tcp://127.0.0.1:%1").arg(full.serverPort());
        port.setPortName(name);
        port.setTimeouts(300, NetworkSerialPort::kSettingsTimeoutMs);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(openFailure(port),
                 QStringLiteral("Cannot open serial port %1: no answer within 0.3 s.").arg(name));
        QVERIFY(timer.elapsed() < 2000);
    }

    void stopWhileWaitingForTheSettings()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        NetworkSerialPort port;
        port.setPortName(QStringLiteral("rfc2217://127.0.0.1:%1").arg(silent.serverPort()));
        QElapsedTimer timer;
        timer.start();
        port.setStopRequest([&timer] { return timer.elapsed() > 100; });
        QVERIFY_THROWS_EXCEPTION(LinkStopped, port.open(9600));
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY(!port.isOpen());
    }

    void lookupAnswersAStop()
    {
        const HostLookup stopped =
            lookUpHost(QStringLiteral("localhost"), QDeadlineTimer(5000), [] { return true; });
        QCOMPARE(stopped.outcome, HostLookup::Outcome::Stopped);
        const HostLookup found = lookUpHost(QStringLiteral("localhost"), QDeadlineTimer(5000), {});
        QCOMPARE(found.outcome, HostLookup::Outcome::Found);
        QVERIFY(found.addresses.contains(QHostAddress(QHostAddress::LocalHost)) ||
                found.addresses.contains(QHostAddress(QHostAddress::LocalHostIPv6)));
    }
};

VARO_TEST_GUILESS_MAIN(TstNetworkPort)
#include "tst_network_port.moc"
