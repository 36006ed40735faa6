#pragma once

#include <QStringList>

// The differences between the lines of a backup file and the device's backup, as verify
// shows them: "- LINE" for what the file holds and the device does not, "+ LINE" for what
// the device holds and the file does not. Parameter lines are matched by their head (the
// mnemonic and the channel), the last line of a head counting as a restore would leave
// it; tables are matched by number and compared entry by entry in order (see lineDiff);
// any other line must appear identically on the other side. Differences come in the
// file's order, then what only the device holds in the device's order. Empty when both
// hold the same settings, whatever the order of their lines.
QStringList backupDiff(const QStringList &file, const QStringList &device);
