#include "ptable/table_commands.h"

#include "link/sendable_text.h"

namespace
{

QString withChannel(const char *mnemonic, int n)
{
    return QLatin1String(mnemonic) + QLatin1Char(' ') + QString::number(n);
}

} // namespace

bool sendablePosition(const QString &position)
{
    return sendableText(position);
}

QString clearCommand(int n)
{
    return withChannel("ptc", n);
}

std::optional<QString> writeCommand(int n, const QString &position)
{
    if (!sendablePosition(position))
        return std::nullopt;
    return withChannel("ptw", n) + QLatin1Char(' ') + position;
}

QString listCommand(int n)
{
    return withChannel("ptr", n);
}

QString entryCommand(int n, int k)
{
    return withChannel("ptg", n) + QLatin1Char(' ') + QString::number(k);
}

QString reloadCommand(int n)
{
    return withChannel("pte", n);
}

QString ptModeCommand(int mode)
{
    return withChannel("ptm", mode);
}
