#pragma once

#include "device/device_messages.h"

struct AppContext;

// Port selection, connect and disconnect, the device profile's rows, the RS485 ID and the link
// speed. A serial failure is left to the window's handler runner, which shows it and then the
// closed port.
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
    void connect();
    // Shows the profile that an identification gave, reporting an unknown version.
    void adoptProfile(int profile, bool unknownVersion);
    void showMessage(DeviceMessage message);
    bool rs485Selected() const;

    AppContext &m_ctx;
};
