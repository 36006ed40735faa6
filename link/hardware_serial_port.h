#pragma once

#include "link/serial_port.h"

#include <QSerialPort>
#include <future>

// The serial port of the system, over QSerialPort. Also opens pseudo-terminals and
// symlinks to them by path.
class HardwareSerialPort : public SerialPort
{
    Q_OBJECT
public:
    explicit HardwareSerialPort(QObject *parent = nullptr);

    // Starts reading the system's port list on another thread, so that the first
    // enumeratePorts() finds it ready; that call takes the list, later calls read anew.
    void startEnumeration();
    // Later calls of enumeratePorts() return at once: each gives the list last read and
    // starts reading the next on another thread. On by default on Windows, where reading
    // the list takes long enough to stall a window that asks every second.
    void setBackgroundRefresh(bool on) { m_backgroundRefresh = on; }
    QStringList enumeratePorts() override;
    void setPortName(const QString &name) override;
    QString portName() const override { return m_name; }
    void open(qint32 baudRate) override;
    void close() override;
    bool isOpen() const override { return m_serial.isOpen(); }
    void write(const QByteArray &bytes) override;
    qint64 inputCount() override;
    char readByte() override;
    void clearBuffers() override;
    bool waitForInput(int msecs) override;

private:
    enum class Operation { Read, Write, Purge };
    void throwIfFailed(Operation operation);
    void deliverRxChar();

    QSerialPort m_serial;
    std::future<QStringList> m_firstEnumeration;
    std::future<QStringList> m_nextEnumeration;
    QStringList m_lastPorts;
    bool m_listed = false;
#ifdef Q_OS_WIN
    bool m_backgroundRefresh = true;
#else
    bool m_backgroundRefresh = false;
#endif
    QString m_name;
    bool m_rxQueued = false;
};
