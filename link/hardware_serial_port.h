#pragma once

#include "link/serial_port.h"

#include <QSerialPort>

// The serial port of the system, over QSerialPort. Also opens pseudo-terminals and
// symlinks to them by path.
class HardwareSerialPort : public SerialPort
{
    Q_OBJECT
public:
    explicit HardwareSerialPort(QObject *parent = nullptr);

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
    QString m_name;
    bool m_rxQueued = false;
};
