/*
 * Builds the page-trigger commands as text through commandLine(), without sending them or checking
 * the numbers' range.
 */
#include "ptable/table_commands.h"

#include "link/command_line.h"

namespace
{

QString number(int value)
{
    return QString::number(value);
}

} // namespace

QString clearCommand(int n)
{
    return commandLine(u"ptc", {number(n)});
}

QString writeCommand(int n, const QString &position)
{
    // The position is not validated here; setSinglePosition() calls isPosition() before it gets
    // this far.
    return commandLine(u"ptw", {number(n), position});
}

QString listCommand(int n)
{
    return commandLine(u"ptr", {number(n)});
}

QString entryCommand(int n, int k)
{
    return commandLine(u"ptg", {number(n), number(k)});
}

QString reloadCommand(int n)
{
    return commandLine(u"pte", {number(n)});
}

QString ptModeCommand(int mode)
{
    return commandLine(u"ptm", {number(mode)});
}
