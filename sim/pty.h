#pragma once

#include <string>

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

    // Whether the client's settings on the slave are speed index speed with
    // PARODD; baud and parodd receive what is set (baud -1: unknown).
    bool settingsMatch(int speed, long &baud, bool &parodd) const;

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::string link_;
};
