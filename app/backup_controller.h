#pragma once

#include <QString>

struct AppContext;

// Backup of the device parameters to a text file and its replay.
class BackupController
{
public:
    explicit BackupController(AppContext &context);

    void btnBackUpToFileClick();
    void btnBackUpFormFileClick();

private:
    void showFileError(const QString &text);

    AppContext &m_ctx;
};
