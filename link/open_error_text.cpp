/*
 * Builds the English and Chinese messages for a port that would not open or was lost in use.
 * deviceFileAccess gathers what the file system says, and both permission functions choose among
 * three texts from that result by the same tests, so their conditions must change together. The
 * two line-gone functions only fill in a sentence.
 */
#include "link/open_error_text.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

DeviceFileAccess deviceFileAccess(const QString &path)
{
    DeviceFileAccess access;
#ifdef Q_OS_UNIX
    // The canonical path is empty when the file does not exist or a link leads nowhere; the
    // defaults then stand, and their empty group leads to the plain denial text.
    const QByteArray local = QFileInfo(path).canonicalFilePath().toLocal8Bit();
    struct stat st {
    };
    if (local.isEmpty() || ::stat(local.constData(), &st) != 0)
        return access;
    access.userReadWrite = ::access(local.constData(), R_OK | W_OK) == 0;
    access.groupIsRoot = st.st_gid == 0;
    access.groupReadWrite = (st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP);
    // A group ID without an entry leaves the name empty. The name is copied at once because
    // getgrgid may reuse its storage on the next call.
    if (const group *owner = ::getgrgid(st.st_gid))
        access.group = QString::fromLocal8Bit(owner->gr_name);
#else
    Q_UNUSED(path);
#endif
    return access;
}

QString permissionErrorText(const QString &port, const DeviceFileAccess &access)
{
    const QString head = QStringLiteral("Cannot open serial port %1: ").arg(port);
    if (access.userReadWrite)
        return head + QStringLiteral("it is in use by another program.");
    // With mode 0660 and a named group other than root the advice below is given; with mode 0600
    // it stops here.
    if (access.group.isEmpty() || access.groupIsRoot || !access.groupReadWrite)
        return head + QStringLiteral("permission denied.");
    return head + QStringLiteral("permission denied. Ask an administrator to add your user to "
                                 "the group '%1' that owns the device, then log in again.")
                      .arg(access.group);
}

QString permissionErrorChinese(const QString &port, const DeviceFileAccess &access)
{
    const QString head = QStringLiteral(u"無法開啟序列埠 %1：").arg(port);
    if (access.userReadWrite)
        return head + QStringLiteral(u"已被其他程式使用。");
    if (access.group.isEmpty() || access.groupIsRoot || !access.groupReadWrite)
        return head + QStringLiteral(u"權限不足。");
    return head + QStringLiteral(u"權限不足。請系統管理員將您的帳號加入擁有此裝置的群組「%1」，"
                                 u"然後重新登入。")
                      .arg(access.group);
}

QString lineGoneText(const QString &port, const QString &what)
{
    // Both values go in with one call, so a percent sequence inside the port name is not replaced
    // by the second value.
    return QStringLiteral("Serial port %1: the device was disconnected or the port was closed "
                          "(%2 failed).")
        .arg(port, what);
}

QString lineGoneChinese(const QString &port, const QString &chineseWhat)
{
    return QStringLiteral(u"序列埠 %1：裝置已拔除或序列埠已關閉（%2失敗）。")
        .arg(port, chineseWhat);
}
