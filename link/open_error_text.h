#pragma once

#include <QString>

// What the file system says about a device file, as far as opening it goes.
struct DeviceFileAccess {
    // The user may read and write it.
    bool userReadWrite = false;
    // The group that owns it; empty when unknown.
    QString group;
    bool groupIsRoot = false;
    // Members of that group may read and write it.
    bool groupReadWrite = false;
};

// Looks the device file up, following symbolic links.
DeviceFileAccess deviceFileAccess(const QString &path);

// The text for a port that the system would not open for this user. When the user may read
// and write the device, another program holds it. Otherwise permission was denied, and the
// owning group is named only where joining it would help: it is not root and may read and
// write the device.
QString permissionErrorText(const QString &port, const DeviceFileAccess &access);
// The same in Chinese.
QString permissionErrorChinese(const QString &port, const DeviceFileAccess &access);

// The text for a line whose device was disconnected, or whose port was closed under it,
// while what ("read", "write", "purge") ran.
QString lineGoneText(const QString &port, const QString &what);
// The same in Chinese, with what in Chinese.
QString lineGoneChinese(const QString &port, const QString &chineseWhat);
