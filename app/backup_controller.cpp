#include "app/backup_controller.h"

#include "app/app_context.h"

BackupController::BackupController(AppContext &context) : m_ctx(context) {}

void BackupController::btnBackUpToFileClick() {}

void BackupController::btnBackUpFormFileClick() {}
