#include "transcript.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

std::string escape(std::string_view s)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (const char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b >= 0x7F || b == '\\') {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

bool Transcript::open(const std::string &path)
{
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

void Transcript::line(const std::string &text)
{
    if (fd_ < 0)
        return;
    std::string line = text;
    line += '\n';
    const char *p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t w = write(fd_, p, left);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        p += w;
        left -= static_cast<std::size_t>(w);
    }
}

void Transcript::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}
