/*
 * Serves the serial port interface from either a simulated line or the system port, with m_line
 * deciding: while it is set, calls go to the line, otherwise to m_system if there is one. Calls
 * that read or wait step the controller themselves, and the single-shot timer steps it in between.
 * Both ways report waiting bytes through one queued rxChar. Once the line has gone, reads, writes
 * and purges throw, and rxChar(0) prompts the client to find that out.
 */
#include "sim/port/simulated_serial_port.h"

#include "link/open_error_text.h"
#include "link/serial_error.h"
#include "sim/port/simulated_line.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <chrono>
#include <thread>

namespace
{

// A port that closes leaves the line as QSerialPort leaves a pseudo-terminal: at the
// settings it had before, 9600 baud without parity, at which the controller takes nothing.
constexpr long kClosedBaud = 9600;

} // namespace

SimulatedSerialPort::SimulatedSerialPort(SerialPort *system, QObject *parent)
    : SerialPort(parent), m_system(system)
{
    // Parenting hands over ownership, and the system port's receive event is passed on as this
    // port's own.
    if (m_system) {
        m_system->setParent(this);
        connect(m_system, &SerialPort::rxChar, this, &SerialPort::rxChar);
    }
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_stepTimer, &QTimer::timeout, this, &SimulatedSerialPort::stepBetweenTransactions);
}

SimulatedSerialPort::~SimulatedSerialPort()
{
    // The line may outlive this port, and its listener captures this, so it must be removed here.
    close();
}

QStringList SimulatedSerialPort::enumeratePorts()
{
    return m_system ? m_system->enumeratePorts() : QStringList{};
}

void SimulatedSerialPort::setPortName(const QString &name)
{
    m_name = name;
}

void SimulatedSerialPort::open(qint32 baudRate)
{
    // Whatever was open is let go first, so a failed open leaves the port closed.
    close();
    // Simulated names are looked up first and so win over a system port of the same name.
    std::shared_ptr<SimulatedLine> line = SimulatedLine::find(m_name);
    if (!line) {
        if (!m_system)
            throw SerialError(QStringLiteral(u"無法開啟序列埠 %1。").arg(m_name),
                              QStringLiteral("Cannot open serial port %1: there is no such "
                                             "simulated controller.")
                                  .arg(m_name));
        m_system->setPortName(m_name);
        m_system->open(baudRate);
        return;
    }
    if (line->gone())
        throw SerialError(QStringLiteral(u"無法開啟序列埠 %1。").arg(m_name),
                          QStringLiteral("Cannot open serial port %1: the simulated controller "
                                         "has ended.")
                              .arg(m_name));
    if (!line->claim(this)) {
        DeviceFileAccess held;
        held.userReadWrite = true;
        throw SerialError(permissionErrorChinese(m_name, held), permissionErrorText(m_name, held));
    }
    // Every port of the utility opens at 8 data bits, odd parity, one stop bit.
    line->setSettings(baudRate, true);
    // A control line can change when the controller is next due, so the timer is set anew; a line
    // that has gone has nothing due and is reported instead.
    line->setListener(this, [this] {
        if (m_line && m_line->gone())
            queueRxChar();
        else
            scheduleStep();
    });
    m_line = std::move(line);
    scheduleStep();
}

void SimulatedSerialPort::close()
{
    m_stepTimer.stop();
    if (m_line) {
        // The settings go back while this port still holds the line, so they cannot overwrite
        // those of a next holder. Dropping the pointer comes last, as it may destroy the line.
        m_line->removeListener(this);
        m_line->setSettings(kClosedBaud, false);
        m_line->release(this);
        m_line.reset();
    }
    if (m_system && m_system->isOpen())
        m_system->close();
}

bool SimulatedSerialPort::isOpen() const
{
    return m_line != nullptr || (m_system && m_system->isOpen());
}

void SimulatedSerialPort::throwIfGone(Operation operation) const
{
    if (!m_line)
        throw SerialError(QStringLiteral(u"序列埠 %1 未開啟。").arg(m_name),
                          QStringLiteral("Serial port %1 is not open.").arg(m_name));
    if (!m_line->gone())
        return;
    const QString what = operation == Operation::Write  ? QStringLiteral("write")
                         : operation == Operation::Read ? QStringLiteral("read")
                                                        : QStringLiteral("purge");
    const QString chineseWhat = operation == Operation::Write  ? QStringLiteral(u"寫入")
                                : operation == Operation::Read ? QStringLiteral(u"讀取")
                                                               : QStringLiteral(u"清除緩衝區");
    throw SerialError(lineGoneChinese(m_name, chineseWhat), lineGoneText(m_name, what));
}

void SimulatedSerialPort::write(const QByteArray &bytes)
{
    if (!m_line) {
        if (m_system)
            m_system->write(bytes);
        return;
    }
    throwIfGone(Operation::Write);
    m_line->write(bytes);
    // The line has stepped during the write, so a reply may be waiting already; anything due later
    // is left to the timer.
    if (m_line->pending() > 0)
        queueRxChar();
    scheduleStep();
}

qint64 SimulatedSerialPort::inputCount()
{
    if (!m_line)
        return m_system ? m_system->inputCount() : 0;
    throwIfGone(Operation::Read);
    // Steps rather than just counts, so a client that polls this without an event loop still gets
    // its reply.
    return m_line->step();
}

char SimulatedSerialPort::readByte()
{
    if (!m_line)
        return m_system ? m_system->readByte() : '\0';
    throwIfGone(Operation::Read);
    const QByteArray byte = m_line->take(1);
    // An empty buffer reads as '\0', the same as a received zero byte; inputCount() tells them
    // apart.
    return byte.isEmpty() ? '\0' : byte.at(0);
}

void SimulatedSerialPort::clearBuffers()
{
    if (!m_line) {
        if (m_system)
            m_system->clearBuffers();
        return;
    }
    throwIfGone(Operation::Purge);
    // Brings in what is due by now, so that it is purged too; bytes due later still arrive.
    m_line->step();
    m_line->clearReceived();
}

bool SimulatedSerialPort::waitForInput(int msecs)
{
    if (!m_line)
        return m_system && m_system->waitForInput(msecs);
    // QDeadlineTimer takes a negative time as forever, so it is raised to 0, which still steps the
    // line once.
    const QDeadlineTimer deadline(std::max(0, msecs), Qt::PreciseTimer);
    for (;;) {
        // Checked each round, because the controller can go during a step.
        throwIfGone(Operation::Read);
        if (m_line->step() > 0)
            return true;
        const qint64 leftUs = deadline.remainingTimeNSecs() / 1000;
        if (leftUs <= 0)
            return false;
        // The controller's next deadline, or the end of the wait: a sleep, never a spin.
        const int dueUs = m_line->dueInUs();
        // With 20000 us left and the controller due in 1500, it sleeps 1500; with nothing due (-1)
        // it sleeps the full 20000. The floor of 1 below covers a controller due at once.
        const qint64 sleepUs = dueUs < 0 ? leftUs : std::min<qint64>(leftUs, dueUs);
        std::this_thread::sleep_for(std::chrono::microseconds(std::max<qint64>(sleepUs, 1)));
    }
}

void SimulatedSerialPort::stepBetweenTransactions()
{
    if (!m_line)
        return;
    if (m_line->gone() || m_line->step() > 0)
        queueRxChar();
    scheduleStep();
}

void SimulatedSerialPort::scheduleStep()
{
    if (!m_line || m_line->gone()) {
        m_stepTimer.stop();
        return;
    }
    const int dueUs = m_line->dueInUs();
    if (dueUs < 0) {
        m_stepTimer.stop();
        return;
    }
    // Rounded up to whole milliseconds: 1000 us gives 1, 1001 gives 2. Rounding down would fire
    // the timer before the controller is due; 0 fires on the next pass of the event loop.
    m_stepTimer.start((dueUs + 999) / 1000);
}

void SimulatedSerialPort::queueRxChar()
{
    // Handed to the event loop, so that the receive event never runs inside a transaction.
    if (m_rxQueued)
        return;
    // One pending event stands for all bytes that arrive before it is delivered.
    m_rxQueued = true;
    QMetaObject::invokeMethod(this, &SimulatedSerialPort::deliverRxChar, Qt::QueuedConnection);
}

void SimulatedSerialPort::deliverRxChar()
{
    // Cleared before the signal, so that bytes arriving while the client handles it can queue
    // another.
    m_rxQueued = false;
    if (!m_line)
        return;
    if (m_line->gone()) {
        emit rxChar(0);
        return;
    }
    // Counted anew, as a transaction may have taken the bytes since the event was queued; then
    // nothing is emitted.
    const qint64 count = m_line->step();
    if (count > 0)
        emit rxChar(count);
}
