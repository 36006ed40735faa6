#pragma once

#include <QString>
#include <QStringList>
#include <array>

// What the main window remembers between handlers. The bus ID and whether receive events
// may consume bytes live in Link, next to the transactions that use them.
struct WindowState {
    // 0..9, or -1 when the identification text was not recognised.
    int profileIndex = 0;
    bool debugPageVisible = false;
    // 0 idle; 2..7 a self-test sequence running.
    int testState = 0;
    // Divider of the 10 ms timer, counts 1..5.
    int timerTick = 0;
    bool pollPosition = false;

    QString typedLine;
    QString rxLine;
    QString idLabelPrefix;

    QStringList restoreLines;
    QStringList backupLines;
    std::array<QStringList, 4> pageTables;
    QStringList failedCommands;

    // While set, a change of the PT mode selector switches the groups but sends nothing.
    bool ptmUpdating = false;
    // While set, table reads show no boxes and table writes no completion box.
    bool silentTableTransfer = false;
    // While set, a table read leaves the table page's editor as it is: the synchronisation's
    // reads, after which the selection of PT1 shows its table.
    bool tableReadLeavesEditor = false;
    // Set while a long action (synchronisation, backup, restore, table transfer) runs. The
    // progress display lets events through between the action's steps, so the position
    // poll and the self-test step of the periodic timer and the single pulse's timer skip
    // their turns then, and the receive event leaves the bytes to the action.
    bool longActionRunning = false;

    // A virtual line-trigger train of the second variant is being sent; one flag for the
    // whole program.
    bool trainRunning = false;
};
