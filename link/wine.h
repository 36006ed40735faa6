#pragma once

// Whether this Windows program runs under Wine on another system: Wine's serial ports and
// its process end behave unlike Windows' in ways the port and the programs must allow for.
// Always false where the program was not built for Windows.
bool runningUnderWine();

// Under Wine, ends the process at once with CODE, without unloading its libraries; else
// returns. The last call of a program, once its files are closed and its standard streams
// flushed: under Wine, threads of the serial emulation outlive the ports they served, and
// an ordinary exit now and then waits forever while the libraries unload.
void endProcessUnderWine(int code);
