#pragma once

#include "diagnostics/forcing.h"

#include <QStringView>
#include <span>

// The groups of forced-output rows: the first variant's engineering group, the Debug
// page's IO test and the second variant's engineering group.
enum class RowGroup { Engineering, DebugIo, SecondEngineering };

// One row of three radio buttons (Normal, ON, OFF) and the command each selection sends.
struct ForcedRow {
    RowGroup group;
    // The output of an engineering row; for a Debug page row the kind is io and n its number.
    Output output;
    DebugIo io;
    int n;
    QStringView normal;
    QStringView on;
    QStringView off;
    // The row's Pulse button; empty on the Debug page.
    QStringView pulseButton;

    QStringView radio(ForcedState state) const;
    QString command(ForcedState state) const;
};

// Every row: the engineering group PT1 to PT4 then LT1 to LT4, the Debug page's LED1,
// LED2, Dout EN 1 and Dout EN 2, and the second variant's group PT1 to PT4 then LT1 to LT4.
std::span<const ForcedRow> forcedRows();

// The rows of one group in their order.
std::span<const ForcedRow> forcedRows(RowGroup group);

// The engineering row of an output in the variant's group.
const ForcedRow &engineeringRow(Variant variant, Output output);

// The row of a radio button and the state it selects; null for another name.
const ForcedRow *rowOfRadio(QStringView name, ForcedState &state);

// The row of a Pulse button; null for another name.
const ForcedRow *rowOfPulseButton(QStringView name);
