#pragma once

#include <string>

#include "core/controller.h"
#include "core/options.h"
#include "pty.h"

namespace varosim
{

// varo-sim's front: the simulated controller served on a pseudo-terminal, with control
// lines on standard input, until a signal or "quit".
class PtySimulator
{
public:
    explicit PtySimulator(Options o);

    // The process exit code.
    int run();

private:
    [[noreturn]] void vanish();
    void loop();
    void onMasterReadable();
    void onStdinReadable();

    Options opt_;
    Pty pty_;
    Controller controller_;
    int signalFd_ = -1;
    bool watchStdin_ = true;
    std::string stdinBuf_;
};

} // namespace varosim
