#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Nanoseconds on the monotonic clock.
qint64 nowNs();

// The simplest client that works, for the benchmarks to hold the utility's link against:
// the raw odd-parity line at 115200 baud, write, poll(), read to the reply's end.
class BareClient
{
public:
    explicit BareClient(const QString &path);
    ~BareClient();
    BareClient(const BareClient &) = delete;
    BareClient &operator=(const BareClient &) = delete;

    // Writes the command and reads to the end of its reply: its first line, or for a table
    // listing ("ptr ...") the line with its end marker; gives up after idleMs without a
    // byte. Returns the last line read.
    QByteArray transact(const QByteArray &command, int idleMs);
    // Nanoseconds from the write to the end of the reply, as transact reads it.
    qint64 roundTrip(const QByteArray &command, int idleMs);

private:
    int m_fd = -1;
};
