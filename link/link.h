#pragma once

#include "link/line_assembler.h"
#include "link/reply_check.h"
#include "link/serial_error.h"
#include "link/serial_port.h"
#include "link/traffic_log.h"

#include <QObject>
#include <QString>
#include <functional>
#include <stdexcept>
#include <utility>

// Raised instead of sending a command once the link's stop request is set: the
// transaction before it has finished on the wire and nothing more goes out.
class LinkStopped : public std::runtime_error
{
public:
    LinkStopped() : std::runtime_error("stopped") {}
};

// Command/reply transactions with the controller, RS485 addressing and the traffic log.
// Everything runs on the caller's thread and blocks it until the reply is complete or
// the wait gives up; no window events are processed meanwhile. A SerialError from the
// port ends the transaction with the port closed and is passed on to the caller.
class Link : public QObject
{
    Q_OBJECT
public:
    // transact gives up once this long has passed without a new byte.
    static constexpr int kIdleLimitMs = 100;
    // readReplyLine gives up after about this long without a new byte.
    static constexpr int kLineIdleLimitMs = 100;
    // A reply that keeps streaming without a line end is cut at whichever bound comes
    // first. The longest reply the protocol has (a bus ID and two 32-bit values, an
    // identification text) stays well under 128 bytes, so a line that streams or carries
    // garbage costs a connect scan at most 10 x 128 bytes; 2 s is twenty idle limits.
    static constexpr int kMaxReplyBytes = 128;
    static constexpr int kMaxReplyMs = 2000;

    // Milliseconds on a clock that never goes back; the reply waits are measured on it.
    using Clock = std::function<qint64()>;

    Link(SerialPort &port, TrafficLog &log, QObject *parent = nullptr);

    // The steady system clock unless a test gives another, such as a scripted port's own
    // time, so that a silence costs no wall time.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    SerialPort &port() { return m_port; }
    TrafficLog &trafficLog() { return m_log; }

    // Connection way: false for RS232 (lines as they are), true for RS485 (addressed).
    void setRs485(bool on) { m_rs485 = on; }
    bool rs485() const { return m_rs485; }
    void setRs485Id(int id) { m_rs485Id = id; }
    int rs485Id() const { return m_rs485Id; }

    // False while transact reads its reply; the receive-event handler leaves bytes alone then.
    bool rxEventsEnabled() const { return m_rxEventsEnabled; }

    bool connected() const { return m_port.isOpen(); }
    // Opens the selected port at speed index 0..4 with 8 data bits, odd parity, 1 stop bit.
    void openAtSpeed(int speedIndex);
    void close();

    // After a cut reply, each of these first waits until the line has been quiet for the
    // idle limit and drops what came, so that the rest of that reply answers no later
    // command; the wait ends after kMaxReplyMs, or once kMaxReplyBytes have come without a
    // line end (the line streams, and every later reply is cut as well).
    void sendCommand(const QString &text);
    QString transact(const QString &text);
    // The stop request is asked before each line as before each command.
    QString readReplyLine();
    QString query(const QString &text);
    QString queryLogged(const QString &text);
    void logLine(const QString &text);
    // The receive event: takes up to count pending bytes and logs each line that a carriage
    // return completes; line feeds are dropped. partialLine carries the text after the last
    // carriage return from one event to the next. Reads nothing while rxEventsEnabled is false.
    // A failed line raises its SerialError here, with the port closed, whatever the count.
    void logReceived(qint64 count, QString &partialLine);
    // What went over the line since the link was made: command lines written, and bytes
    // taken from the port by transactions, line reads and receive events.
    qint64 linesSent() const { return m_linesSent; }
    qint64 bytesReceived() const { return m_bytesReceived; }

    // The last command sent by query, queryLogged or transact and the reply line it got.
    const Exchange &lastExchange() const { return m_last; }
    // Whether the last reply or listed line stopped without its line end (the idle limit
    // or a reply bound came first) after at least one byte: it is not whole.
    bool lastLineCut() const { return m_lastCut; }
    // What the controller still sends for the last command (the rest of a listing that
    // was left) must not answer the next one: that waits for the line to go quiet first,
    // as after a cut reply.
    void settleBeforeNextCommand() { m_unsettled = true; }

    // Asked before every command is written and before every further line of a listing;
    // once it answers true, no command goes out and LinkStopped is raised instead. A
    // transaction already on the wire is read to its end.
    void setStopRequest(std::function<bool()> stopRequested)
    {
        m_stopRequested = std::move(stopRequested);
    }
    const std::function<bool()> &stopRequest() const { return m_stopRequested; }

    // Every line as it crosses the wire, each once, whether or not the traffic log shows it:
    // each command line written, each reply or received line of which a byte came, and what
    // was dropped while waiting for a line to go quiet.
    enum class WireDirection { Sent, Received };
    using WireTap = std::function<void(WireDirection direction, const QString &line)>;
    void setWireTap(WireTap tap) { m_wireTap = std::move(tap); }

    // 0 when the reply equals expected exactly and was not cut, 2 otherwise.
    int expectReply(const QString &text, const QString &expected);

    static QString addressCommand(const QString &text, int id);
    // The text before the first space and the text after it; without a space, the whole
    // reply and an empty text.
    static std::pair<QString, QString> unwrapAddressedReply(const QString &reply);

private:
    // The payload of a raw reply on the connection way in use. On RS485 a reply from a unit
    // other than the addressed one is no reply to this command: its payload is empty.
    QString payloadOf(const QString &reply) const;
    QString collectLine(LineAssembler::EndRule rule, int idleLimitMs);
    void settle();
    void writeLine(const QString &text);
    void throwIfStopped() const;
    void remember(const QString &command, const QString &reply, bool addressed);
    // Hands a line collected from the port to the wire tap, when any byte of it came.
    void tapReceived(qint64 bytesBefore, const QString &line) const;
    [[noreturn]] void failAndClose(const SerialError &error);
    static qint64 steadyMilliseconds();

    SerialPort &m_port;
    TrafficLog &m_log;
    bool m_rs485 = false;
    int m_rs485Id = 1;
    bool m_rxEventsEnabled = false;
    qint64 m_linesSent = 0;
    qint64 m_bytesReceived = 0;
    Exchange m_last;
    bool m_lastCut = false;
    // A reply was cut, or a listing left: the line may still carry its rest.
    bool m_unsettled = false;
    std::function<bool()> m_stopRequested;
    Clock m_clock = steadyMilliseconds;
    WireTap m_wireTap;
};
