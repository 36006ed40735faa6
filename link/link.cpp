/*
 * Runs a command as one blocking exchange: whatever an earlier reply left is waited out, the
 * port's buffers are cleared, the line goes out, and bytes are collected until a line end, a
 * silence or a size or time bound. query and queryLogged add the RS485 address around transact and
 * strip it from the reply. m_unsettled tells the next command that a tail may still come, and
 * m_rxEventsEnabled keeps logReceived off a running transaction's bytes. Port failures during
 * these steps go through failAndClose.
 */
#include "link/link.h"

#include "link/serial_error.h"
#include "link/speeds.h"

#include <algorithm>
#include <chrono>

Link::Link(SerialPort &port, TrafficLog &log, QObject *parent)
    : QObject(parent), m_port(port), m_log(log)
{
}

qint64 Link::steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Link::openAtSpeed(int speedIndex)
{
    m_port.open(kBaudRates.at(speedIndex));
}

void Link::close()
{
    if (m_port.isOpen())
        m_port.close();
}

void Link::failAndClose(const SerialError &error)
{
    // Set before the throw, as transact's own line that switches receive events back on is skipped
    // when an error passes through it.
    m_rxEventsEnabled = true;
    try {
        m_port.close();
    } catch (const SerialError &) {
        // The original error is the one worth showing.
    }
    throw error;
}

void Link::throwIfStopped() const
{
    if (m_stopRequested && m_stopRequested())
        throw LinkStopped();
}

// Takes m_lastCut as it stands, so it must run after collectLine has set it for this reply and
// before another line is read.
void Link::remember(const QString &command, const QString &reply, bool addressed)
{
    m_last = {command, reply, addressed, m_rs485Id, m_port.portName(), m_lastCut};
}

void Link::writeLine(const QString &text)
{
    // Latin-1, as toLatin1 gives it, and the carriage return, in one allocation.
    QByteArray line;
    line.reserve(text.size() + 1);
    // Each character becomes one byte, so the space reserved fits exactly; one above 0xFF goes out
    // as a question mark.
    for (const QChar ch : text)
        line.append(ch.unicode() < 0x100 ? char(ch.unicode()) : '?');
    line.append('\r');
    try {
        m_port.write(line);
        ++m_linesSent;
    } catch (const SerialError &error) {
        failAndClose(error);
    }
    if (m_wireTap)
        m_wireTap(WireDirection::Sent, text);
}

void Link::sendCommand(const QString &text)
{
    if (!m_port.isOpen())
        return;
    throwIfStopped();
    if (m_unsettled)
        settle();
    writeLine(text);
}

void Link::settle()
{
    const qint64 start = m_clock();
    qint64 lastByte = start;
    int withoutLineEnd = 0;
    // What came, for the wire tap: a --log file holds every byte on the wire.
    QString dropped;
    try {
        for (;;) {
            // Nothing has been sent yet, so a stop costs nothing here.
            throwIfStopped();
            if (m_port.inputCount() > 0) {
                const char byte = m_port.readByte();
                ++m_bytesReceived;
                dropped.append(QLatin1Char(byte));
                lastByte = m_clock();
                // A line end starts the count anew, so a long listing of short lines can drain
                // within the time bound, while 128 bytes in a row without one end the wait.
                withoutLineEnd = byte == '\r' || byte == '\n' ? 0 : withoutLineEnd + 1;
                if (withoutLineEnd >= kMaxReplyBytes || lastByte - start >= kMaxReplyMs)
                    break;
                continue;
            }
            const qint64 now = m_clock();
            // The nearer bound wins: 1960 ms in, with the last byte at 1950, the idle limit leaves
            // 90 ms and the total 40, so the wait is 40.
            const qint64 wait =
                std::min(kIdleLimitMs - (now - lastByte), kMaxReplyMs - (now - start));
            if (wait <= 0)
                break;
            m_port.waitForInput(int(wait));
        }
    } catch (const SerialError &error) {
        failAndClose(error);
    }
    // Cleared also when a bound ended the wait, so a streaming line delays a command but does not
    // block it. A stop or a port failure skips this line, and the next command settles again.
    m_unsettled = false;
    if (m_wireTap && !dropped.isEmpty())
        m_wireTap(WireDirection::Received, dropped);
}

void Link::tapReceived(qint64 bytesBefore, const QString &line) const
{
    if (m_wireTap && m_bytesReceived > bytesBefore)
        m_wireTap(WireDirection::Received, line);
}

QString Link::collectLine(LineAssembler::EndRule rule, int idleLimitMs)
{
    QString collected;
    // Room for any reply but a stream's, so that the text grows without moving.
    collected.reserve(32);
    LineAssembler line(rule, collected);
    int taken = 0;
    bool ended = false;
    const qint64 start = m_clock();
    qint64 lastByte = start;
    try {
        for (;;) {
            if (qint64 waiting = m_port.inputCount(); waiting > 0) {
                // The bytes already here are taken together, with one look at the clock.
                bool full = false;
                // Stops right behind a line end, so that the start of the next listed line stays
                // in the port for the next call.
                for (; waiting > 0 && !ended && !full; --waiting) {
                    ++m_bytesReceived;
                    ended = line.take(m_port.readByte());
                    full = ++taken >= kMaxReplyBytes;
                }
                if (ended)
                    break;
                lastByte = m_clock();
                if (full || lastByte - start >= kMaxReplyMs)
                    break;
                continue;
            }
            const qint64 now = m_clock();
            const qint64 idleLeft = idleLimitMs - (now - lastByte);
            const qint64 totalLeft = kMaxReplyMs - (now - start);
            const qint64 wait = std::min(idleLeft, totalLeft);
            if (wait <= 0)
                break;
            m_port.waitForInput(int(wait));
        }
    } catch (const SerialError &error) {
        failAndClose(error);
    }
    // Silence is no reply at all; only a line that began and did not end is cut.
    m_lastCut = !ended && !collected.isEmpty();
    // The missing rest may still arrive and would otherwise be read as the answer to the next
    // command.
    if (m_lastCut)
        m_unsettled = true;
    return collected;
}

void Link::logReceived(qint64 count, QString &partialLine)
{
    if (!m_rxEventsEnabled)
        return;
    // The assembler lasts for one event, which loses nothing: the text so far is in partialLine,
    // and CrOnly treats a first byte like any other.
    LineAssembler line(LineAssembler::EndRule::CrOnly, partialLine);
    try {
        // The port is asked first, so that an event raised by a failed line meets the failure.
        for (qint64 i = 0; m_port.inputCount() > 0 && i < count; ++i) {
            ++m_bytesReceived;
            if (line.take(m_port.readByte())) {
                if (m_wireTap)
                    m_wireTap(WireDirection::Received, partialLine);
                logLine(partialLine);
                partialLine.clear();
            }
        }
    } catch (const SerialError &error) {
        failAndClose(error);
    }
}

QString Link::transact(const QString &text)
{
    if (!m_port.isOpen()) {
        m_lastCut = false;
        remember(text, {}, false);
        return {};
    }
    throwIfStopped();
    if (m_unsettled)
        settle();
    m_rxEventsEnabled = false;
    try {
        m_port.clearBuffers();
    } catch (const SerialError &error) {
        failAndClose(error);
    }
    writeLine(text);
    // Counted from here, so that bytes dropped by settle do not make a silent reply look received.
    const qint64 before = m_bytesReceived;
    const QString reply = collectLine(LineAssembler::EndRule::CrOrLf, kIdleLimitMs);
    tapReceived(before, reply);
    m_rxEventsEnabled = true;
    remember(text, reply, false);
    return reply;
}

QString Link::readReplyLine()
{
    if (!m_port.isOpen())
        return {};
    if (m_stopRequested && m_stopRequested()) {
        // The rest of the listing is still on its way.
        m_unsettled = true;
        throw LinkStopped();
    }
    const qint64 before = m_bytesReceived;
    const QString line = collectLine(LineAssembler::EndRule::CrOnly, kLineIdleLimitMs);
    tapReceived(before, line);
    return line;
}

// The ID goes between the command word and its arguments: with ID 3, "X 5" becomes "X 3 5" and "X"
// becomes "X 3".
QString Link::addressCommand(const QString &text, int id)
{
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    if (space < 0)
        return text + QLatin1Char(' ') + QString::number(id);
    return text.left(space) + QLatin1Char(' ') + QString::number(id) + text.mid(space);
}

std::pair<QString, QString> Link::unwrapAddressedReply(const QString &reply)
{
    const qsizetype space = reply.indexOf(QLatin1Char(' '));
    if (space < 0)
        return {reply, QString()};
    return {reply.left(space), reply.mid(space + 1)};
}

// With ID 3 on RS485, "3 OK" gives "OK"; "4 OK" gives an empty text, the same as silence.
QString Link::payloadOf(const QString &reply) const
{
    if (!m_rs485)
        return reply;
    const auto [head, payload] = unwrapAddressedReply(reply);
    return head == QString::number(m_rs485Id) ? payload : QString();
}

QString Link::query(const QString &text)
{
    const QString reply = transact(m_rs485 ? addressCommand(text, m_rs485Id) : text);
    // Replaces the record made by transact, so that lastExchange shows the command without its
    // address.
    remember(text, reply, m_rs485);
    return payloadOf(reply);
}

QString Link::queryLogged(const QString &text)
{
    const QString sent = m_rs485 ? addressCommand(text, m_rs485Id) : text;
    QString reply;
    try {
        reply = transact(sent);
    } catch (const SerialError &) {
        // The command still reaches the log when no reply can follow it.
        logLine(sent);
        throw;
    }
    remember(text, reply, m_rs485);
    logLine(sent);
    logLine(reply);
    return payloadOf(reply);
}

void Link::logLine(const QString &text)
{
    m_log.logLine(text);
}

// queryLogged runs before m_lastCut is read, so the flag belongs to this very reply.
int Link::expectReply(const QString &text, const QString &expected)
{
    // A reply is whole only with its line end: "OK" that never ended accepts nothing.
    return queryLogged(text) == expected && !m_lastCut ? 0 : 2;
}
