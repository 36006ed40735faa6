#pragma once

#include "link/hardware_serial_port.h"
#include "link/progress.h"
#include "link/serial_port.h"

#include <memory>

// The one port a window or a command-line run holds for its whole life, whichever port it
// opens: the name given decides, through makeSerialPort, whether a serial device server's
// port or the system's port opens. The list of ports is always the system's.
class NamedPort : public SerialPort
{
    Q_OBJECT
public:
    explicit NamedPort(QObject *parent = nullptr);
    ~NamedPort() override;

    // Starts reading the system's port list on another thread (HardwareSerialPort).
    void startEnumeration() { m_lister.startEnumeration(); }
    QStringList enumeratePorts() override { return m_lister.enumeratePorts(); }
    // A name of another kind than the port's closes the port and makes one of its kind.
    void setPortName(const QString &name) override;
    QString portName() const override { return m_port->portName(); }
    void open(qint32 baudRate) override { m_port->open(baudRate); }
    bool canSetSpeed() const override { return m_port->canSetSpeed(); }
    bool changesSpeedOpen() const override { return m_port->changesSpeedOpen(); }
    void close() override { m_port->close(); }
    bool isOpen() const override { return m_port->isOpen(); }
    void write(const QByteArray &bytes) override { m_port->write(bytes); }
    qint64 inputCount() override { return m_port->inputCount(); }
    char readByte() override { return m_port->readByte(); }
    void clearBuffers() override { m_port->clearBuffers(); }
    bool waitForInput(int msecs) override { return m_port->waitForInput(msecs); }
    void setStopRequest(StopRequest stop) override;

private:
    void adopt(std::unique_ptr<SerialPort> port);

    HardwareSerialPort m_lister;
    std::unique_ptr<SerialPort> m_port;
    StopRequest m_stop;
};
