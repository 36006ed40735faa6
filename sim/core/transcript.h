#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace varosim
{

// Transcript form: control characters, DEL, bytes >= 0x80 and the backslash
// itself as \xHH (upper-case hex).
std::string escape(std::string_view s);

// The --transcript file: one line per event, handed to the system at once so that
// nothing is lost when the process ends abruptly.
class Transcript
{
public:
    Transcript() = default;
    Transcript(const Transcript &) = delete;
    Transcript &operator=(const Transcript &) = delete;
    ~Transcript() { close(); }

    // False when the file cannot be opened; openError() then says why.
    bool open(const std::string &path);
    const std::string &openError() const { return openError_; }
    // Does nothing while no file is open.
    void line(const std::string &text);
    void close();

private:
    std::FILE *file_ = nullptr;
    std::string openError_;
};

} // namespace varosim
