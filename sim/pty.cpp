#include "pty.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace varosim
{

namespace
{

long baudOfFlag(speed_t s)
{
    switch (s) {
    case B0:
        return 0;
    case B300:
        return 300;
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
    default:
        return -1;
    }
}

} // namespace

bool Pty::open()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        std::fprintf(stderr, "varo-sim: cannot create a pseudo-terminal: %s\n",
                     std::strerror(errno));
        return false;
    }
    const char *name = ptsname(master_);
    if (!name) {
        std::fprintf(stderr, "varo-sim: ptsname: %s\n", std::strerror(errno));
        return false;
    }
    slavePath_ = name;
    // Our own slave descriptor keeps the pty alive while clients come and go:
    // the master then never sees a hang-up.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        std::fprintf(stderr, "varo-sim: cannot open %s: %s\n", name, std::strerror(errno));
        return false;
    }
    // Initial line settings: raw, 9600 baud, 8N1, so a client must choose the
    // speed and odd parity itself.  They deliberately differ from what a
    // client sets: Debian's and Fedora's glibc make tcsetattr() fail with
    // EINVAL on a pty when a call requests PARENB (which the pty driver
    // clears) and changes nothing else, so a pty already at PARODD would make
    // a client's single "set everything" call fail.
    termios t{};
    if (tcgetattr(slave_, &t) == 0) {
        cfmakeraw(&t);
        const tcflag_t cflagOff = CSIZE | CSTOPB | CRTSCTS | PARENB | PARODD;
        const tcflag_t iflagOff = IXON | IXOFF | IXANY;
        t.c_cflag &= ~cflagOff;
        t.c_cflag |= CS8 | CREAD | CLOCAL;
        t.c_iflag &= ~iflagOff;
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        cfsetispeed(&t, B9600);
        cfsetospeed(&t, B9600);
        tcsetattr(slave_, TCSANOW, &t);
    }
    const int fl = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, fl | O_NONBLOCK);
    return true;
}

bool Pty::makeLink(const std::string &path)
{
    if (path.empty())
        return true;
    struct stat st {
    };
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "varo-sim: %s exists and is not a symbolic link\n", path.c_str());
            return false;
        }
        unlink(path.c_str());
    }
    if (symlink(slavePath_.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "varo-sim: cannot create link %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    link_ = path;
    return true;
}

void Pty::close()
{
    if (!link_.empty()) {
        // Another instance may have replaced the link meanwhile; leave that one.
        char buf[PATH_MAX];
        const ssize_t n = readlink(link_.c_str(), buf, sizeof buf - 1);
        if (n > 0 && std::string(buf, static_cast<std::size_t>(n)) == slavePath_)
            unlink(link_.c_str());
        link_.clear();
    }
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
}

bool Pty::settings(long &baud, bool &parodd) const
{
    termios t{};
    if (tcgetattr(slave_, &t) != 0)
        return false;
    baud = baudOfFlag(cfgetospeed(&t));
    parodd = (t.c_cflag & PARODD) != 0;
    return true;
}

} // namespace varosim
