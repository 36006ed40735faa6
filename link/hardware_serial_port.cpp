#include "link/hardware_serial_port.h"

#include "link/open_error_text.h"
#include "link/port_name.h"
#include "link/serial_error.h"
#include "link/wine.h"

#include <QDeadlineTimer>
#include <QSerialPortInfo>
#include <QTimer>
#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <termios.h>
#endif

namespace
{

// The port's native handle: a descriptor on Unix, a HANDLE on Windows.
using PortHandle = decltype(std::declval<QSerialPort &>().handle());

// A line whose other end has gone (a device unplugged, a pseudo-terminal's master closed)
// reports a hang-up or an error on its descriptor. The handle is a descriptor on Unix; on
// Windows the port's errors alone tell.
bool lineHungUp(PortHandle fd)
{
#ifdef Q_OS_UNIX
    pollfd line{fd, 0, 0};
    return fd >= 0 && ::poll(&line, 1, 0) == 1 && (line.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    Q_UNUSED(fd);
    return false;
#endif
}

// Wine's serial ports never report the line event that QSerialPort on Windows starts each
// read on, so bytes that arrive are never read. Windows itself reports it.
bool lineEventsUnreported()
{
    return runningUnderWine();
}

// Takes parity enable and odd parity off the line, where either is set.
void clearParityFlags(PortHandle fd)
{
#ifdef Q_OS_UNIX
    termios settings{};
    if (fd < 0 || ::tcgetattr(fd, &settings) != 0 || (settings.c_cflag & (PARENB | PARODD)) == 0)
        return;
    settings.c_cflag &= ~tcflag_t(PARENB | PARODD);
    ::tcsetattr(fd, TCSANOW, &settings);
#else
    Q_UNUSED(fd);
#endif
}

QStringList systemPorts()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        // Each item is the name that gets opened, as the user knows it: COM3 on Windows
        // (whose system location is "\\.\COM3"), the device path elsewhere.
        names.append(thisSystemNaming() == PortNaming::Windows ? info.portName()
                                                               : info.systemLocation());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool lineFailure(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
}

} // namespace

HardwareSerialPort::HardwareSerialPort(QObject *parent) : SerialPort(parent)
{
    // readyRead also fires inside blocking waits; the receive event is handed to the
    // event loop so that it never runs in the middle of a transaction.
    const auto queueRxChar = [this] {
        if (m_rxQueued)
            return;
        m_rxQueued = true;
        QMetaObject::invokeMethod(this, &HardwareSerialPort::deliverRxChar, Qt::QueuedConnection);
    };
    connect(&m_serial, &QSerialPort::readyRead, this, queueRxChar);
    // A line that fails while no transaction runs is reported through the receive event as
    // well, so that its handler meets the failure and the window learns of it at once.
    connect(&m_serial, &QSerialPort::errorOccurred, this,
            [queueRxChar](QSerialPort::SerialPortError error) {
                if (lineFailure(error))
                    queueRxChar();
            });
}

void HardwareSerialPort::deliverRxChar()
{
    m_rxQueued = false;
    if (!m_serial.isOpen())
        return;
    const qint64 count = m_serial.bytesAvailable();
    if (count > 0 || lineFailure(m_serial.error()))
        emit rxChar(count);
}

void HardwareSerialPort::startEnumeration()
{
    if (!m_firstEnumeration.valid())
        m_firstEnumeration = std::async(std::launch::async, systemPorts);
}

QStringList HardwareSerialPort::enumeratePorts()
{
    if (m_firstEnumeration.valid()) {
        m_lastPorts = m_firstEnumeration.get();
        m_listed = true;
    } else if (!m_backgroundRefresh || !m_listed) {
        m_lastPorts = systemPorts();
        m_listed = true;
    } else if (m_nextEnumeration.valid() &&
               m_nextEnumeration.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        m_lastPorts = m_nextEnumeration.get();
    }
    // The next list is read meanwhile, and taken by a later call once it is there.
    if (m_backgroundRefresh && !m_nextEnumeration.valid())
        m_nextEnumeration = std::async(std::launch::async, systemPorts);
    return m_lastPorts;
}

void HardwareSerialPort::setPortName(const QString &name)
{
    m_name = name;
}

void HardwareSerialPort::open(qint32 baudRate)
{
    if (m_serial.isOpen())
        m_serial.close();
    // The line is opened without parity, cleared of any parity flag a previous client left,
    // and given odd parity once open. A pseudo-terminal keeps the odd-parity flag but drops
    // parity enable, and refuses a call that asks for parity and changes nothing else: a
    // client that was killed, and so never restored the line, leaves exactly that state, in
    // which asking for odd parity straight away fails for every later client.
    m_serial.setPortName(openablePortName(m_name));
    m_serial.setBaudRate(baudRate);
    m_serial.setDataBits(QSerialPort::Data8);
    m_serial.setParity(QSerialPort::NoParity);
    m_serial.setStopBits(QSerialPort::OneStop);
    m_serial.setFlowControl(QSerialPort::NoFlowControl);
    const bool opened = m_serial.open(QIODevice::ReadWrite);
    if (opened)
        clearParityFlags(m_serial.handle());
    if (opened && !m_serial.setParity(QSerialPort::OddParity)) {
        const QString text = QStringLiteral("Cannot open serial port %1: odd parity cannot be "
                                            "set: %2.")
                                 .arg(m_name, m_serial.errorString());
        m_serial.close();
        m_serial.clearError();
        throw SerialError(QStringLiteral(u"無法開啟序列埠 %1：無法設定奇同位。").arg(m_name), text);
    }
    if (!opened) {
        // QSerialPort reports a port that another program holds as a permission error too.
        const QString name = m_name.isEmpty() ? QStringLiteral("(none)") : m_name;
        const bool permission = m_serial.error() == QSerialPort::PermissionError;
        const DeviceFileAccess access = permission ? deviceFileAccess(m_name) : DeviceFileAccess{};
        const QString text = permission ? permissionErrorText(m_name, access)
                                        : QStringLiteral("Cannot open serial port %1: %2.")
                                              .arg(name, m_serial.errorString());
        const QString chinese = permission ? permissionErrorChinese(m_name, access)
                                           : QStringLiteral(u"無法開啟序列埠 %1。").arg(name);
        m_serial.clearError();
        throw SerialError(chinese, text);
    }
    // A line without modem-control lines (a pseudo-terminal) refuses these; there they
    // are inactive anyway.
    m_serial.setDataTerminalReady(false);
    m_serial.setRequestToSend(false);
    m_serial.clearError();
}

void HardwareSerialPort::close()
{
    m_serial.close();
    m_serial.clearError();
}

void HardwareSerialPort::throwIfFailed(Operation operation)
{
    // Asked for every byte read: clearing an error that is not there would translate its
    // text and signal it each time.
    const QSerialPort::SerialPortError code = m_serial.error();
    if (code == QSerialPort::NoError)
        return;
    if (code == QSerialPort::TimeoutError) {
        m_serial.clearError();
        return;
    }
    const QString what = operation == Operation::Write  ? QStringLiteral("write")
                         : operation == Operation::Read ? QStringLiteral("read")
                                                        : QStringLiteral("purge");
    const QString chineseWhat = operation == Operation::Write  ? QStringLiteral(u"寫入")
                                : operation == Operation::Read ? QStringLiteral(u"讀取")
                                                               : QStringLiteral(u"清除緩衝區");
    // The error text of a failed read is often that of a later call on the dead line, so
    // the line itself is asked whether it is still there.
    const bool gone = code == QSerialPort::ResourceError ||
                      ((code == QSerialPort::ReadError || code == QSerialPort::WriteError) &&
                       lineHungUp(m_serial.handle()));
    const QString text = gone ? lineGoneText(m_name, what)
                              : QStringLiteral("Serial port %1: %2 failed: %3.")
                                    .arg(m_name, what, m_serial.errorString());
    const QString chinese = gone ? lineGoneChinese(m_name, chineseWhat)
                                 : QStringLiteral(u"序列埠 %1：%2失敗。").arg(m_name, chineseWhat);
    m_serial.clearError();
    throw SerialError(chinese, text);
}

void HardwareSerialPort::write(const QByteArray &bytes)
{
    if (m_serial.write(bytes) != bytes.size())
        throwIfFailed(Operation::Write);
    while (m_serial.bytesToWrite() > 0) {
        if (!m_serial.waitForBytesWritten(1000)) {
            throwIfFailed(Operation::Write);
            throw SerialError(QStringLiteral(u"序列埠 %1：寫入逾時。").arg(m_name),
                              QStringLiteral("Serial port %1: write timed out.").arg(m_name));
        }
    }
    throwIfFailed(Operation::Write);
}

qint64 HardwareSerialPort::inputCount()
{
    throwIfFailed(Operation::Read);
    return m_serial.bytesAvailable();
}

char HardwareSerialPort::readByte()
{
    char byte = 0;
    if (!m_serial.getChar(&byte))
        throwIfFailed(Operation::Read);
    return byte;
}

void HardwareSerialPort::clearBuffers()
{
    m_serial.clear(QSerialPort::AllDirections);
    throwIfFailed(Operation::Purge);
}

bool HardwareSerialPort::waitForInput(int msecs)
{
    if (m_serial.bytesAvailable() > 0)
        return true;
    if (lineEventsUnreported()) {
        // A read from the empty buffer makes QSerialPort start a read of the line itself;
        // the wait goes in short steps, each after such a start.
        constexpr qint64 kStepMs = 5;
        const QDeadlineTimer deadline(msecs);
        do {
            char none = 0;
            m_serial.read(&none, 1);
            const qint64 left = deadline.isForever() ? kStepMs : deadline.remainingTime();
            m_serial.waitForReadyRead(int(std::min(left, kStepMs)));
            throwIfFailed(Operation::Read);
            if (m_serial.bytesAvailable() > 0)
                return true;
        } while (!deadline.hasExpired());
        return false;
    }
    m_serial.waitForReadyRead(msecs);
    throwIfFailed(Operation::Read);
    return m_serial.bytesAvailable() > 0;
}
