#pragma once

#include <QString>
#include <QStringList>

// The numbers first..last in plain decimal.
QStringList countingList(int first, int last);

// n followed by its English ordinal suffix and a full stop: "1st.", "12th.", "22nd.".
QString englishOrdinal(int n);

// The numbers first..last written by englishOrdinal.
QStringList ordinalList(int first, int last);
