#include "link/hardware_serial_port.h"
#include "link/named_port.h"
#include "link/network_serial_port.h"
#include "link/port_address.h"
#include "link/port_factory.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <tuple>

class TstPortAddress : public QObject
{
    Q_OBJECT

private slots:
    void wellFormed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rfc2217");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("safeName");
        QTest::addColumn<QString>("samePortKey");
        QTest::newRow("host name")
            << "rfc2217://host:7001" << true << "host" << 7001 << false << "rfc2217://host:7001"
            << "rfc2217-host-7001"
            << "host:7001";
        QTest::newRow("raw TCP") << "tcp://host:7001" << false << "host" << 7001 << false
                                 << "tcp://host:7001"
                                 << "tcp-host-7001"
                                 << "host:7001";
        QTest::newRow("IPv4") << "tcp://192.168.1.20:4001" << false << "192.168.1.20" << 4001
                              << true << "tcp://192.168.1.20:4001"
                              << "tcp-192.168.1.20-4001"
                              << "192.168.1.20:4001";
        QTest::newRow("IPv6 loopback")
            << "rfc2217://[::1]:7001" << true << "::1" << 7001 << true << "rfc2217://[::1]:7001"
            << "rfc2217-__1-7001"
            << "[::1]:7001";
        QTest::newRow("IPv6 written long")
            << "rfc2217://[FE80:0:0:0:0:0:0:1]:7001" << true << "fe80::1" << 7001 << true
            << "rfc2217://[fe80::1]:7001"
            << "rfc2217-fe80__1-7001"
            << "[fe80::1]:7001";
        QTest::newRow("upper case")
            << "RFC2217://Line-3.Plant.Example:7001" << true << "line-3.plant.example" << 7001
            << false << "rfc2217://line-3.plant.example:7001"
            << "rfc2217-line-3.plant.example-7001"
            << "line-3.plant.example:7001";
        QTest::newRow("leading zeros in the port")
            << "tcp://host:007001" << false << "host" << 7001 << false << "tcp://host:7001"
            << "tcp-host-7001"
            << "host:7001";
        QTest::newRow("highest port")
            << "tcp://h:65535" << false << "h" << 65535 << false << "tcp://h:65535"
            << "tcp-h-65535"
            << "h:65535";
        QTest::newRow("label starting with a digit")
            << "tcp://3com-box:1" << false << "3com-box" << 1 << false << "tcp://3com-box:1"
            << "tcp-3com-box-1"
            << "3com-box:1";
    }
    void wellFormed()
    {
        QFETCH(QString, name);
        QVERIFY(isPortAddress(name));
        QString problem;
        const std::optional<PortAddress> address = parsePortAddress(name, &problem);
        QVERIFY2(address, qPrintable(problem));
        QFETCH(bool, rfc2217);
        QCOMPARE(address->scheme == PortAddress::Scheme::Rfc2217, rfc2217);
        QTEST(address->host, "host");
        QTEST(int(address->port), "port");
        QTEST(address->numeric, "numeric");
        QTEST(address->text(), "text");
        QTEST(address->safeName(), "safeName");
        QTEST(address->samePortKey(), "samePortKey");
        // The written form reads back as the same address.
        QCOMPARE(parsePortAddress(address->text()), address);
    }

    void malformed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        const QString missingPort = QStringLiteral("the port is missing (HOST:PORT)");
        const QString badPort = QStringLiteral("the port must be a number from 1 to 65535");
        const QString badName = QStringLiteral("the host is not a valid host name (letters, "
                                               "digits, hyphens and dots)");
        QTest::newRow("other scheme") << "telnet://host:23"
                                      << "the address must begin with rfc2217:// or tcp://";
        QTest::newRow("no port") << "tcp://host" << missingPort;
        QTest::newRow("empty port") << "tcp://host:" << missingPort;
        QTest::newRow("port 0") << "tcp://host:0" << badPort;
        QTest::newRow("port too big") << "tcp://host:65536" << badPort;
        QTest::newRow("port overflowing") << "tcp://host:99999999999" << badPort;
        QTest::newRow("port with sign") << "tcp://host:+7001" << badPort;
        QTest::newRow("port not a number") << "tcp://host:telnet" << badPort;
        QTest::newRow("no host") << "tcp://:7001"
                                 << "the host is missing (HOST:PORT)";
        QTest::newRow("credentials") << "rfc2217://user:secret@host:7001"
                                     << "user names and passwords are not taken; give HOST:PORT "
                                        "only";
        QTest::newRow("path") << "tcp://host:7001/"
                              << "nothing may follow HOST:PORT";
        QTest::newRow("query") << "tcp://host:7001?x"
                               << "nothing may follow HOST:PORT";
        QTest::newRow("IPv6 without brackets") << "tcp://::1:7001"
                                               << "an IPv6 address goes in brackets: "
                                                  "[ADDRESS]:PORT";
        QTest::newRow("IPv6 unclosed") << "tcp://[::1:7001"
                                       << "the IPv6 address has no closing bracket";
        QTest::newRow("IPv6 without port") << "tcp://[::1]" << missingPort;
        QTest::newRow("IPv4 in brackets") << "tcp://[127.0.0.1]:7001"
                                          << "the text in brackets is not an IPv6 address";
        QTest::newRow("IPv6 zone") << "tcp://[fe80::1%eth0]:7001"
                                   << "an IPv6 address with a zone is not taken";
        QTest::newRow("IPv4 part too big") << "tcp://192.168.1.256:7001"
                                           << "the host is not a valid IPv4 address";
        QTest::newRow("IPv4 short") << "tcp://10.1:7001"
                                    << "the host is not a valid IPv4 address";
        QTest::newRow("IPv4 leading zero") << "tcp://010.0.0.1:7001"
                                           << "the host is not a valid IPv4 address";
        QTest::newRow("underscore") << "tcp://a_b:7001" << badName;
        QTest::newRow("hyphen at the end of a label") << "tcp://a-.b:7001" << badName;
        QTest::newRow("empty label") << "tcp://a..b:7001" << badName;
        QTest::newRow("trailing dot") << "tcp://host.:7001" << badName;
        QTest::newRow("blank") << "tcp://ho st:7001" << badName;
        QTest::newRow("control character") << QStringLiteral("tcp://ho\x1bst:7001") << badName;
        QTest::newRow("non-ASCII") << QStringLiteral(u"tcp://hö:7001") << badName;
        QTest::newRow("label too long")
            << QStringLiteral("tcp://") + QString(64, u'a') + QStringLiteral(":1") << badName;
    }
    void malformed()
    {
        QFETCH(QString, name);
        QVERIFY(isPortAddress(name));
        QString problem;
        QVERIFY(!parsePortAddress(name, &problem));
        QTEST(problem, "problem");
    }

    void localNamesAreNoAddresses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("device path") << "/dev/ttyUSB0";
        QTest::newRow("Windows port") << "COM3";
        QTest::newRow("symlink") << "/tmp/varo-link";
    }
    void localNamesAreNoAddresses()
    {
        QFETCH(QString, name);
        QVERIFY(!isPortAddress(name));
        QString problem;
        QVERIFY(!parsePortAddress(name, &problem));
        QVERIFY(!problem.isEmpty());
        const std::unique_ptr<SerialPort> port = makeSerialPort(name);
        QVERIFY(qobject_cast<HardwareSerialPort *>(port.get()));
        QCOMPARE(port->portName(), name);
        QVERIFY(port->canSetSpeed());
    }

    // Two addresses are the same port exactly when host and port are, whatever the scheme
    // and the spelling.
    void samePort()
    {
        const auto key = [](const char *name) {
            return parsePortAddress(QString::fromLatin1(name))->samePortKey();
        };
        QCOMPARE(key("rfc2217://Host:7001"), key("tcp://host:07001"));
        QCOMPARE(key("rfc2217://[0:0:0:0:0:0:0:1]:7001"), key("tcp://[::1]:7001"));
        QVERIFY(key("tcp://host:7001") != key("tcp://host:7002"));
        QVERIFY(key("tcp://host:7001") != key("tcp://host2:7001"));
        QVERIFY(parsePortAddress(QStringLiteral("rfc2217://h:1"))->safeName() !=
                parsePortAddress(QStringLiteral("tcp://h:1"))->safeName());
    }

    void factoryMakesNetworkPorts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("canSetSpeed");
        QTest::newRow("RFC 2217") << "rfc2217://127.0.0.1:7001" << true;
        QTest::newRow("raw TCP") << "tcp://127.0.0.1:7001" << false;
        QTest::newRow("malformed") << "tcp://127.0.0.1" << true;
    }
    void factoryMakesNetworkPorts()
    {
        QFETCH(QString, name);
        const std::unique_ptr<SerialPort> port = makeSerialPort(name);
        QVERIFY(qobject_cast<NetworkSerialPort *>(port.get()));
        QCOMPARE(port->portName(), name);
        QTEST(port->canSetSpeed(), "canSetSpeed");
        QVERIFY(port->enumeratePorts().isEmpty());
    }

    // The port a window or a run holds takes the kind each name asks for, one after the
    // other, and tells what that port can do.
    void namedPortFollowsTheName()
    {
        NamedPort port;
        const auto kindOf = [&port](const char *name) {
            port.setPortName(QString::fromLatin1(name));
            return std::make_tuple(port.portName(), port.canSetSpeed(), port.changesSpeedOpen());
        };
        QCOMPARE(kindOf("rfc2217://127.0.0.1:7001"),
                 std::make_tuple(QStringLiteral("rfc2217://127.0.0.1:7001"), true, true));
        QCOMPARE(kindOf("tcp://127.0.0.1:7001"),
                 std::make_tuple(QStringLiteral("tcp://127.0.0.1:7001"), false, true));
        QCOMPARE(kindOf("/dev/ttyUSB0"),
                 std::make_tuple(QStringLiteral("/dev/ttyUSB0"), true, false));
        QVERIFY(!port.isOpen());
    }

    // A malformed address is refused by open, naming it and the reason, before any lookup.
    void malformedAddressIsRefusedAtOpen()
    {
        NetworkSerialPort port;
        port.setPortName(QStringLiteral("tcp://host"));
        try {
            port.open(9600);
            QFAIL("a malformed address must not open");
        } catch (const SerialError &error) {
            QCOMPARE(error.text(), QStringLiteral("Cannot open serial port tcp://host: the port is "
                                                  "missing (HOST:PORT)."));
            QCOMPARE(error.chineseText(),
                     QStringLiteral(u"無法開啟序列埠 tcp://host：位址格式錯誤。"));
        }
        QVERIFY(!port.isOpen());
    }
};

VARO_TEST_GUILESS_MAIN(TstPortAddress)
#include "tst_port_address.moc"
