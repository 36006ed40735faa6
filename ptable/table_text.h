#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// At most this many positions are written to a table, and read from it entry by entry.
inline constexpr int kMaxTablePositions = 90;

// The positions of a table text: its lines, split at CR LF, CR or LF. A last line that
// is empty (a text ending in a line break, or an empty text) is not a position.
QStringList tableLines(const QString &text);

// The editor text that shows the lines, one per line.
QString tableText(const QStringList &lines);

// Whether a text is a table position: one integer, as an integer row's value is
// (isIntegerText).
bool isPosition(QStringView text);

// The first line of the lines that is not a position, counted from 1.
struct BadPosition {
    int line = 0;
    QString text;

    // Which line is refused and why, in Chinese and then in English, for a table write
    // or, with line 0, for a single position.
    QString detail() const;
};
std::optional<BadPosition> firstBadPosition(const QStringList &lines);
