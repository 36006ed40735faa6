#pragma once

#include <QString>

// The RS485 ID label: the language's prefix followed by the bus ID in decimal.
QString busIdLabel(const QString &prefix, int busId);
