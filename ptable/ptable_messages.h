#pragma once

#include <QList>
#include <QString>

// The boxes the page-trigger table operations ask the window to show. Their texts are
// Chinese in both window languages.
enum class PtableMessage {
    IntervalZero,
    CountZero,
    PositionOutOfRange,
    UnsendablePosition,
    TooManyPositions,
    SetFailed,
    SetComplete,
    NoData,
    ReadComplete,
    NothingRead,
    Rs485Timeout,
    SingleNoData,
    NotSinglePosition,
};

struct PtableMessageText {
    QString text;
    QString caption;
    // An error icon; the other boxes have none.
    bool error;
};

PtableMessageText ptableMessageText(PtableMessage message);

// The boxes an operation asks for, in the order they are shown; empty when it shows none.
using PtableMessages = QList<PtableMessage>;
