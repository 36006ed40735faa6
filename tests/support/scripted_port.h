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
    // With virtual time, a reply's first byte arrives this long after its command is
    // written, and the others this far apart, as from a controller that answers slowly.
    // Bytes still on their way are not discarded by clearBuffers. 0 and 0: at once.
    int replyDelayMs = 0;
    int replyByteGapMs = 0;
    // With virtual time: the bytes arrive together when the port's clock reaches atMs.
    void arriveAt(qint64 atMs, const QByteArray &bytes);
    // Reply bytes not yet arrived.
    qsizetype bytesOnTheWay() const { return m_onTheWay.size(); }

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
    void schedule(qint64 atMs, char byte);
    // Moves the bytes whose time has come into the input.
    void deliverDue();

    struct Arrival {
        qint64 atMs;
        char byte;
    };
    QList<Arrival> m_onTheWay;
    qint64 m_lastReplyByteMs = -1;
    QString m_name;
    bool m_open = false;
    QByteArray m_partial;
    qint64 m_clockMs = 0;
};
