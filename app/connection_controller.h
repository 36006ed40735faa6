#pragma once

struct AppContext;
class QObject;

// Port selection, connect and disconnect, the device profile's rows, the RS485 ID and the link speed.
class ConnectionController
{
public:
    explicit ConnectionController(AppContext &context);

    void cbComportEnter();
    void btnComportClick();
    void showConnectionState();
    void applyProfile(int profile);
    void btnRs485SetClick();
    void cbCmdSumSelect();
    void rgComportClick();

private:
    AppContext &m_ctx;
};
