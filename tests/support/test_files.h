#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of the file, or "(missing)" when it cannot be read, which no test expects.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Creates or replaces the file with exactly these bytes.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
