#pragma once

#include "params/conversion_error.h"
#include "ptable/ptable_messages.h"

#include <QStringList>
#include <optional>

// A count above this is refused: a table takes 90 positions, and the editor must not be
// asked to hold more lines than memory allows.
inline constexpr int kMaxGeneratedPositions = 100000;

struct GenerateOutcome {
    // Whether the editor is replaced by the lines (emptied when there are none).
    bool replaceEditor = false;
    QStringList lines;
    PtableMessages messages;
    // A field that is not an integer, to be shown as the standard conversion error.
    std::optional<ConversionError> conversionError;
};

// The interval generator: count positions from start, interval apart, from the texts of
// the three fields. A zero interval or count is refused with its message and a field
// that is not an integer with the conversion error, the editor unchanged; a start that is
// not an integer is found only after the editor has been emptied. A run that would leave
// the signed 32-bit range, or a count above kMaxGeneratedPositions, is refused before the
// editor changes. A negative count empties the editor without a message.
GenerateOutcome generateTable(const QString &start, const QString &interval, const QString &count);
