/*
 * Converts between a table's text and its list of lines, and finds the first line that is not an
 * integer, the check that table writing relies on.
 */
#include "ptable/table_text.h"

#include "link/command_line.h"
#include "params/value_kind.h"

QStringList tableLines(const QString &text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch != u'\r' && ch != u'\n') {
            line.append(ch);
            continue;
        }
        // CR LF is one break: without the skip, "1\r\n2" would give 1, an empty line and 2. A
        // blank line in the middle is kept, so line numbers still match the text.
        if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        lines.append(line);
        line.clear();
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QString tableText(const QStringList &lines)
{
    return lines.join(u'\n');
}

bool isPosition(QStringView text)
{
    return isIntegerText(text);
}

QString BadPosition::detail() const
{
    const QString shown = QLatin1Char('\'') + escapedText(text) + QLatin1Char('\'');
    if (line <= 0)
        return QStringLiteral(u"%1 不是位置 (position refused: %1 is not a position)").arg(shown);
    return QStringLiteral(
               u"第 %1 行不是位置：%2 (table write refused: line %1 is not a position: %2)")
        .arg(QString::number(line), shown);
}

std::optional<BadPosition> firstBadPosition(const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!isPosition(lines.at(i)))
            return BadPosition{int(i) + 1, lines.at(i)};
    }
    return std::nullopt;
}
