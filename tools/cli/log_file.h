#pragma once

#include <QString>
#include <QStringList>

class SerialPort;
class TrafficLog;

// --log FILE: the traffic of the run appended to FILE as it happens, after a head line for
// the run; with several ports each line names its port. A file that cannot be opened or
// written is told once on standard error and the run goes on as if none had been asked.
void startLogFile(const QString &path, const QStringList &ports);
// Sends the lines of a session's traffic log to the file, when one is kept; from any thread.
void attachLogFile(TrafficLog &log, const SerialPort &port);
