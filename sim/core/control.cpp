#include "control.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include <unistd.h>

#include "text.h"

StdinControl::StdinControl(Faults &faults, Transcript &transcript,
                           std::function<void()> faultsCleared)
    : faults_(faults), transcript_(transcript), faultsCleared_(std::move(faultsCleared))
{
}

void StdinControl::command(const std::string &raw)
{
    std::string line = trimRight(raw);
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos)
        return;
    line = line.substr(first);
    if (line == "quit" || line == "exit") {
        transcript_.line("# quit requested on stdin");
        quit_ = true;
        return;
    }
    if (line.rfind("fault ", 0) == 0) {
        const std::string setting = line.substr(line.find_first_not_of(' ', 6));
        if (setting == "clear") {
            faults_ = Faults{};
            faultsCleared_();
            transcript_.line("# faults cleared");
            return;
        }
        std::string err;
        if (parseFault(setting, faults_, err))
            transcript_.line("# fault " + setting + " set");
        else {
            transcript_.line("# stdin: " + err);
            std::fprintf(stderr, "varo-sim: %s\n", err.c_str());
        }
        return;
    }
    transcript_.line("# stdin: unknown command '" + escape(line) + "'");
    std::fprintf(stderr, "varo-sim: unknown stdin command '%s' (fault FAULT, fault clear, quit)\n",
                 line.c_str());
}

void StdinControl::onReadable()
{
    char buf[1024];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        // End of input (or /dev/null, or no stdin at all): stop reading, keep running.
        open_ = false;
        if (!buf_.empty())
            command(buf_);
        buf_.clear();
        return;
    }
    buf_.append(buf, static_cast<std::size_t>(n));
    std::size_t p = 0;
    while ((p = buf_.find('\n')) != std::string::npos) {
        const std::string line = buf_.substr(0, p);
        buf_.erase(0, p + 1);
        command(line);
        if (quit_)
            return;
    }
}
