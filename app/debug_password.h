#pragma once

#include <QByteArray>
#include <QString>

// The code that unlocks the Debug page. It is kept in the application's settings as a
// salted hash ("sha256:<salt hex>:<hash hex>", key debugPasswordHash), never as text;
// without the setting the factory code applies.
namespace DebugPassword
{

inline constexpr const char *kSettingsKey = "debugPasswordHash";

// Whether entry is the current code (whole text, exact comparison).
bool matches(const QString &entry);

// A code is one or more lower-case letters a to z.
bool isValidCode(const QString &code);

// Stores a new code; false (and nothing stored) when the code is not valid.
bool store(const QString &code);

QString hashOf(const QString &code, const QByteArray &salt);

} // namespace DebugPassword
