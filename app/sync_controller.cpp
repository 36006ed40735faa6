#include "app/sync_controller.h"

#include "app/app_context.h"

SyncController::SyncController(AppContext &context) : m_ctx(context) {}

void SyncController::btnSynClick(QObject *) {}

void SyncController::readAllParameters() {}

void SyncController::writeAllParameters() {}
