/*
 * Handles the simulator's stdin lines: quit or exit raises a flag, fault lines change the shared
 * Faults, blank lines are ignored, and anything else is reported to the transcript and stderr.
 */
#include "control.h"

#include <cstdio>
#include <utility>

#include "text.h"

namespace varosim
{

ControlLines::ControlLines(Faults &faults, Transcript &transcript,
                           std::function<void()> faultsCleared)
    : faults_(faults), transcript_(transcript), faultsCleared_(std::move(faultsCleared))
{
}

void ControlLines::command(const std::string &raw)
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
        // Relies on trimRight having removed trailing blanks, so that something follows the word;
        // a bare "fault" fails the test above and is reported as unknown.
        const std::string setting = line.substr(line.find_first_not_of(' ', 6));
        if (setting == "clear") {
            // Assigned in place, so every holder of a reference to these faults sees the reset,
            // and done before the callback, which thereby finds the defaults already in force.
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

} // namespace varosim
