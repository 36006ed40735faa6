#pragma once

#include "i18n/language.h"

#include <QString>

struct AppContext;
class QDateTime;

// The traffic log pane's context menu (copy, save, clear) and the log file that
// `--log FILE` keeps: the traffic appended as it happens, after a head line for the run.
class TrafficLogController
{
public:
    explicit TrafficLogController(AppContext &context);

    // Names the menu's entries in the window's language; run before the menu shows.
    void nameLogMenu();
    // The selected lines, or all of them when nothing is selected, to the clipboard.
    void copyLog();
    // Asks for a file and writes the pane's lines there with their times.
    void saveLog();
    void clearLog();

    // Starts appending the traffic to path: a head line naming the program, start and
    // port, then every line on the wire as it comes, also of the transactions the pane
    // leaves out. A file that cannot be opened or written is told once in the status bar
    // and the window goes on without it.
    void startLogFile(const QString &path, const QDateTime &start, const QString &port);

private:
    void appendToFile(const QString &line);
    void giveUpLogFile(const QString &chinese, const QString &english);
    void showNote(const QString &text);

    AppContext &m_ctx;
    QString m_logPath;
    bool m_logFileOpen = false;
};

// The menu entries' captions: copy, save, clear.
QString logMenuCaption(Language language, int entry);
