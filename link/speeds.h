#pragma once

#include <QString>
#include <array>

// The five usable speeds, numbered 0 to 4: the connect scan's order, the items of the
// speed selector and the argument of the speed-change command.
inline constexpr std::array<qint32, 5> kBaudRates{9600, 19200, 38400, 57600, 115200};

inline QString speedItemText(int speedIndex)
{
    return QString::number(speedIndex) + QStringLiteral(" : ") +
           QString::number(kBaudRates.at(speedIndex));
}
