#pragma once

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

// One unit's run on the thread that carries it out: what it says, and what it found out
// about the unit for the report. While it lives, out() and err() of this thread write
// into it.
class UnitScope
{
public:
    enum class Output {
        // Both streams are kept, to be printed whole and prefixed once the unit is done.
        Kept,
        // Standard output goes where it always goes; standard error goes there too and its
        // lines are kept as well.
        ErrorsCopied,
    };

    explicit UnitScope(Output output);
    ~UnitScope();
    UnitScope(const UnitScope &) = delete;
    UnitScope &operator=(const UnitScope &) = delete;

    // The scope of this thread, nothing when no unit runs on it.
    static UnitScope *current();

    // The streams the unit writes to; out() is nothing where standard output is not kept.
    QTextStream *out() { return m_output == Output::Kept ? &m_out : nullptr; }
    QTextStream &err() { return m_err; }

    struct Line {
        bool error = false;
        QString text;
    };
    // Every line said so far, in the order said; a last line without its end counts.
    QList<Line> lines();
    // The lines said on standard error.
    QStringList errorLines();

    // What the unit answered, once it answered for itself (on a bus: under its own ID).
    std::optional<QString> identification;
    std::optional<int> profile;
    // The lines a run lists as its result: refused or differing lines, lines without a
    // value, the failing self-test combination.
    QStringList listed;

private:
    class Channel : public QIODevice
    {
    public:
        Channel(UnitScope &scope, bool error);

    protected:
        qint64 readData(char *, qint64) override { return -1; }
        qint64 writeData(const char *data, qint64 size) override;

    private:
        UnitScope &m_scope;
        bool m_error;
    };

    void take(bool error, const QByteArray &bytes);
    void flush();

    Output m_output;
    QList<Line> m_lines;
    QByteArray m_partial[2];
    Channel m_outChannel{*this, false};
    Channel m_errChannel{*this, true};
    QTextStream m_out{&m_outChannel};
    QTextStream m_err{&m_errChannel};
    UnitScope *m_outer;
};

// Whether this thread's output is kept for a unit of a batch rather than written as it
// comes.
bool outputKept();

// What the unit answered for itself, and what its run lists as its result; nothing when
// no unit scope runs on this thread.
void noteIdentity(const QString &identification, int profile);
void noteListed(const QStringList &lines);
