/*
 * Puts command lines together for sending and makes text fit to show. The two share one test of
 * what is printable: buildCommand refuses an argument that fails it, and printableText escapes the
 * characters concerned, also in the message of that refusal.
 */
#include "diagnostics/command_builder.h"

namespace
{

bool printable(QChar c)
{
    // The blank, 0x20, passes, so an argument may contain blanks; DEL, 0x7F, does not.
    return c.unicode() >= 0x20 && c.unicode() < 0x7F;
}

} // namespace

QString printableText(const QString &text)
{
    QString shown;
    for (const QChar c : text) {
        // The backslash is escaped although it is printable, so that a typed "\x09" cannot be
        // mistaken for an escaped tab. A tab gives \x09, a backslash \x5C and U+4E2D \x{4E2D}.
        if (c == u'\\' || !printable(c)) {
            // One byte as \xHH, a wider character as \x{HHHH}.
            const bool wide = c.unicode() > 0xFF;
            const QString hex =
                QString::number(c.unicode(), 16).toUpper().rightJustified(wide ? 4 : 2, u'0');
            shown += QStringLiteral("\\x");
            if (wide)
                shown += u'{' + hex + u'}';
            else
                shown += hex;
            continue;
        }
        shown += c;
    }
    return shown;
}

QString buildCommand(const QString &mnemonic, const QStringList &arguments)
{
    QString command = mnemonic;
    for (const QString &argument : arguments) {
        for (const QChar c : argument) {
            if (!printable(c))
                throw CommandRefused(QStringLiteral("'%1' holds a character that cannot be sent")
                                         .arg(printableText(argument)));
        }
        // An empty argument still adds its blank.
        command += u' ' + argument;
    }
    return command;
}
