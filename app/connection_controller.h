#pragma once

#include "device/device_messages.h"

struct AppContext;
class SerialError;

// Port selection, connect and disconnect, the device profile's rows, the RS485 ID and the link
// speed.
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
    // A serial failure closes the port; the window then shows the closed port.
    void reportSerialFailure(const SerialError &error);
    bool rs485Selected() const;

    AppContext &m_ctx;
};
