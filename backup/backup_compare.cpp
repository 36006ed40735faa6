#include "backup/backup_compare.h"

#include "backup/line_diff.h"
#include "params/catalogue.h"
#include "params/row_commands.h"
#include "ptable/table_commands.h"

#include <QHash>
#include <array>
#include <optional>

namespace
{

constexpr int kTables = 4;

enum class Kind { Parameter, TableStart, TableEntry, Unknown };

// What a backup line is, and what it is matched by on the other side: the head of a
// parameter line, the start line "ptc N" for the lines of table N, an unknown line itself.
// The three never coincide: a head ends with its blank, and neither a head nor "ptc N"
// is an unknown line.
struct LineKind {
    Kind kind = Kind::Unknown;
    QString key;
};

// The settable rows of each mnemonic in the catalogue's order, gathered once: every line
// of both backups is looked up.
const QHash<QString, QList<const ParamRow *>> &settableRows()
{
    static const QHash<QString, QList<const ParamRow *>> rows = [] {
        QHash<QString, QList<const ParamRow *>> byMnemonic;
        for (const ParamRow &row : catalogue()) {
            if (row.settable())
                byMnemonic[row.mnemonic].append(&row);
        }
        return byMnemonic;
    }();
    return rows;
}

// The set command head (mnemonic, channel if any, blank) the line begins with, when the
// line is a parameter line.
std::optional<QString> parameterHead(const QString &line)
{
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return std::nullopt;
    const auto rows = settableRows().find(line.left(blank));
    if (rows == settableRows().end())
        return std::nullopt;
    // Whether the mnemonic's first row has a channel tells whether the mnemonic takes one.
    int channel = -1;
    if (rows->first()->hasChannel()) {
        bool ok = false;
        channel = line.section(QLatin1Char(' '), 1, 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    for (const ParamRow *row : *rows) {
        if (row->channel != channel)
            continue;
        // Also refuses a channel written otherwise than the device writes it ("01", "+1")
        // and a channel without the blank that ends the head.
        const QString head = setCommandHead(*row);
        if (!line.startsWith(head))
            return std::nullopt;
        return head;
    }
    return std::nullopt;
}

// "ptw N ", the write command up to its position.
QString tableEntryHead(int n)
{
    return writeCommand(n, QString());
}

// The start line and the entry head of each table, built once: every line is matched
// against all of them.
struct TableHeads {
    std::array<QString, kTables> start;
    std::array<QString, kTables> entry;
};

const TableHeads &tableHeads()
{
    static const TableHeads heads = [] {
        TableHeads built;
        for (int n = 1; n <= kTables; ++n) {
            built.start.at(std::size_t(n - 1)) = clearCommand(n);
            built.entry.at(std::size_t(n - 1)) = tableEntryHead(n);
        }
        return built;
    }();
    return heads;
}

LineKind classify(const QString &line)
{
    const TableHeads &heads = tableHeads();
    for (std::size_t i = 0; i < heads.start.size(); ++i) {
        if (line == heads.start.at(i))
            return {Kind::TableStart, heads.start.at(i)};
        if (line.startsWith(heads.entry.at(i)))
            return {Kind::TableEntry, heads.start.at(i)};
    }
    if (const std::optional<QString> head = parameterHead(line))
        return {Kind::Parameter, *head};
    return {Kind::Unknown, line};
}

QStringList changed(const QString &fileLine, const QString &deviceLine)
{
    if (fileLine == deviceLine)
        return {};
    return {QStringLiteral("- ") + fileLine, QStringLiteral("+ ") + deviceLine};
}

// What a list of backup lines leaves set, as a restore of it would: the last line of each
// head and the entries after each table's last start line. Each head and table counts at
// one line of the list: a head at its last line, a table at its last start line or, with
// none, at its first entry. Every unknown line counts where it stands.
class BackupContent
{
public:
    explicit BackupContent(const QStringList &lines) : m_lines(lines)
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            m_kinds.append(classify(m_lines.at(i)));
            take(i);
        }
    }

    qsizetype size() const { return m_lines.size(); }

    // The differences line i of the file brings against the device, nothing unless it
    // counts.
    QStringList against(qsizetype i, const BackupContent &device) const
    {
        const LineKind &line = m_kinds.at(i);
        if (!counts(i))
            return {};
        if (!device.holds(line.key))
            return marked(i, QStringLiteral("- "));
        switch (line.kind) {
        case Kind::Parameter:
            return changed(m_lines.at(i), device.countingLine(line.key));
        case Kind::TableStart:
        case Kind::TableEntry:
            return lineDiff(m_entries.value(line.key), device.m_entries.value(line.key));
        case Kind::Unknown:
            break;
        }
        return {};
    }

    // Line i of the device marked "+ " (a table with all its entries) when it counts and
    // the file has nothing of its head, table or text.
    QStringList missingFrom(qsizetype i, const BackupContent &file) const
    {
        if (!counts(i) || file.holds(m_kinds.at(i).key))
            return {};
        return marked(i, QStringLiteral("+ "));
    }

private:
    void take(qsizetype i)
    {
        const LineKind &line = m_kinds.at(i);
        switch (line.kind) {
        case Kind::Parameter:
            m_at.insert(line.key, i);
            break;
        case Kind::TableStart:
            // The clear removes whatever entries came before it.
            m_at.insert(line.key, i);
            m_entries.insert(line.key, {});
            break;
        case Kind::TableEntry:
            m_entries[line.key].append(m_lines.at(i));
            if (!m_at.contains(line.key))
                m_at.insert(line.key, i);
            break;
        case Kind::Unknown:
            if (!m_at.contains(line.key))
                m_at.insert(line.key, i);
            break;
        }
    }

    bool holds(const QString &key) const { return m_at.contains(key); }

    bool counts(qsizetype i) const
    {
        const LineKind &line = m_kinds.at(i);
        return line.kind == Kind::Unknown || m_at.value(line.key) == i;
    }

    const QString &countingLine(const QString &key) const { return m_lines.at(m_at.value(key)); }

    // The counting line i with the mark in front; for a table, its start line when it has
    // one, then each of its entries.
    QStringList marked(qsizetype i, const QString &mark) const
    {
        const LineKind &line = m_kinds.at(i);
        if (line.kind != Kind::TableStart && line.kind != Kind::TableEntry)
            return {mark + m_lines.at(i)};
        QStringList shown;
        if (line.kind == Kind::TableStart)
            shown.append(mark + m_lines.at(i));
        for (const QString &entry : m_entries.value(line.key))
            shown.append(mark + entry);
        return shown;
    }

    QStringList m_lines;
    QList<LineKind> m_kinds;
    // The counting line of each head and table, and the first of each unknown line.
    QHash<QString, qsizetype> m_at;
    QHash<QString, QStringList> m_entries;
};

} // namespace

QStringList backupDiff(const QStringList &file, const QStringList &device)
{
    const BackupContent fromFile(file);
    const BackupContent onDevice(device);
    QStringList diff;
    for (qsizetype i = 0; i < fromFile.size(); ++i)
        diff += fromFile.against(i, onDevice);
    for (qsizetype i = 0; i < onDevice.size(); ++i)
        diff += onDevice.missingFrom(i, fromFile);
    return diff;
}
