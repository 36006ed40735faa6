#pragma once

#include "link/serial_port.h"

#include <QTimer>
#include <memory>

class SimulatedLine;

// A serial port that opens simulated controllers served inside this process by their name
// (SimulatedLine), and every other name on the system's port it is given. On a simulated
// line the controller runs inside this port's own calls: a wait steps it until its reply is
// due, and no event loop runs in a transaction. Between transactions a timer steps it, so
// that what the line sends by itself reaches the receive event as from a real port.
class SimulatedSerialPort : public SerialPort
{
    Q_OBJECT
public:
    // Takes system, which may be nullptr: then only simulated lines open.
    explicit SimulatedSerialPort(SerialPort *system = nullptr, QObject *parent = nullptr);
    ~SimulatedSerialPort() override;

    // The system's ports; a simulated line is listed by whoever starts it.
    QStringList enumeratePorts() override;
    void setPortName(const QString &name) override;
    QString portName() const override { return m_name; }
    void open(qint32 baudRate) override;
    void close() override;
    bool isOpen() const override;
    void write(const QByteArray &bytes) override;
    qint64 inputCount() override;
    char readByte() override;
    void clearBuffers() override;
    bool waitForInput(int msecs) override;

private:
    enum class Operation { Read, Write, Purge };
    void throwIfGone(Operation operation) const;
    void stepBetweenTransactions();
    void scheduleStep();
    void queueRxChar();
    void deliverRxChar();

    SerialPort *m_system = nullptr;
    std::shared_ptr<SimulatedLine> m_line;
    QString m_name;
    QTimer m_stepTimer;
    bool m_rxQueued = false;
};
