/*
 * Sends one command at a time over a raw serial descriptor and waits for its reply in a blocking
 * poll and read loop. The constructor sets up the line, transact cuts the incoming bytes into
 * lines at each carriage return, and roundTrip times a whole transact call, flush included.
 */
#include "bench/support/bare_client.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

qint64 nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

BareClient::BareClient(const QString &path)
{
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    termios tio{};
    tcgetattr(m_fd, &tio);
    cfmakeraw(&tio);
    // Parity has to come after cfmakeraw, which clears PARENB.
    tio.c_cflag |= PARENB | PARODD | CLOCAL | CREAD;
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    tcsetattr(m_fd, TCSANOW, &tio);
}

BareClient::~BareClient()
{
    ::close(m_fd);
}

QByteArray BareClient::transact(const QByteArray &command, int idleMs)
{
    const bool listing = command.startsWith("ptr ");
    // Drops bytes left from an earlier exchange, such as a late reply, which would otherwise be
    // read as this one's.
    tcflush(m_fd, TCIOFLUSH);
    const QByteArray line = command + '\r';
    if (::write(m_fd, line.constData(), size_t(line.size())) != line.size())
        return {};
    QByteArray current;
    char buffer[4096];
    for (;;) {
        pollfd pfd{m_fd, POLLIN, 0};
        // The wait starts anew for each read, so idleMs bounds the gap between bytes, not the
        // whole reply; on a timeout the unfinished line is returned.
        if (::poll(&pfd, 1, idleMs) <= 0)
            return current;
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            return current;
        for (ssize_t i = 0; i < n; ++i) {
            // Line feeds are skipped, so one trailing a carriage return does not begin the next
            // line.
            if (buffer[i] == '\n')
                continue;
            if (buffer[i] != '\r') {
                current.append(buffer[i]);
                continue;
            }
            if (!listing || current.startsWith("The End!") || current.startsWith("No Data!"))
                return current;
            current.clear();
        }
    }
}

qint64 BareClient::roundTrip(const QByteArray &command, int idleMs)
{
    const qint64 start = nowNs();
    transact(command, idleMs);
    return nowNs() - start;
}
