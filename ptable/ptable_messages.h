#pragma once

#include <QList>
#include <QString>

// The boxes the page-trigger table operations ask the window to show. Their texts are
// Chinese in both window languages.
enum class PtableMessage {
    IntervalZero,
    CountZero,
    PositionOutOfRange,
    CountOutOfRange,
    NotAPosition,
    TooManyPositions,
    SetFailed,
    SetComplete,
    NoData,
    ReadComplete,
    NothingRead,
    Rs485Timeout,
    SingleNoData,
    NotSinglePosition,
    ReadFailed,
};

struct PtableMessageText {
    QString text;
    QString caption;
    // An error icon; the other boxes have none.
    bool error;
};

// One box an operation asks for: its message and, where the message needs it, what it is
// about (which line was refused and why), shown after the message.
struct PtableNote {
    PtableNote(PtableMessage kind, const QString &about = {}) : message(kind), detail(about) {}
    PtableMessage message;
    QString detail;

    friend bool operator==(const PtableNote &, const PtableNote &) = default;
};

PtableMessageText ptableMessageText(const PtableNote &note);

// The boxes an operation asks for, in the order they are shown; empty when it shows none.
using PtableMessages = QList<PtableNote>;
