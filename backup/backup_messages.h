#pragma once

#include <QString>

// The texts the backup and the restore show; the same in both window languages.
namespace backup_text
{

inline QString saved()
{
    return QStringLiteral(u"存檔完成");
}
inline QString savedCaption()
{
    return QStringLiteral(u"完成");
}
// Heads the list of backup lines that the controller left unanswered.
inline QString unanswered()
{
    return QStringLiteral(u"下列指令沒有回應");
}
inline QString restored()
{
    return QStringLiteral(u"成功");
}
inline QString failedCaption()
{
    return QStringLiteral(u"錯誤");
}
inline QString notSet()
{
    return QStringLiteral(u"下列指令無法正常設定");
}
inline QString close()
{
    return QStringLiteral(u"確定");
}

} // namespace backup_text
