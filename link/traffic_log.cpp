#include "link/traffic_log.h"

void TrafficLog::logLine(const QString &text)
{
    if (m_lines.size() > kMaxLines)
        clear();
    m_lines.append(text);
    m_openTypedLine = false;
    emit lineAppended(text);
}

void TrafficLog::typeText(const QString &text)
{
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (!m_openTypedLine)
                m_lines.append(QString());
            m_openTypedLine = false;
            continue;
        }
        if (!m_openTypedLine) {
            m_lines.append(QString());
            m_openTypedLine = true;
        }
        m_lines.last().append(ch);
    }
    emit textTyped(text);
}

void TrafficLog::clear()
{
    m_lines.clear();
    m_openTypedLine = false;
    emit cleared();
}
