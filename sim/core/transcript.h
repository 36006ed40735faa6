#pragma once

#include <string>
#include <string_view>

// Transcript form: control characters, DEL, bytes >= 0x80 and the backslash
// itself as \xHH (upper-case hex).
std::string escape(std::string_view s);

// The --transcript file: one line per event, written at once with write(2)
// so that nothing is lost when the process ends abruptly.
class Transcript
{
public:
    // False with errno set when the file cannot be opened.
    bool open(const std::string &path);
    // Does nothing while no file is open.
    void line(const std::string &text);
    void close();

private:
    int fd_ = -1;
};
