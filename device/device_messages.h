#pragma once

#include <QString>

// What a device procedure asks the user interface to show. The texts are the same in
// both window languages.
// SpeedNotSettable: a speed change asked of a port whose speed is the server's (raw TCP),
// refused before anything is sent.
enum class DeviceMessage { None, NoDevice, VersionError, Success, SetFailed, SpeedNotSettable };

inline QString deviceMessageText(DeviceMessage message)
{
    switch (message) {
    case DeviceMessage::None:
        return {};
    case DeviceMessage::NoDevice:
        return QStringLiteral(u"沒找到裝置");
    case DeviceMessage::VersionError:
        return QStringLiteral(u"版本檢查錯誤");
    case DeviceMessage::Success:
        return QStringLiteral(u"成功");
    case DeviceMessage::SetFailed:
        return QStringLiteral(u"設定失敗");
    case DeviceMessage::SpeedNotSettable:
        return QStringLiteral(u"設定失敗：原始 TCP 連接埠以伺服器自己的速度運作，無法由此變更。\n"
                              "Speed not changed: a raw TCP port runs at the server's own speed, "
                              "which only the server's settings change. Nothing was sent.");
    }
    return {};
}

// Only the success report is a plain box; every other message is an error box.
inline bool deviceMessageIsError(DeviceMessage message)
{
    return message != DeviceMessage::None && message != DeviceMessage::Success;
}

inline QString deviceMessageTitle(DeviceMessage message)
{
    return deviceMessageIsError(message) ? QStringLiteral(u"錯誤") : QStringLiteral(u"成功");
}
