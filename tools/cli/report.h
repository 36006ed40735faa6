#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One row of the production report: what one unit's run ended with.
struct ReportRow {
    QDateTime ended;
    QString port;
    // Empty on RS232.
    QString busId;
    QString identification;
    // Empty when the unit was not identified.
    QString profile;
    QString command;
    // ok, failed, no-device or interrupted.
    QString result;
    QStringList detail;
};

// The columns of the report, in their order.
QStringList reportHeader();

// One CSV record as RFC 4180 has it: a field holding a comma, a double quote or a line end
// is quoted, its quotes doubled, and the record ends with CR LF. The text is UTF-8.
QByteArray csvRecord(const QStringList &fields);

// The fields of a row: the time in ISO 8601 with its offset from UTC, the detail joined by
// "; ", and every control character written as \xHH, so that the file cannot drive a
// terminal it is shown on.
QStringList reportFields(const ReportRow &row);

// The check before anything is sent: whether rows can be appended to the report at path,
// found by doing all but writing a row: the lock file is made, the file opened and a new
// report's header written. Empty, or why not, naming the file. A device or a FIFO is
// opened here for the whole run and gets the run's header.
QString reportProblem(const QString &path);

// Appends the rows to the report at path, the header first when the file is new or
// empty. Other runs may share a regular file: each call holds the lock file path +
// ".lock" while it writes, and writes its rows whole or not at all. Empty, or why not,
// naming the file.
QString appendReport(const QString &path, const QList<ReportRow> &rows);

// A row that could not be written, for standard error: its fields as the report has them.
QString unwrittenRowText(const ReportRow &row);
