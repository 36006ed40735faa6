#include "transcript.h"

#include <cerrno>
#include <cstring>

#include "files.h"

namespace varosim
{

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
    close();
#ifdef _WIN32
    file_ = openFile(path, "wb");
#else
    // Not inherited by the programs a test starts.
    file_ = openFile(path, "wbe");
#endif
    if (!file_) {
        openError_ = std::strerror(errno);
        return false;
    }
    // Unbuffered: each line goes to the file in one write, so that a reader never sees
    // half of one.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

void Transcript::line(const std::string &text)
{
    if (!file_)
        return;
    std::string line = text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
}

void Transcript::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

} // namespace varosim
