#pragma once

#include <functional>

// How far a long device procedure has got: done of total steps, total 0 while it is not
// known. Called between transactions or between the lines of a listing, never while a
// reply is being read, so that the window may repaint there.
using ProgressReport = std::function<void(int done, int total)>;

inline void reportProgress(const ProgressReport &report, int done, int total)
{
    if (report)
        report(done, total);
}

// Asked by a long device procedure at each point where it may stop without leaving the
// device half-changed; true stops it there. Never asked in the middle of a table write.
using StopRequest = std::function<bool()>;

inline bool stopAsked(const StopRequest &stop)
{
    return stop && stop();
}
