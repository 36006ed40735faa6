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
    // Brings the port list up to date while the port is closed; nothing is asked of the
    // system while it is open. Raised when the list opens and once a second; a port list
    // the system cannot give leaves the list as it was, unreported.
    void followPorts();
    void btnComportClick();
    void showConnectionState();
    void applyProfile(int profile);
    void btnRs485SetClick();
    // Asks bus IDs 1 to 9 who is there (disconnected: on the selected port at each speed
    // in turn; connected: at the link's speed) and lists the units that answered; the one
    // chosen has its ID put into the ID box as if typed. Nothing else changes.
    void btnRs485ScanClick();
    void cbCmdSumSelect();
    void rgComportClick();

private:
    void connect();
    // Re-reads the system's ports, the command line's paths first, keeping the selected
    // port by its name; true when a selected port vanished and the first was selected.
    void refreshPorts();
    // Shows the profile that an identification gave, reporting an unknown version.
    void adoptProfile(int profile, bool unknownVersion);
    void forgetVersion();
    void showMessage(DeviceMessage message);
    bool rs485Selected() const;
    void showScanAllowed();

    AppContext &m_ctx;
};
