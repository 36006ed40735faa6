#pragma once

#include "diagnostics/forcing.h"

#include <QString>
#include <span>

// The groups of forced-output rows: the first variant's engineering group, the Debug
// page's IO test and the second variant's engineering group.
enum class RowGroup { Engineering, DebugIo, SecondEngineering };

// One forced-output row: three choices (Normal, ON, OFF) and the command each sends.
struct ForcedRow {
    RowGroup group;
    // The output of an engineering row; for a Debug page row the kind is io and n its number.
    Output output;
    DebugIo io;
    int n;

    QString command(ForcedState state) const;
    // Whether the row has a Pulse: the engineering rows do, the Debug page's do not.
    bool pulses() const { return group != RowGroup::DebugIo; }
};

// Every row: the engineering group PT1 to PT4 then LT1 to LT4, the Debug page's LED1,
// LED2, Dout EN 1 and Dout EN 2, and the second variant's group PT1 to PT4 then LT1 to LT4.
std::span<const ForcedRow> forcedRows();

// The rows of one group in their order.
std::span<const ForcedRow> forcedRows(RowGroup group);

// The engineering row of an output in the variant's group.
const ForcedRow &engineeringRow(Variant variant, Output output);

// The row's place in forcedRows().
int forcedRowIndex(const ForcedRow &row);
