/*
 * Collects what is written through a scope's two channels, output and errors, and cuts it into
 * lines tagged by stream. A new UnitScope becomes the thread's current scope and its destructor
 * restores the outer one, so scopes must nest on the thread that made them. Channel writes end in
 * take(), which holds each stream's unfinished line until its line end arrives. The note functions
 * store results in the current scope and do nothing without one.
 */
#include "tools/cli/unit_scope.h"

#include "tools/cli/cli_session.h"

#include <cstdio>

namespace
{

thread_local UnitScope *t_scope = nullptr;

// A progress line drawn on a terminal ends in carriage returns, not in a line end: what
// counts of a line is the text after its last one.
QString withoutRedrawnText(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    return text.mid(text.lastIndexOf(QLatin1Char('\r')) + 1);
}

} // namespace

UnitScope::Channel::Channel(UnitScope &scope, bool error) : m_scope(scope), m_error(error)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 UnitScope::Channel::writeData(const char *data, qint64 size)
{
    const QByteArray bytes(data, size);
    if (m_error && m_scope.m_output == Output::ErrorsCopied && !standardOutputGone()) {
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }
    m_scope.take(m_error, bytes);
    return size;
}

UnitScope::UnitScope(Output output) : m_output(output), m_outer(t_scope)
{
    t_scope = this;
}

UnitScope::~UnitScope()
{
    flush();
    t_scope = m_outer;
}

UnitScope *UnitScope::current()
{
    return t_scope;
}

void UnitScope::take(bool error, const QByteArray &bytes)
{
    QByteArray &partial = m_partial[error ? 1 : 0];
    // Bytes are joined before decoding, so a UTF-8 character split over two writes still comes out
    // whole.
    partial += bytes;
    qsizetype end = 0;
    while ((end = partial.indexOf('\n')) >= 0) {
        const QString text = withoutRedrawnText(partial.left(end));
        partial.remove(0, end + 1);
        // A redraw such as "50%\r\n" leaves no text: it is dropped from the errors, while an empty
        // output line is kept.
        if (!text.isEmpty() || !error)
            m_lines.append({error, text});
    }
}

void UnitScope::flush()
{
    m_out.flush();
    m_err.flush();
}

QList<UnitScope::Line> UnitScope::lines()
{
    flush();
    QList<Line> all = m_lines;
    for (const bool error : {false, true}) {
        // The rest is read but not taken out, so lines() can be called again.
        const QString rest = withoutRedrawnText(m_partial[error ? 1 : 0]);
        if (!rest.isEmpty())
            all.append({error, rest});
    }
    return all;
}

QStringList UnitScope::errorLines()
{
    QStringList said;
    for (const Line &line : lines()) {
        if (line.error)
            said.append(line.text);
    }
    return said;
}

bool outputKept()
{
    return t_scope && t_scope->out();
}

void noteIdentity(const QString &identification, int profile)
{
    if (!t_scope)
        return;
    t_scope->identification = identification;
    t_scope->profile = profile;
}

void noteListed(const QStringList &lines)
{
    if (t_scope)
        t_scope->listed += lines;
}
