/*
 * Connects the controller to a pseudo-terminal, standard input and a signal pipe, all served by
 * one ppoll() loop. Client bytes go from the master to receive(), input lines go to control(), and
 * each full pass ends in step(), which lets the controller do what is due. The controller reaches
 * back through three callbacks, for the line settings, for writing and for vanishing. run() prints
 * the slave path only when the pty, the link and the signal handlers are in place.
 */
#include "pty_simulator.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <poll.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "signals.h"

namespace varosim
{

// opt_ keeps its own copy for run(), since the original is moved into the controller. pty_ is
// declared before controller_, so it exists before the callbacks that use it.
PtySimulator::PtySimulator(Options o)
    : opt_(o),
      controller_(std::move(o),
                  {[this](long &baud, bool &parodd) { return pty_.settings(baud, parodd); },
                   [this](const char *bytes, std::size_t count, std::string &error) -> long {
                       for (;;) {
                           // The master is non-blocking: a full pty gives 0, meaning nothing was
                           // taken, and the loop polls for POLLOUT while the controller wants to
                           // write. Only a real error gives -1 with its text.
                           const ssize_t w = write(pty_.master(), bytes, count);
                           if (w >= 0)
                               return static_cast<long>(w);
                           if (errno == EINTR)
                               continue;
                           if (errno == EAGAIN)
                               return 0;
                           error = std::string("on the pty master: ") + std::strerror(errno);
                           return -1;
                       }
                   },
                   [this] { vanish(); }})
{
}

// Runs inside a controller callback and never returns to it. _exit() runs no destructors, so the
// link is removed and the controller finished by hand first.
void PtySimulator::vanish()
{
    pty_.close();
    controller_.finish();
    _exit(0);
}

// The settings are read for every chunk, so the controller sees the line as the client
// left it when the bytes arrived.
void PtySimulator::onMasterReadable()
{
    char buf[4096];
    const ssize_t n = read(pty_.master(), buf, sizeof buf);
    if (n <= 0) {
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // Not expected while we hold the slave open; avoid spinning.
            controller_.note(std::string("# read error on the pty master: ") +
                             std::strerror(errno));
            usleep(10000);
        }
        return;
    }
    controller_.receive(buf, static_cast<std::size_t>(n));
}

void PtySimulator::onStdinReadable()
{
    char buf[1024];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        // End of input (or /dev/null, or no stdin at all): stop reading, keep running.
        watchStdin_ = false;
        // A last line without a newline still counts as a control line.
        if (!stdinBuf_.empty())
            controller_.control(stdinBuf_);
        stdinBuf_.clear();
        return;
    }
    stdinBuf_.append(buf, static_cast<std::size_t>(n));
    std::size_t p = 0;
    // A read can end in mid-line: "fault sil" stays in the buffer until "ence" and a newline
    // complete it. One read can also bring several lines.
    while ((p = stdinBuf_.find('\n')) != std::string::npos) {
        const std::string line = stdinBuf_.substr(0, p);
        stdinBuf_.erase(0, p + 1);
        controller_.control(line);
        if (controller_.quitRequested())
            return;
    }
}

void PtySimulator::loop()
{
    while (!controller_.quitRequested()) {
        pollfd fds[3];
        nfds_t nfds = 0;
        // The master is always entry 0 and the signal pipe entry 1; standard input comes last
        // because it may be left out.
        fds[nfds++] = {pty_.master(),
                       static_cast<short>(POLLIN | (controller_.wantsWrite() ? POLLOUT : 0)), 0};
        fds[nfds++] = {signalFd_, POLLIN, 0};
        // Remembers whether entry 2 was filled for this poll, as only then may its revents be read
        // below.
        const bool watchStdin = watchStdin_;
        if (watchStdin)
            fds[nfds++] = {STDIN_FILENO, POLLIN, 0};
        // Microseconds are split for ppoll(): 1500000 becomes 1 s and 500000000 ns. A negative
        // value leaves tsp null, which waits without limit.
        const int tus = controller_.timeoutUs();
        timespec ts{};
        timespec *tsp = nullptr;
        if (tus >= 0) {
            ts.tv_sec = tus / 1000000;
            ts.tv_nsec = static_cast<long>(tus % 1000000) * 1000;
            tsp = &ts;
        }
        const int rc = ppoll(fds, nfds, tsp, nullptr);
        if (rc < 0) {
            // The handler has written its byte to the pipe by now, so the next poll finds it
            // there.
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "varo-sim: poll: %s\n", std::strerror(errno));
            break;
        }
        // Looked at first, so a signal ends the loop before more input is handled.
        if (fds[1].revents & POLLIN) {
            unsigned char sig = 0;
            if (read(signalFd_, &sig, 1) == 1)
                controller_.note("# signal " + std::to_string(sig) + ": exiting");
            break;
        }
        if (fds[0].revents & POLLIN)
            onMasterReadable();
        else if (fds[0].revents & (POLLHUP | POLLERR))
            usleep(10000); // cannot happen while our slave descriptor is open
        if (watchStdin && (fds[2].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
            // The descriptor is not open; polled again, it would return at once every time and the
            // loop would spin.
            if (fds[2].revents & POLLNVAL)
                watchStdin_ = false;
            else
                onStdinReadable();
        }
        controller_.step();
    }
}

int PtySimulator::run()
{
    std::string error;
    int code = 0;
    if (!controller_.start(error, code)) {
        std::fprintf(stderr, "varo-sim: %s\n", error.c_str());
        return code;
    }
#ifdef __linux__
    // Sleeps end within a microsecond of their deadline instead of the default 50, so that
    // a paced line keeps its time byte by byte.
    if (opt_.paced)
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif

    // close() copes with a half-finished set-up: it skips descriptors still at -1 and a link that
    // was not made.
    if (!pty_.open() || !pty_.makeLink(opt_.link)) {
        pty_.close();
        return 1;
    }
    // Installed before the path is printed, because whoever reads the path may send a signal right
    // away.
    signalFd_ = installSignalPipe();
    if (signalFd_ < 0) {
        pty_.close();
        return 1;
    }

    controller_.startUpNote(pty_.slavePath() +
                            (opt_.link.empty() ? "" : " (link " + opt_.link + ")"));
    std::printf("%s\n", pty_.slavePath().c_str());
    // On a pipe stdout is fully buffered, and a parent waiting for the path would not see it
    // without the flush.
    std::fflush(stdout);

    loop();

    pty_.close();
    controller_.finish();
    return 0;
}

} // namespace varosim
