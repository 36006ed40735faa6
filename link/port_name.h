#pragma once

#include <QString>

// How the system names its serial ports. Windows names them COM1 and up, in any case, and
// also as "\\.\COM1"; a POSIX system names them by device path.
enum class PortNaming { Posix, Windows };

// This system's naming.
constexpr PortNaming thisSystemNaming()
{
#ifdef Q_OS_WIN
    return PortNaming::Windows;
#else
    return PortNaming::Posix;
#endif
}

// The name to open: on Windows "com10" becomes "COM10", which the serial library then opens
// as "\\.\COM10" (a name it does not recognise is opened as given, and COM10 and up open
// only with that prefix). Other names are kept as given.
QString openablePortName(const QString &name, PortNaming naming = thisSystemNaming());

// One text for every spelling of a Windows port ("COM3", "com3", "\\.\COM3" give "COM3"),
// so that one port given twice is seen; an empty text for a POSIX system, whose paths are
// compared by the files they lead to.
QString windowsPortIdentity(const QString &name);

// Whether base, before its first dot, is a name Windows keeps for a device (CON, PRN, AUX,
// NUL, COM1 to COM9, LPT1 to LPT9, in any case): a file named "COM3.txt" there opens the
// port COM3, not a file.
bool isWindowsDeviceName(const QString &base);
