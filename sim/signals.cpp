/*
 * Turns SIGTERM, SIGINT and SIGHUP into bytes on a pipe whose read end a poll loop can watch
 * beside its other descriptors; SIGPIPE is ignored.
 */
#include "signals.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace varosim
{

namespace
{

volatile sig_atomic_t g_signalFd = -1;

void onSignal(int sig)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    const auto b = static_cast<unsigned char>(sig);
    if (g_signalFd >= 0) {
        [[maybe_unused]] const ssize_t r = write(g_signalFd, &b, 1);
    }
    errno = saved;
}

} // namespace

int installSignalPipe()
{
    int fds[2] = {-1, -1};
    // Non-blocking, so that a full pipe cannot hang the handler.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "varo-sim: pipe: %s\n", std::strerror(errno));
        return -1;
    }
    g_signalFd = fds[1];
    struct sigaction sa {
    };
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
    return fds[0];
}

} // namespace varosim
