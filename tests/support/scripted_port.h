#pragma once

#include "link/serial_port.h"

#include <QList>

// An in-memory port for unit tests: every command line written (ending in CR) is
// recorded and answered with the next scripted reply, byte for byte.
class ScriptedPort : public SerialPort
{
    Q_OBJECT
public:
    using SerialPort::SerialPort;

    QStringList ports;
    // Replies handed out in order, one per command line written; an empty entry is silence.
    QList<QByteArray> replies;
    // Every command line written, without its CR.
    QList<QByteArray> written;
    // Bytes pending as if they had been received.
    QByteArray input;
    // The baud rate of the last open, 0 when never opened.
    qint32 baudRate = 0;
    // Makes open fail with this text when not empty.
    QString openError;
    int opens = 0;
    // Makes every read-side operation fail with this text when not empty, as a port
    // whose device was pulled out does.
    QString readError;
    // When set, a wait that finds no input moves the port's own clock on by the whole wait
    // instead of sleeping: a link given clockMs as its clock then meets silence at once.
    bool virtualTime = false;
    qint64 clockMs() const { return m_clockMs; }

    QStringList enumeratePorts() override { return ports; }
    void setPortName(const QString &name) override { m_name = name; }
    QString portName() const override { return m_name; }
    void open(qint32 rate) override;
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void write(const QByteArray &bytes) override;
    qint64 inputCount() override;
    char readByte() override;
    void clearBuffers() override { input.clear(); }
    bool waitForInput(int msecs) override;

private:
    QString m_name;
    bool m_open = false;
    QByteArray m_partial;
    qint64 m_clockMs = 0;
};
