// varo-sim: a simulated VARO controller on a pseudo-terminal.
//
// An independent implementation of the controller's side of the serial
// protocol, for end-to-end tests, the demo and anyone without hardware.  It
// shares no code with the utility on purpose, so that a misreading of the
// protocol is not mirrored on both sides.  Plain C++20 and POSIX; run with
// --help for the command line.

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "core/options.h"
#include "pty_simulator.h"

int main(int argc, char **argv)
{
    // With a standard descriptor closed (CI may run without stdin), the pty or
    // the transcript could get its number; occupy 0..2 first.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int n = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (n >= 0 && n != fd) {
                dup2(n, fd);
                close(n);
            }
        }
    }
    varosim::Options o;
    int code = -1;
    if (!varosim::parseArgs(argc, argv, o, code))
        return code;
    varosim::PtySimulator sim(std::move(o));
    return sim.run();
}
