#include "link/link.h"

#include "link/serial_error.h"
#include "link/speeds.h"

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

void Link::remember(const QString &command, const QString &reply, bool addressed)
{
    m_last = {command, reply, addressed, m_rs485Id, m_port.portName()};
}

void Link::sendCommand(const QString &text)
{
    if (!m_port.isOpen())
        return;
    throwIfStopped();
    try {
        m_port.write(text.toLatin1() + '\r');
        ++m_linesSent;
    } catch (const SerialError &error) {
        failAndClose(error);
    }
    if (m_wireTap)
        m_wireTap(WireDirection::Sent, text);
}

void Link::tapReceived(qint64 bytesBefore, const QString &line) const
{
    if (m_wireTap && m_bytesReceived > bytesBefore)
        m_wireTap(WireDirection::Received, line);
}

QString Link::collectLine(LineAssembler::EndRule rule, int idleLimitMs)
{
    QString collected;
    LineAssembler line(rule, collected);
    int taken = 0;
    const qint64 start = m_clock();
    qint64 lastByte = start;
    try {
        for (;;) {
            if (m_port.inputCount() > 0) {
                lastByte = m_clock();
                ++m_bytesReceived;
                if (line.take(m_port.readByte()))
                    break;
                if (++taken >= kMaxReplyBytes || lastByte - start >= kMaxReplyMs)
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
    return collected;
}

void Link::logReceived(qint64 count, QString &partialLine)
{
    if (!m_rxEventsEnabled)
        return;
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
        remember(text, {}, false);
        return {};
    }
    throwIfStopped();
    m_rxEventsEnabled = false;
    try {
        m_port.clearBuffers();
    } catch (const SerialError &error) {
        failAndClose(error);
    }
    sendCommand(text);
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
    const qint64 before = m_bytesReceived;
    const QString line = collectLine(LineAssembler::EndRule::CrOnly, kLineIdleLimitMs);
    tapReceived(before, line);
    return line;
}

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

int Link::expectReply(const QString &text, const QString &expected)
{
    return queryLogged(text) == expected ? 0 : 2;
}
