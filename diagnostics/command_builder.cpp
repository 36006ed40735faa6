#include "diagnostics/command_builder.h"

#include "link/sendable_text.h"

namespace
{

bool printable(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() < 0x7F;
}

} // namespace

QString printableText(const QString &text)
{
    return escapedText(text);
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
        command += u' ' + argument;
    }
    return command;
}
