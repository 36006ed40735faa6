/*
 * Keeps one line on standard error up to date: the callback from report and direct callers both
 * end in showText, which overwrites the line in place, while m_shown and m_width remember what has
 * to be covered or blanked later.
 */
#include "cli/terminal_progress.h"

#include "cli/cli_session.h"
#include "cli/unit_scope.h"

#include <algorithm>
#include <unistd.h>

TerminalProgress::TerminalProgress(const QString &action)
    : m_action(action), m_terminal(::isatty(STDERR_FILENO) == 1 && !outputKept())
{
}

TerminalProgress::~TerminalProgress()
{
    clear();
}

void TerminalProgress::clear()
{
    if (m_width > 0)
        err() << '\r' << QString(m_width, QLatin1Char(' ')) << '\r' << Qt::flush;
    m_width = 0;
    m_shown.clear();
}

QString TerminalProgress::line(const QString &action, int done, int total)
{
    QString text = action + QLatin1Char(' ') + QString::number(done);
    if (total > 0)
        text += QLatin1Char('/') + QString::number(total);
    return text;
}

ProgressReport TerminalProgress::report()
{
    if (!m_terminal)
        return {};
    // The callback holds a pointer to this object, so it must not be called once the indicator is
    // gone.
    return [this](int done, int total) { show(done, total); };
}

void TerminalProgress::show(int done, int total)
{
    showText(line(m_action, done, total));
}

void TerminalProgress::showText(const QString &text)
{
    if (!m_terminal || text == m_shown)
        return;
    // Blanks cover what is left of a longer earlier line.
    const qsizetype cover = std::max<qsizetype>(0, m_width - text.size());
    err() << '\r' << text << QString(cover, QLatin1Char(' ')) << Qt::flush;
    m_shown = text;
    // The widest text counts: after 12 characters, a text of 9 gets 3 blanks, and clear still
    // blanks 12.
    m_width = std::max(m_width, text.size());
}
