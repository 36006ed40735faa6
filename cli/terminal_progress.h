#pragma once

#include "link/progress.h"

#include <QString>

// A one-line progress indicator on standard error, rewritten in place, shown only when
// standard error is a terminal; the line is cleared when the indicator goes.
class TerminalProgress
{
public:
    explicit TerminalProgress(const QString &action);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress &) = delete;
    TerminalProgress &operator=(const TerminalProgress &) = delete;

    ProgressReport report();
    // Blanks the line, so that what is printed next starts at the left.
    void clear();
    // Shows the text as the progress line, where standard error is a terminal.
    void showText(const QString &text);

    // "ACTION DONE/TOTAL", or "ACTION DONE" while the total is not known.
    static QString line(const QString &action, int done, int total);

private:
    void show(int done, int total);

    QString m_action;
    bool m_terminal;
    QString m_shown;
    qsizetype m_width = 0;
};
