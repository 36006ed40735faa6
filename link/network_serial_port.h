#pragma once

#include "link/com_port_option.h"
#include "link/port_address.h"
#include "link/progress.h"
#include "link/serial_error.h"
#include "link/serial_port.h"
#include "link/telnet.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <optional>

// A serial line behind a serial device server, reached over TCP at the address that is the
// port's name: rfc2217://HOST:PORT (Telnet with the com port option, which sets the line) or
// tcp://HOST:PORT (raw, at the server's own line settings). Like the system's port it blocks
// without running the event loop: the data bytes decoded from the connection wait in a queue
// of the port's own, and a wait goes on until a data byte arrives or its time is up, whatever
// Telnet commands come meanwhile. A connection that drops is a port whose device went away.
class NetworkSerialPort : public SerialPort
{
    Q_OBJECT
public:
    // The host lookup and the connection together get this long.
    static constexpr int kConnectTimeoutMs = 5000;
    // An RFC 2217 server acknowledges the line settings within this long.
    static constexpr int kSettingsTimeoutMs = 2000;
    // A raw TCP server that turns a client away (its line busy) closes the connection at
    // once; open waits this long to tell that from a connection that stays.
    static constexpr int kRefusalWaitMs = 200;

    explicit NetworkSerialPort(QObject *parent = nullptr);
    ~NetworkSerialPort() override;

    // A server's ports are named by their address, never listed.
    QStringList enumeratePorts() override { return {}; }
    void setPortName(const QString &name) override { m_name = name; }
    QString portName() const override { return m_name; }
    // Connects and, on RFC 2217, sets the line and waits for the server to acknowledge it.
    // On a port already open it keeps the connection: it sets the speed as setSpeed does
    // (raw TCP: changes nothing) and discards what was received.
    void open(qint32 baudRate) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    // False for raw TCP, whose line runs at the server's own speed.
    bool canSetSpeed() const override;
    bool changesSpeedOpen() const override { return true; }
    void write(const QByteArray &bytes) override;
    qint64 inputCount() override;
    char readByte() override;
    // Discards the data received and asks an RFC 2217 server to drop what it has received
    // from the line and not yet passed on. Bytes already on the way over the network still
    // arrive.
    void clearBuffers() override;
    bool waitForInput(int msecs) override;

    // Sets the line's speed (with 8 data bits, odd parity, 1 stop bit) on the open connection
    // and waits for the server to acknowledge it. A raw TCP server's speed cannot be set.
    void setSpeed(qint32 baudRate);

    // Asked while open looks the host up and waits for the line settings to be acknowledged
    // (the connection itself is bounded by kConnectTimeoutMs); true ends open with
    // LinkStopped and the port closed.
    void setStopRequest(StopRequest stop) override { m_stop = std::move(stop); }
    // Shorter bounds, for tests that meet a silent server.
    void setTimeouts(int connectMs, int settingsMs)
    {
        m_connectTimeoutMs = connectMs;
        m_settingsTimeoutMs = settingsMs;
    }

private:
    enum class Stage { Opening, SpeedChange };
    enum class PortOperation { Read, Write, Purge };

    bool rfc2217() const;
    PortAddress addressOrThrow() const;
    void connectToServer(const PortAddress &address);
    void connectTo(const QList<QHostAddress> &addresses, quint16 port,
                   const QDeadlineTimer &deadline);
    void sendLineSettings(qint32 baudRate, Stage stage);
    void awaitSettings(Stage stage);
    void awaitRefusal();
    // Waits up to msecs for the socket to be readable (0: only looks), then decodes what it
    // holds. False when the connection is gone.
    bool pump(int msecs);
    void decode(const QByteArray &bytes);
    void handle(const telnet::Event &event);
    void sendRaw(const QByteArray &bytes);
    void dropQueue();
    qsizetype queued() const { return m_queue.size() - m_head; }
    // A connection the server closed is a busy port until the first command went out, a
    // vanished one afterwards. Raised only once the data received before it has been read.
    void throwIfLost(PortOperation operation);
    SerialError lostError(PortOperation operation) const;
    // The error of an operation that failed for the reason given; without one, of a
    // connection that dropped.
    SerialError operationError(PortOperation operation, const QString &reason) const;
    SerialError openError(Stage stage, const QString &chinese, const QString &english) const;
    [[noreturn]] void abandon(SerialError error);
    [[noreturn]] void abandonStopped();
    void deliverRxChar();
    void queueRxChar();

    QString m_name;
    std::optional<PortAddress> m_address;
    QTcpSocket m_socket;
    telnet::Decoder m_decoder;
    telnet::Negotiation m_negotiation;
    // Data bytes received and not yet read; bytes before m_head have been read.
    QByteArray m_queue;
    qsizetype m_head = 0;
    // Line settings sent and not yet acknowledged, and the settings to send once the server
    // agrees to the com port option.
    QList<comport::Setting> m_awaited;
    QList<comport::Setting> m_toSend;
    Stage m_stage = Stage::Opening;
    std::optional<SerialError> m_settingsRefused;
    bool m_open = false;
    bool m_lost = false;
    bool m_commandSent = false;
    bool m_rxQueued = false;
    StopRequest m_stop;
    int m_connectTimeoutMs = kConnectTimeoutMs;
    int m_settingsTimeoutMs = kSettingsTimeoutMs;
};
