/*
 * Builds the errors of an operation that failed on a port, each with a Chinese text first and an
 * English one second. Both public functions get the word for the operation from the two name
 * helpers and set it into a sentence.
 */
#include "link/port_errors.h"

namespace
{

QString englishName(PortOperation operation)
{
    // Without a default case a compiler can warn about a new operation left out here; until added,
    // it would be called a purge.
    switch (operation) {
    case PortOperation::Write:
        return QStringLiteral("write");
    case PortOperation::Read:
        return QStringLiteral("read");
    case PortOperation::Purge:
        break;
    }
    return QStringLiteral("purge");
}

QString chineseName(PortOperation operation)
{
    switch (operation) {
    case PortOperation::Write:
        return QStringLiteral(u"寫入");
    case PortOperation::Read:
        return QStringLiteral(u"讀取");
    case PortOperation::Purge:
        break;
    }
    return QStringLiteral(u"清除緩衝區");
}

} // namespace

SerialError portVanishedError(const QString &port, PortOperation operation)
{
    return SerialError(
        QStringLiteral(u"序列埠 %1：裝置已拔除或序列埠已關閉（%2失敗）。")
            .arg(port, chineseName(operation)),
        QStringLiteral("Serial port %1: the device was disconnected or the port was closed "
                       "(%2 failed).")
            .arg(port, englishName(operation)));
}

SerialError portFailedError(const QString &port, PortOperation operation, const QString &reason)
{
    // Only the English text carries the reason.
    return SerialError(
        QStringLiteral(u"序列埠 %1：%2失敗。").arg(port, chineseName(operation)),
        QStringLiteral("Serial port %1: %2 failed: %3.").arg(port, englishName(operation), reason));
}
