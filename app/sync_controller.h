#pragma once

struct AppContext;
class QObject;

// Whole-device synchronisation in either direction.
class SyncController
{
public:
    explicit SyncController(AppContext &context);

    void btnSynClick(QObject *sender);
    void readAllParameters();
    void writeAllParameters();

private:
    AppContext &m_ctx;
};
