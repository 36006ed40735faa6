/*
 * Answers written command lines from a script, either straight into the input or, with virtual
 * time, as bytes that arrive by the port's own clock. Writing schedules the bytes, and counting or
 * waiting for input takes in those that are due. Only waiting moves the clock.
 */
#include "tests/support/scripted_port.h"

#include "link/serial_error.h"

#include <QThread>

#include <algorithm>

void ScriptedPort::open(qint32 rate)
{
    if (!openError.isEmpty())
        throw SerialError(openError);
    baudRate = rate;
    m_open = true;
    ++opens;
}

void ScriptedPort::write(const QByteArray &bytes)
{
    for (const char byte : bytes) {
        // A command may come in several writes; its start is held until the CR.
        if (byte != '\r') {
            m_partial.append(byte);
            continue;
        }
        written.append(m_partial);
        m_partial.clear();
        if (replies.isEmpty())
            continue;
        const QByteArray reply = replies.takeFirst();
        if (!virtualTime || (replyDelayMs <= 0 && replyByteGapMs <= 0)) {
            input.append(reply);
            continue;
        }
        // A reply queues behind the one before it, as on a real line.
        qint64 at = std::max(m_clockMs + replyDelayMs, m_lastReplyByteMs + replyByteGapMs);
        // With the clock at 100, a delay of 20, a gap of 5 and the last byte due at 130, the reply
        // starts at 135, not 120.
        for (const char b : reply) {
            schedule(at, b);
            m_lastReplyByteMs = at;
            at += replyByteGapMs;
        }
        deliverDue();
    }
}

void ScriptedPort::schedule(qint64 atMs, char byte)
{
    // Kept in time order, so that the earliest is always first.
    qsizetype i = m_onTheWay.size();
    // Stopping at an equal time keeps bytes of the same moment in the order they were scheduled.
    while (i > 0 && m_onTheWay.at(i - 1).atMs > atMs)
        --i;
    m_onTheWay.insert(i, {atMs, byte});
}

void ScriptedPort::arriveAt(qint64 atMs, const QByteArray &bytes)
{
    for (const char b : bytes)
        schedule(atMs, b);
    deliverDue();
}

void ScriptedPort::deliverDue()
{
    while (!m_onTheWay.isEmpty() && m_onTheWay.first().atMs <= m_clockMs)
        input.append(m_onTheWay.takeFirst().byte);
}

qint64 ScriptedPort::inputCount()
{
    if (!readError.isEmpty())
        throw SerialError(readError);
    deliverDue();
    return input.size();
}

char ScriptedPort::readByte()
{
    // Needs input to be non-empty.
    const char byte = input.at(0);
    input.remove(0, 1);
    return byte;
}

bool ScriptedPort::waitForInput(int msecs)
{
    deliverDue();
    if (!input.isEmpty())
        return true;
    if (!virtualTime) {
        QThread::msleep(msecs);
        return !input.isEmpty();
    }
    // Time runs on to the next byte on its way, or by the whole wait.
    if (!m_onTheWay.isEmpty() && m_onTheWay.first().atMs <= m_clockMs + msecs)
        m_clockMs = m_onTheWay.first().atMs;
    else
        m_clockMs += msecs;
    // A wait of 50 from 100, with bytes due at 120 and 125, ends at 120 with one byte.
    deliverDue();
    return !input.isEmpty();
}
