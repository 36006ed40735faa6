#pragma once

#include <QString>
#include <QStringList>

class Link;
class SerialPort;

// --log FILE: the traffic of the run appended to FILE as it happens, after a head line for
// the run; with several ports each line names its port. A file that cannot be opened or
// written is told once on standard error and the run goes on as if none had been asked.
void startLogFile(const QString &path, const QStringList &ports);
// Sends every line that crosses the session's wire to the file, when one is kept, each once:
// also those of the transactions the traffic log leaves out. From any thread.
void attachLogFile(Link &link, const SerialPort &port);
