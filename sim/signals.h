#pragma once

namespace varosim
{

// SIGTERM, SIGINT and SIGHUP write their number into a pipe, so that the main
// loop sees them in poll(); SIGPIPE is ignored.  Returns the pipe's read end,
// or -1 after reporting the error on stderr.
int installSignalPipe();

} // namespace varosim
