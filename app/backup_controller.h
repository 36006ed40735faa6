#pragma once

struct AppContext;
class QObject;

// Backup of the device parameters to a text file and its replay.
class BackupController
{
public:
    explicit BackupController(AppContext &context);

    void btnBackUpToFileClick();
    void btnBackUpFormFileClick();

private:
    AppContext &m_ctx;
};
