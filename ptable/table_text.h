#pragma once

#include <QString>
#include <QStringList>

// At most this many positions are written to a table, and read from it entry by entry.
inline constexpr int kMaxTablePositions = 90;

// The positions of a table text: its lines, split at CR LF, CR or LF. A last line that
// is empty (a text ending in a line break, or an empty text) is not a position.
QStringList tableLines(const QString &text);

// The editor text that shows the lines, one per line.
QString tableText(const QStringList &lines);
