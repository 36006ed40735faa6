#pragma once

#include <string>

namespace varosim
{

// The pseudo-terminal the client talks to, and the optional --link symlink to
// its slave.  Set-up errors are reported on stderr.
class Pty
{
public:
    bool open();
    // Places a symlink path -> slave (an empty path: none).
    bool makeLink(const std::string &path);
    // Removes the link while it still points to our slave; closes the pty.
    void close();

    int master() const { return master_; }
    const std::string &slavePath() const { return slavePath_; }

    // The client's settings on the slave: baud (-1: a speed without a number here) and
    // PARODD; false when they cannot be read.
    bool settings(long &baud, bool &parodd) const;

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::string link_;
};

} // namespace varosim
