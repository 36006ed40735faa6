#include "link/port_name.h"

#include <QRegularExpression>

namespace
{

const QString kDevicePrefix = QStringLiteral("\\\\.\\");

// COM followed by a port number, in any case.
bool isComName(const QString &name)
{
    static const QRegularExpression com(QStringLiteral("^[Cc][Oo][Mm][1-9][0-9]{0,2}$"));
    return com.match(name).hasMatch();
}

} // namespace

QString openablePortName(const QString &name, PortNaming naming)
{
    if (naming == PortNaming::Windows && isComName(name))
        return name.toUpper();
    return name;
}

QString windowsPortIdentity(const QString &name)
{
    QString bare = name;
    if (bare.startsWith(kDevicePrefix))
        bare = bare.mid(kDevicePrefix.size());
    // Windows device names are the same in any case.
    return bare.toUpper();
}

bool isWindowsDeviceName(const QString &base)
{
    static const QRegularExpression reserved(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
        QRegularExpression::CaseInsensitiveOption);
    // Windows also ignores blanks before the extension.
    const QString stem = base.section(QLatin1Char('.'), 0, 0).trimmed();
    return reserved.match(stem).hasMatch();
}
