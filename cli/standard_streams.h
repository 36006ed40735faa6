#pragma once

// Standard output and error as on Linux, whatever the system: the bytes as written (no
// carriage return added before a line feed), UTF-8. On a Windows console the console shows
// UTF-8 while the run lasts, whatever its code page, and gets its own back at the end.
void prepareStandardStreams();
// Gives the console its code page back; safe to call more than once, and from the stop
// handler's thread just before the process ends.
void restoreConsole();
// Ends the run with CODE once everything it wrote is out: standard output and error
// flushed, the console's code page given back. Returns CODE for main to return, except
// under Wine, where the process ends here (endProcessUnderWine).
int endOfRun(int code);
