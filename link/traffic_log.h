#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

// The serial traffic as text lines; the window's log pane only shows this model.
class TrafficLog : public QObject
{
    Q_OBJECT
public:
    // A log holding more than this many lines is emptied before the next line is added.
    static constexpr int kMaxLines = 1000;

    using QObject::QObject;

    // The time each line is stamped with: the system clock in UTC unless a test gives
    // another.
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The time on that clock now, for lines kept beside the log (the --log file).
    QDateTime now() const { return m_clock(); }

    // Appends one line; a log of more than kMaxLines lines is emptied first.
    void logLine(const QString &text);
    // Characters typed into the pane count as lines too: the pane reports them here.
    void typeText(const QString &text);
    void clear();

    const QStringList &lines() const { return m_lines; }
    // When each line was added (a typed line: when its first character came), one per line.
    const QList<QDateTime> &times() const { return m_times; }
    int lineCount() const { return m_lines.size(); }

signals:
    void lineAppended(const QString &text);
    void textTyped(const QString &text);
    void cleared();

private:
    void append(const QString &text);

    QStringList m_lines;
    QList<QDateTime> m_times;
    bool m_openTypedLine = false;
    // In UTC: a local time costs a time-zone lookup, more than all else a transaction does.
    Clock m_clock = [] { return QDateTime::currentDateTimeUtc(); };
};

// One line of a saved or appended log: "HH:MM:SS.mmm  LINE", or "HH:MM:SS.mmm  PORT  LINE"
// when the port is given; a time in UTC is written as local time, any other as it stands. Control
// characters and backslashes are written as \xHH, so that a reply cannot reach the terminal that
// shows the file, nor add a line to it.
QString trafficLogFileLine(const QDateTime &time, const QString &line, const QString &port = {});

// The log's lines as a file: UTF-8, one trafficLogFileLine each, every line ended by LF.
QByteArray trafficLogFileBytes(const TrafficLog &log);

// The head of a run's part of a log file: "# PROGRAM VERSION 2026-12-15T10:00:00+08:00 PORT...".
QString trafficLogHeadLine(const QString &program, const QDateTime &start,
                           const QStringList &ports);
