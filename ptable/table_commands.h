#pragma once

#include <QString>

// The page-trigger table commands of output n = 1 to 4.

QString clearCommand(int n);
// "ptw n p" with the position as it stands; a position holding a character a command may
// not carry raises CommandRefused.
QString writeCommand(int n, const QString &position);
QString listCommand(int n);
QString entryCommand(int n, int k);
QString reloadCommand(int n);
QString ptModeCommand(int mode);
