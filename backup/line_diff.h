#pragma once

#include <QStringList>

// The differences between two lists of lines in the order of a shortest edit script:
// "- LINE" for a line of `from` that `to` does not hold, "+ LINE" for a line of `to`
// that `from` does not hold. Within each run of changes the removals come first, as a
// unified diff shows a changed line. Empty when the lists are equal.
QStringList lineDiff(const QStringList &from, const QStringList &to);
