#pragma once

#include "link/progress.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

// The operations the utility needs of a serial port. Every failing operation throws
// SerialError. Line settings are always 8 data bits, odd parity, 1 stop bit, no flow
// control, DTR and RTS inactive; only the baud rate varies.
class SerialPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialPort() override = default;

    // Names of the serial ports present, sorted in text order.
    virtual QStringList enumeratePorts() = 0;

    virtual void setPortName(const QString &name) = 0;
    virtual QString portName() const = 0;

    // Opens the named port at the given baud rate with the fixed line settings.
    virtual void open(qint32 baudRate) = 0;
    // False for a port whose line speed is set elsewhere (a raw TCP server's own settings):
    // there open takes any baud rate and the line runs at its own.
    virtual bool canSetSpeed() const { return true; }
    // Whether open on the open port sets the new speed on the line it holds (a server's
    // connection, kept), so that a speed change needs no close first.
    virtual bool changesSpeedOpen() const { return false; }
    // Asked while an open waits for something outside (a host lookup, a server's answer);
    // true ends the open with LinkStopped and the port closed. Ports that never wait on
    // such things ignore it.
    virtual void setStopRequest(StopRequest) {}
    virtual void close() = 0;
    // True exactly while the port is open; read from the port every time.
    virtual bool isOpen() const = 0;

    // Writes all bytes, in order, before returning.
    virtual void write(const QByteArray &bytes) = 0;
    // Number of received bytes waiting to be read.
    virtual qint64 inputCount() = 0;
    // Takes one pending byte; only called when inputCount() > 0.
    virtual char readByte() = 0;
    // Discards all pending received and unsent bytes.
    virtual void clearBuffers() = 0;
    // Blocks until at least one byte is pending or msecs have passed, without running
    // the event loop. Returns whether a byte is pending.
    virtual bool waitForInput(int msecs) = 0;

signals:
    // Delivered through the event loop, never inside a blocking wait, and only while
    // bytes are pending at the moment of delivery, or once the line has failed, in which
    // case the next read-side operation raises the failure.
    void rxChar(qint64 count);
};
