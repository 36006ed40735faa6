#include "tests/support/scripted_port.h"

#include "link/serial_error.h"

#include <QThread>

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
        if (byte != '\r') {
            m_partial.append(byte);
            continue;
        }
        written.append(m_partial);
        m_partial.clear();
        if (!replies.isEmpty())
            input.append(replies.takeFirst());
    }
}

qint64 ScriptedPort::inputCount()
{
    if (!readError.isEmpty())
        throw SerialError(readError);
    return input.size();
}

char ScriptedPort::readByte()
{
    const char byte = input.at(0);
    input.remove(0, 1);
    return byte;
}

bool ScriptedPort::waitForInput(int msecs)
{
    if (input.isEmpty() && virtualTime)
        m_clockMs += msecs;
    else if (input.isEmpty())
        QThread::msleep(msecs);
    return !input.isEmpty();
}
