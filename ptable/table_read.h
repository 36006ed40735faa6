#pragma once

#include "link/progress.h"
#include "ptable/ptable_messages.h"

#include <QStringList>

class Link;

// A listing that has not ended after this many lines never will: no table comes near it.
inline constexpr int kMaxListedLines = 1000;

// How a table read ended.
enum class ReadEnd {
    NoData,       // "No Data!" listed, or "H8001" for the first entry: the table is empty
    EndMarker,    // "The End!" listed, or "H8001" past the last entry
    Bound,        // the 90th entry read entry by entry
    Silence,      // the listing stopped for the idle limit without its end marker
    EmptyReply,   // an entry asked for came back empty
    Rs485Timeout, // an entry asked for came back as "RS485 Timeout"
    NotAPosition, // a line or an entry that is neither a position nor an end marker
    Cut,          // a line or an entry cut off before its line end
    Unending,     // the listing went on for kMaxListedLines lines without its end marker
    Stopped,      // the stop request ended the read between two lines or entries
};

// Whether the read ended where the table or the entry bound ends, not cut short.
bool readReachedEnd(ReadEnd end);

// Whether the read failed on what the device sent: a line that is no position, a cut line,
// or a listing without end.
bool readFailed(ReadEnd end);

// Whether a reply to "ptg n k" says that entry k does not exist ("H8001").
bool noEntryReply(const QString &reply);

// Whether the listing of a table goes to the traffic log.
enum class ListingLog { Logged, Unlogged };

struct TableRead {
    // The positions read, in table order.
    QStringList lines;
    ReadEnd end = ReadEnd::Silence;
    // The line or entry that failed the read (NotAPosition, Cut), as it came.
    QString fault;
};

// The listing "ptr n", sent as it is on either way (no bus ID, receive buffer kept), its
// lines taken until an end marker or silence. The first line that is not a position, or
// that was cut off, ends it as a failure, and so does the 1000th line without end marker;
// the stop request is asked before every line. A listing left before its end leaves the
// link to drop its rest before the next command. When logged, the command and every line
// but the silence go to the traffic log. Progress counts the lines, total unknown.
TableRead listTable(Link &link, int n, ListingLog log = ListingLog::Logged,
                    const ProgressReport &progress = {}, const StopRequest &stop = {});

// "ptg n k" for k = 1, 2, ... with the bus ID, up to the 90th entry; an entry that is not
// a position, or was cut off, ends the read as a failure; the stop request is asked before
// every entry. The transactions log themselves.
TableRead readTableEntries(Link &link, int n, const ProgressReport &progress = {},
                           const StopRequest &stop = {});

// Why a failed read failed, in English, for a command-line message: what names the table
// ("table 2", "ptr 2"), the port where it was read. Empty unless readFailed(read.end).
QString tableReadFaultText(const TableRead &read, int n, const QString &what, const QString &port);

// What a failed read is about, for the window's box "讀取失敗": in Chinese, then in
// English. Empty unless readFailed(read.end).
QString readFailureDetail(const TableRead &read, int n);

struct TableReadOutcome {
    QStringList lines;
    ReadEnd end = ReadEnd::Silence;
    QString fault;
    PtableMessages messages;

    TableRead read() const { return {lines, end, fault}; }
};

// Reads table n (1 to 4) by the link's way: the listing on RS232, entry by entry on
// RS485. Every ending keeps what was read; silent reads show no box at all, and a stopped
// read none of its own.
TableReadOutcome readTable(Link &link, int n, bool silent, const ProgressReport &progress = {},
                           const StopRequest &stop = {});
