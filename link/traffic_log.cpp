/*
 * Keeps the traffic as lines with their times and turns them into log-file text. Lines and times
 * are two lists grown and emptied together, so one index serves both, and the file functions
 * depend on that. Whether the last line was begun by typing is kept across calls, so that typed
 * characters extend it until a line end, a logged line or a clear.
 */
#include "link/traffic_log.h"

void TrafficLog::append(const QString &text)
{
    m_lines.append(text);
    m_times.append(m_clock());
}

void TrafficLog::logLine(const QString &text)
{
    // Tested before the add, so the log can reach 1001 lines before it is emptied.
    if (m_lines.size() > kMaxLines)
        clear();
    append(text);
    m_openTypedLine = false;
    emit lineAppended(text);
}

void TrafficLog::typeText(const QString &text)
{
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // A line end with no open line adds an empty one; otherwise it just closes the open
            // line. "ab\rc" gives "ab" and "c".
            if (!m_openTypedLine)
                append(QString());
            m_openTypedLine = false;
            continue;
        }
        if (!m_openTypedLine) {
            append(QString());
            m_openTypedLine = true;
        }
        m_lines.last().append(ch);
    }
    emit textTyped(text);
}

void TrafficLog::clear()
{
    m_lines.clear();
    m_times.clear();
    m_openTypedLine = false;
    emit cleared();
}

namespace
{

QString escapedControls(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        // ESC becomes "\x1B"; letters beyond ASCII pass as they are, unlike in escapedText, since
        // the file is UTF-8.
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == u'\\')
            safe += QStringLiteral("\\x") +
                    QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            safe += ch;
    }
    return safe;
}

} // namespace

QString trafficLogFileLine(const QDateTime &time, const QString &line, const QString &port)
{
    const QDateTime shown = time.timeSpec() == Qt::UTC ? time.toLocalTime() : time;
    const QString stamp = shown.toString(QStringLiteral("HH:mm:ss.zzz"));
    QString text = stamp + QStringLiteral("  ");
    if (!port.isEmpty())
        text += escapedControls(port) + QStringLiteral("  ");
    return text + escapedControls(line);
}

QByteArray trafficLogFileBytes(const TrafficLog &log)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < log.lines().size(); ++i)
        bytes += trafficLogFileLine(log.times().at(i), log.lines().at(i)).toUtf8() + '\n';
    return bytes;
}

QString trafficLogHeadLine(const QString &program, const QDateTime &start, const QStringList &ports)
{
    // The offset is always written out, +00:00 included, so that every head reads alike.
    const int offset = start.offsetFromUtc();
    // The sign is written apart: an offset of -12600 seconds gives 210 minutes, so "-03:30".
    const int minutes = qAbs(offset) / 60;
    const QString time = start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                         (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
                         QStringLiteral("%1:%2")
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    QStringList words{QStringLiteral("#"), program, time};
    for (const QString &port : ports)
        words.append(escapedControls(port));
    return words.join(QLatin1Char(' '));
}
