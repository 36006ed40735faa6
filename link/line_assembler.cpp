/*
 * Sorts each received byte into line end, dropped line feed or text for the caller's line.
 */
#include "link/line_assembler.h"

bool LineAssembler::take(char byte)
{
    const bool first = m_firstByte;
    m_firstByte = false;
    if (byte == '\r')
        return true;
    if (byte == '\n')
        return m_rule == EndRule::CrOrLf && !first;
    m_line.append(QLatin1Char(byte));
    return false;
}
