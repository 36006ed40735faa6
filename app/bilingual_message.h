#pragma once

#include <QString>

// A message the program adds to the window's own, shown the same in both languages: the
// Chinese text, then the English meaning on a line of its own. Without a Chinese text the
// English one stands alone, as the texts the window shows in both languages do.
inline QString bilingualMessage(const QString &chinese, const QString &english)
{
    return chinese.isEmpty() ? english : chinese + QLatin1Char('\n') + english;
}
