#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A picture of a trigger table: its positions as ticks along a vertical axis scaled to their
// range. The window paints it, varo-cli writes it as SVG; both read this one model.
struct TablePictureTick {
    // The table line the position stands on, counted from 1.
    int line = 0;
    qint64 value = 0;
    // Where the tick sits on the axis: 0 at the lowest position, 1 at the highest; 0.5 for
    // a table whose positions are all alike.
    double at = 0.0;
    // Lower than the position before it: the table is not in ascending order there.
    bool outOfOrder = false;
    // The same as an earlier position.
    bool repeated = false;

    bool marked() const { return outOfOrder || repeated; }
};

struct TablePicture {
    std::vector<TablePictureTick> ticks;
    // The labels at the axis's ends: the lowest and the highest position, empty without any.
    QString lowLabel;
    QString highLabel;
    // Lines that are not positions (by the rule table write holds them to), counted apart.
    int notPositions = 0;

    int markedTicks() const;
};

// The picture of a table's lines, as the editor or the controller holds them.
TablePicture tablePicture(const QStringList &lines);

// The picture as a standalone SVG document of the given size in pixels: the axis, a tick
// per position (marked ones in red), the labels at the ends and, in red below the axis,
// the count of lines that are not positions. The caption names the table.
QString tablePictureSvg(const TablePicture &picture, const QString &caption, int width = 160,
                        int height = 320);
