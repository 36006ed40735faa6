#pragma once

#include "link/progress.h"
#include "ptable/ptable_messages.h"

#include <QStringList>

class Link;

// How a table read ended.
enum class ReadEnd {
    NoData,       // "No Data!" listed, or "H8001" for the first entry: the table is empty
    EndMarker,    // "The End!" listed, or "H8001" past the last entry
    Bound,        // the 90th entry read entry by entry
    Silence,      // the listing stopped for the idle limit without its end marker
    EmptyReply,   // an entry asked for came back empty
    Rs485Timeout, // an entry asked for came back as "RS485 Timeout"
};

// Whether the read ended where the table or the entry bound ends, not cut short.
bool readReachedEnd(ReadEnd end);

// Whether a reply to "ptg n k" says that entry k does not exist ("H8001").
bool noEntryReply(const QString &reply);

// Whether the listing of a table goes to the traffic log.
enum class ListingLog { Logged, Unlogged };

struct TableRead {
    QStringList lines;
    ReadEnd end = ReadEnd::Silence;
};

// The listing "ptr n", sent as it is on either way (no bus ID, receive buffer kept), its
// lines taken until an end marker or silence; when logged, the command and every line
// but the silence go to the traffic log. Progress counts the lines, total unknown.
TableRead listTable(Link &link, int n, ListingLog log = ListingLog::Logged,
                    const ProgressReport &progress = {});

// "ptg n k" for k = 1, 2, ... with the bus ID, up to the 90th entry; the transactions
// log themselves.
TableRead readTableEntries(Link &link, int n, const ProgressReport &progress = {});

struct TableReadOutcome {
    QStringList lines;
    ReadEnd end = ReadEnd::Silence;
    PtableMessages messages;
};

// Reads table n (1 to 4) by the link's way: the listing on RS232, entry by entry on
// RS485. Every ending keeps what was read; silent reads show no box at all.
TableReadOutcome readTable(Link &link, int n, bool silent, const ProgressReport &progress = {});
