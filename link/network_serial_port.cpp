/*
 * Carries a serial port over one TCP socket, either raw or with the telnet com port option of RFC
 * 2217. open connects, then waits until the line settings are acknowledged or, for a raw server, a
 * short while for an early hang-up. Input arrives through pump, which empties the socket into
 * m_queue, by way of the telnet decoder where needed; m_head marks the next unread byte. A dropped
 * connection first sets m_lost, which the calls turn into an error, reads only once the queued
 * bytes are used up. close resets the connection's state for the next open.
 */
#include "link/network_serial_port.h"

#include "link/host_lookup.h"
#include "link/link.h"
#include "link/open_error_text.h"

#include <QNetworkProxy>
#include <algorithm>

namespace
{

// Waits are cut into slices this long, so that a stop request is seen in time.
constexpr int kSliceMs = 50;
// The longest piece of a server's greeting that an error quotes.
constexpr qsizetype kMaxQuoted = 80;

// Whole seconds show no decimals: 5000 gives "5 s" and 2500 gives "2.5 s".
QString seconds(int msecs)
{
    return QString::number(msecs / 1000.0) + QStringLiteral(" s");
}

// The first line of what a server said, in printable ASCII only, so that it can go into a
// message on a terminal.
QString quotedGreeting(QByteArrayView bytes)
{
    QString text;
    for (const char byte : bytes) {
        // Line ends before any text are skipped, so "\r\nBusy\r\n" is quoted as "Busy".
        if (byte == '\r' || byte == '\n') {
            if (text.isEmpty())
                continue;
            break;
        }
        // Tested before a character is added, so a line of exactly 80 is quoted whole and only an
        // 81st character brings the dots.
        if (text.size() == kMaxQuoted) {
            text += QStringLiteral("...");
            break;
        }
        // Holds whether char is signed or not: a byte above 0x7e is either negative or too large,
        // and becomes a question mark both ways.
        text += byte >= 0x20 && byte <= 0x7e ? QChar::fromLatin1(byte) : QChar(u'?');
    }
    return text;
}

// The wording for data size, parity and stop bits is fixed and does not look at the value, so it
// has to change together with what comport::lineSettings asks for.
QString settingText(const comport::Setting &setting)
{
    switch (setting.command) {
    case comport::Command::SetBaudRate:
        return QStringLiteral("%1 baud").arg(comport::baudRateOf(setting.value).value_or(0));
    case comport::Command::SetDataSize:
        return QStringLiteral("8 data bits");
    case comport::Command::SetParity:
        return QStringLiteral("odd parity");
    case comport::Command::SetStopSize:
        return QStringLiteral("1 stop bit");
    default:
        break;
    }
    return QStringLiteral("line setting %1").arg(int(setting.command));
}

// A value other than a baud rate is shown as its bytes in decimal, such as "8". The cast to uchar
// keeps a byte of 0xFF from showing as -1 where char is signed.
QString answeredValue(const comport::Setting &acknowledged)
{
    if (acknowledged.command == comport::Command::SetBaudRate)
        return QString::number(comport::baudRateOf(acknowledged.value).value_or(0));
    QStringList numbers;
    for (const char byte : acknowledged.value)
        numbers.append(QString::number(uchar(byte)));
    return numbers.isEmpty() ? QStringLiteral("nothing") : numbers.join(QLatin1Char(' '));
}

} // namespace

NetworkSerialPort::NetworkSerialPort(QObject *parent) : SerialPort(parent)
{
    // The connection goes straight to the server; a proxy could ask for credentials.
    m_socket.setProxy(QNetworkProxy::NoProxy);
    // readyRead also comes inside blocking waits; the receive event is handed to the event
    // loop so that it never runs in the middle of a transaction. A connection that drops
    // while no transaction runs is reported the same way, so that the window learns of it.
    connect(&m_socket, &QTcpSocket::readyRead, this, &NetworkSerialPort::queueRxChar);
    connect(&m_socket, &QTcpSocket::disconnected, this, &NetworkSerialPort::queueRxChar);
    connect(&m_socket, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) {
                // A wait that merely ran out of time says nothing about the connection, and the
                // blocking waits here run out regularly.
                if (error != QAbstractSocket::SocketTimeoutError)
                    queueRxChar();
            });
}

NetworkSerialPort::~NetworkSerialPort()
{
    // Done while the members that the socket's signals reach still exist.
    close();
}

void NetworkSerialPort::queueRxChar()
{
    // One queued delivery stands for all signals until it runs, since it takes everything the
    // socket holds by then.
    if (!m_open || m_rxQueued)
        return;
    m_rxQueued = true;
    QMetaObject::invokeMethod(this, &NetworkSerialPort::deliverRxChar, Qt::QueuedConnection);
}

void NetworkSerialPort::deliverRxChar()
{
    // Cleared first, so that bytes arriving while the event is handled can queue the next one.
    // This is also the only reset: a delivery still pending when the port closes comes through
    // here too.
    m_rxQueued = false;
    if (!m_open)
        return;
    pump(-1);
    const qint64 count = queued();
    // A lost connection is reported even with a count of 0; the receiver then asks inputCount and
    // meets the error there.
    if (count > 0 || m_lost)
        emit rxChar(count);
}

bool NetworkSerialPort::rfc2217() const
{
    return m_address && m_address->scheme == PortAddress::Scheme::Rfc2217;
}

// Judged by the name and not by the open connection, so it can be asked before open. A name that
// does not parse counts as able to set the speed; open is what reports the bad address.
bool NetworkSerialPort::canSetSpeed() const
{
    const std::optional<PortAddress> address = parsePortAddress(m_name);
    return !address || address->scheme == PortAddress::Scheme::Rfc2217;
}

SerialError NetworkSerialPort::openError(Stage stage, const QString &chinese,
                                         const QString &english) const
{
    if (stage == Stage::Opening)
        return SerialError(QStringLiteral(u"無法開啟序列埠 %1：").arg(m_name) + chinese,
                           QStringLiteral("Cannot open serial port %1: ").arg(m_name) + english);
    return SerialError(QStringLiteral(u"無法設定序列埠 %1 的速度：").arg(m_name) + chinese,
                       QStringLiteral("Cannot set the speed of serial port %1: ").arg(m_name) +
                           english);
}

PortAddress NetworkSerialPort::addressOrThrow() const
{
    QString problem;
    const std::optional<PortAddress> address = parsePortAddress(m_name, &problem);
    if (!address)
        throw openError(Stage::Opening, QStringLiteral(u"位址格式錯誤。"), problem + u'.');
    return *address;
}

void NetworkSerialPort::open(qint32 baudRate)
{
    const PortAddress address = addressOrThrow();
    // Opening the same address again keeps the connection and changes only the speed. For a raw
    // server the baud rate has no effect, and just the unread bytes are dropped.
    if (m_open && m_address == address) {
        if (rfc2217())
            setSpeed(baudRate);
        dropQueue();
        return;
    }
    close();
    m_address = address;
    connectToServer(address);
    // Set only once connected, so a failed connection leaves the port closed, but before the waits
    // below, because pump notices a lost connection only on an open port.
    m_open = true;
    if (rfc2217()) {
        sendRaw(m_negotiation.opening());
        sendLineSettings(baudRate, Stage::Opening);
        awaitSettings(Stage::Opening);
    } else {
        // A raw server acknowledges nothing, so the one sign of a refusal is that it hangs up.
        awaitRefusal();
    }
}

void NetworkSerialPort::connectToServer(const PortAddress &address)
{
    // One deadline covers the lookup and all connection attempts: with a limit of 5000 ms, a
    // lookup that takes 2000 leaves 3000 for connecting.
    const QDeadlineTimer deadline(m_connectTimeoutMs);
    if (address.numeric) {
        connectTo({QHostAddress(address.host)}, address.port, deadline);
        return;
    }
    const HostLookup lookup = lookUpHost(address.host, deadline, m_stop);
    switch (lookup.outcome) {
    case HostLookup::Outcome::Found:
        break;
    case HostLookup::Outcome::Stopped:
        throw LinkStopped();
    case HostLookup::Outcome::NotFound:
        throw openError(Stage::Opening, QStringLiteral(u"找不到主機 %1。").arg(address.host),
                        QStringLiteral("the host %1 is not known.").arg(address.host));
    case HostLookup::Outcome::Failed:
        throw openError(Stage::Opening, QStringLiteral(u"無法查詢主機 %1。").arg(address.host),
                        QStringLiteral("the host name %1 could not be looked up: %2.")
                            .arg(address.host, lookup.reason));
    case HostLookup::Outcome::TimedOut:
        throw openError(Stage::Opening,
                        QStringLiteral(u"%1 內沒有回應（查詢主機 %2）。")
                            .arg(seconds(m_connectTimeoutMs), address.host),
                        QStringLiteral("no answer within %1 (looking up the host %2).")
                            .arg(seconds(m_connectTimeoutMs), address.host));
    }
    connectTo(lookup.addresses, address.port, deadline);
}

void NetworkSerialPort::connectTo(const QList<QHostAddress> &addresses, quint16 port,
                                  const QDeadlineTimer &deadline)
{
    // The starting value stands when the time is up before the first attempt, which is then
    // reported as no answer.
    QAbstractSocket::SocketError failure = QAbstractSocket::SocketTimeoutError;
    QString reason;
    for (const QHostAddress &address : addresses) {
        // An attempt may use all the time left; one refused quickly leaves the rest to the next
        // address.
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            break;
        if (stopAsked(m_stop))
            throw LinkStopped();
        m_socket.abort();
        m_socket.connectToHost(address, port);
        if (m_socket.waitForConnected(int(left))) {
            // A command is one small write; it goes out at once, not when the last is acked.
            m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            return;
        }
        // Overwritten by each failed attempt, so the last address tried decides which message is
        // shown.
        failure = m_socket.error();
        reason = m_socket.errorString();
        m_socket.abort();
    }
    if (failure == QAbstractSocket::ConnectionRefusedError)
        throw openError(Stage::Opening, QStringLiteral(u"連線被拒絕。"),
                        QStringLiteral("the connection was refused (nothing serves port %1 "
                                       "there).")
                            .arg(port));
    if (failure == QAbstractSocket::SocketTimeoutError)
        throw openError(Stage::Opening,
                        QStringLiteral(u"%1 內沒有回應。").arg(seconds(m_connectTimeoutMs)),
                        QStringLiteral("no answer within %1.").arg(seconds(m_connectTimeoutMs)));
    throw openError(Stage::Opening, QStringLiteral(u"無法連線。"),
                    QStringLiteral("the connection failed: %1.").arg(reason));
}

void NetworkSerialPort::sendLineSettings(qint32 baudRate, Stage stage)
{
    m_stage = stage;
    // Only these are waited for. The control settings added below on opening are sent along, but a
    // server that never answers them does not hold up the open.
    m_awaited = comport::lineSettings(baudRate);
    m_toSend = m_awaited;
    if (stage == Stage::Opening)
        m_toSend += comport::controlSettings();
    // A refusal of an earlier request must not fail this one.
    m_settingsRefused.reset();
    // Until the server agrees to the com port option the requests stay in m_toSend, and handle
    // sends them when the agreement arrives.
    if (!m_negotiation.comPortAgreed())
        return;
    QByteArray requests;
    for (const comport::Setting &setting : std::as_const(m_toSend))
        requests += comport::request(setting);
    m_toSend.clear();
    sendRaw(requests);
}

void NetworkSerialPort::awaitSettings(Stage stage)
{
    const QDeadlineTimer deadline(m_settingsTimeoutMs);
    while (!m_awaited.isEmpty()) {
        // The refusals are looked at before m_lost, so that a server that refuses and then hangs
        // up is reported with its reason and not as a dropped connection.
        if (m_settingsRefused)
            abandon(*m_settingsRefused);
        if (m_negotiation.comPortRefused()) {
            abandon(openError(stage, QStringLiteral(u"伺服器不支援 RFC 2217。"),
                              QStringLiteral("the server does not take the com port option "
                                             "(RFC 2217); a server at fixed line settings is "
                                             "reached as tcp://%1.")
                                  .arg(m_address->samePortKey())));
        }
        if (m_lost)
            abandon(lostError(PortOperation::Read));
        // A stop counts only while opening; a speed change already asked for is followed to its
        // answer or its time limit.
        if (stage == Stage::Opening && stopAsked(m_stop))
            abandonStopped();
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            abandon(
                openError(stage,
                          QStringLiteral(u"伺服器未在 %1 內確認序列設定（可能不支援 RFC 2217）。")
                              .arg(seconds(m_settingsTimeoutMs)),
                          QStringLiteral("the server did not acknowledge the line settings "
                                         "within %1; it may not speak RFC 2217 (a server at "
                                         "fixed line settings is reached as tcp://%2).")
                              .arg(seconds(m_settingsTimeoutMs), m_address->samePortKey())));
        }
        // With 120 ms left and nothing arriving, the waits are about 50, 50 and 20 ms, and the
        // conditions above are checked between them.
        pump(int(std::min<qint64>(left, kSliceMs)));
    }
}

// Silence until the deadline counts as success. Bytes that come meanwhile stay in m_queue, where
// lostError finds the server's words if it hangs up.
void NetworkSerialPort::awaitRefusal()
{
    const QDeadlineTimer deadline(kRefusalWaitMs);
    while (!m_lost) {
        if (stopAsked(m_stop))
            abandonStopped();
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return;
        pump(int(std::min<qint64>(left, kSliceMs)));
    }
    abandon(lostError(PortOperation::Read));
}

void NetworkSerialPort::setSpeed(qint32 baudRate)
{
    if (!m_open)
        throw openError(Stage::SpeedChange, QStringLiteral(u"序列埠未開啟。"),
                        QStringLiteral("the port is not open."));
    if (!rfc2217())
        throw openError(Stage::SpeedChange,
                        QStringLiteral(u"原始 TCP 伺服器以其自身的設定驅動序列線路。"),
                        QStringLiteral("a raw TCP server runs the line at its own settings."));
    sendLineSettings(baudRate, Stage::SpeedChange);
    awaitSettings(Stage::SpeedChange);
    // Bytes received before or during the change must not answer a command sent at the new speed.
    dropQueue();
}

// Moves what the socket holds into m_queue, waiting up to msecs for it, and returns false once the
// connection is lost. It throws nothing for a loss, so that each caller can first use the bytes
// that came before it.
bool NetworkSerialPort::pump(int msecs)
{
    // A negative wait takes only what the socket holds already, as the event loop left it.
    if (msecs >= 0 && m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.waitForReadyRead(msecs);
    const QByteArray bytes = m_socket.readAll();
    if (!bytes.isEmpty())
        decode(bytes);
    // Looked at after the read, so the last bytes of a server that hung up are queued before the
    // loss is noted.
    if (m_open && m_socket.state() != QAbstractSocket::ConnectedState)
        m_lost = true;
    return !m_lost;
}

void NetworkSerialPort::decode(const QByteArray &bytes)
{
    // Room is reclaimed only when every queued byte has been read; until then reading just moves
    // m_head and shifts nothing.
    if (m_head > 0 && m_head == m_queue.size()) {
        m_queue.clear();
        m_head = 0;
    }
    if (!rfc2217()) {
        m_queue += bytes;
        return;
    }
    QList<telnet::Event> events;
    // Serial data is appended to m_queue, while telnet commands come out as events and never reach
    // the reader.
    m_decoder.feed(bytes, m_queue, events);
    for (const telnet::Event &event : std::as_const(events))
        handle(event);
    // handle only buffers its answers. They are pushed out here because the caller may be
    // blocking, with no event loop running to send them.
    m_socket.flush();
}

void NetworkSerialPort::handle(const telnet::Event &event)
{
    const QByteArray answer = m_negotiation.answer(event);
    if (!answer.isEmpty())
        m_socket.write(answer);
    // The first event after the agreement releases the requests that sendLineSettings held back;
    // clearing the list keeps them from going out twice.
    if (m_negotiation.comPortAgreed() && !m_toSend.isEmpty()) {
        for (const comport::Setting &setting : std::as_const(m_toSend))
            m_socket.write(comport::request(setting));
        m_toSend.clear();
    }
    const std::optional<comport::Setting> acknowledged = comport::acknowledgement(event);
    if (!acknowledged)
        return;
    // Matched by command. An acknowledgement of something not awaited falls through the loop
    // without effect.
    for (qsizetype i = 0; i < m_awaited.size(); ++i) {
        const comport::Setting &asked = m_awaited.at(i);
        if (asked.command != acknowledged->command)
            continue;
        // Only an equal value settles the request. If 9600 baud was asked and 4800 comes back, the
        // entry stays and the text reads "the server did not take 9600 baud (it answered 4800)".
        // Just the first such mismatch is kept, for awaitSettings to raise.
        if (asked.value == acknowledged->value) {
            m_awaited.removeAt(i);
        } else if (!m_settingsRefused) {
            m_settingsRefused =
                openError(m_stage, QStringLiteral(u"伺服器不接受 %1。").arg(settingText(asked)),
                          QStringLiteral("the server did not take %1 (it answered %2).")
                              .arg(settingText(asked), answeredValue(*acknowledged)));
        }
        return;
    }
}

// Blocks until the socket has handed over all its bytes. A loss is only noted in m_lost, which the
// caller must check afterwards; a stalled but living connection throws.
void NetworkSerialPort::sendRaw(const QByteArray &bytes)
{
    if (m_socket.write(bytes) != bytes.size())
        m_lost = true;
    while (!m_lost && m_socket.bytesToWrite() > 0) {
        // The second is counted per wait, not for the whole text, so a slow connection goes on as
        // long as some bytes leave each time.
        if (!m_socket.waitForBytesWritten(1000)) {
            if (m_socket.state() != QAbstractSocket::ConnectedState) {
                m_lost = true;
                break;
            }
            throw operationError(PortOperation::Write, QStringLiteral("timed out"));
        }
    }
    // The connection can also drop once the last byte has left, when the loop above has nothing
    // more to wait for.
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        m_lost = true;
}

void NetworkSerialPort::write(const QByteArray &bytes)
{
    if (!m_open)
        throw operationError(PortOperation::Write, QStringLiteral("the port is closed"));
    if (!m_commandSent) {
        // What the server said before the first command (a greeting) is no answer to it; a
        // server that turned the client away has closed the connection by now.
        pump(0);
        // Thrown before the queue is dropped, because lostError quotes the greeting from it.
        if (m_lost)
            throw lostError(PortOperation::Write);
        dropQueue();
        // From here on a loss is told as a line that went away, no longer as a server that turned
        // the client down.
        m_commandSent = true;
    }
    if (m_lost)
        throw lostError(PortOperation::Write);
    // Telnet data is escaped so that none of its bytes reads as a telnet command; a raw server
    // gets the bytes as they are.
    sendRaw(rfc2217() ? telnet::escapeData(bytes, m_negotiation.clientBinary()) : bytes);
    if (m_lost)
        throw lostError(PortOperation::Write);
}

qint64 NetworkSerialPort::inputCount()
{
    if (!m_open)
        return 0;
    pump(-1);
    // Bytes that came before a loss are still counted; the error waits until they have been read.
    throwIfLost(PortOperation::Read);
    return queued();
}

// Does not look at the socket, so the caller asks inputCount or waitForInput first. On an empty
// queue it returns 0, which cannot be told from a received zero byte.
char NetworkSerialPort::readByte()
{
    if (queued() == 0) {
        throwIfLost(PortOperation::Read);
        return 0;
    }
    return m_queue.at(m_head++);
}

void NetworkSerialPort::clearBuffers()
{
    if (!m_open)
        return;
    pump(0);
    // Emptied before the check below, which stays silent while bytes are queued; a lost connection
    // is thus raised here and not after the next command.
    dropQueue();
    throwIfLost(PortOperation::Purge);
}

bool NetworkSerialPort::waitForInput(int msecs)
{
    if (!m_open)
        return false;
    pump(-1);
    // A negative wait is taken as zero, since QDeadlineTimer would read it as no limit at all.
    const QDeadlineTimer deadline(std::max(msecs, 0));
    // A loop, because telnet commands can end a wait without adding a single data byte.
    while (queued() == 0) {
        throwIfLost(PortOperation::Read);
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        pump(int(left));
    }
    return true;
}

void NetworkSerialPort::dropQueue()
{
    m_queue.clear();
    m_head = 0;
}

// With three bytes queued when the connection drops, three reads succeed and the next call throws.
void NetworkSerialPort::throwIfLost(PortOperation operation)
{
    if (m_lost && queued() == 0)
        throw lostError(operation);
}

// Reads m_commandSent and the unread part of m_queue, so it has to be called before close clears
// them.
SerialError NetworkSerialPort::lostError(PortOperation operation) const
{
    if (m_commandSent)
        return operationError(operation, {});
    const QString said = quotedGreeting(QByteArrayView(m_queue).sliced(m_head));
    const QString english = said.isEmpty()
                                ? QStringLiteral("the server closed the connection at once; the "
                                                 "port is busy or its line cannot be opened.")
                                : QStringLiteral("the server closed the connection at once; the "
                                                 "port is busy (the server said \"%1\").")
                                      .arg(said);
    return openError(Stage::Opening, QStringLiteral(u"伺服器立即關閉連線，序列埠忙碌中。"),
                     english);
}

SerialError NetworkSerialPort::operationError(PortOperation operation, const QString &reason) const
{
    const QString what = operation == PortOperation::Write  ? QStringLiteral("write")
                         : operation == PortOperation::Read ? QStringLiteral("read")
                                                            : QStringLiteral("purge");
    const QString chineseWhat = operation == PortOperation::Write  ? QStringLiteral(u"寫入")
                                : operation == PortOperation::Read ? QStringLiteral(u"讀取")
                                                                   : QStringLiteral(u"清除緩衝區");
    // A connection that dropped is told as a line whose device went away.
    if (reason.isEmpty())
        return SerialError(lineGoneChinese(m_name, chineseWhat), lineGoneText(m_name, what));
    return SerialError(QStringLiteral(u"序列埠 %1：%2失敗。").arg(m_name, chineseWhat),
                       QStringLiteral("Serial port %1: %2 failed: %3.").arg(m_name, what, reason));
}

// The error comes by value because awaitSettings passes the content of m_settingsRefused, which
// close resets before the throw.
void NetworkSerialPort::abandon(SerialError error)
{
    close();
    throw error;
}

// The stop leaves no half-opened connection behind: the port is closed before LinkStopped reaches
// the caller.
void NetworkSerialPort::abandonStopped()
{
    close();
    throw LinkStopped();
}

void NetworkSerialPort::close()
{
    // Closed first, so that the socket's signals while it goes queue no receive event.
    m_open = false;
    // abort discards what is still buffered, so a command just written gets a chance to leave
    // first.
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.flush();
    m_socket.abort();
    m_lost = false;
    m_commandSent = false;
    // The next server starts with nothing agreed, so neither a half-read telnet sequence nor an
    // old agreement may carry over. m_address stays, but open compares it only while m_open is
    // true.
    m_decoder = {};
    m_negotiation = {};
    m_awaited.clear();
    m_toSend.clear();
    m_settingsRefused.reset();
    dropQueue();
}
