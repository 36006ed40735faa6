#pragma once

#include <QString>
#include <optional>

// The page-trigger table commands of output n = 1 to 4, built here and nowhere else.

// Whether a position text can go out as the value of a command: it may hold no carriage
// return, line feed or NUL, which would end or garble the line, and no character the
// line cannot carry (beyond Latin-1).
bool sendablePosition(const QString &position);

QString clearCommand(int n);
// "ptw n p" with the position unchanged; nothing when the position is not sendable.
std::optional<QString> writeCommand(int n, const QString &position);
QString listCommand(int n);
QString entryCommand(int n, int k);
QString reloadCommand(int n);
QString ptModeCommand(int mode);
