#pragma once

#include "link/progress.h"
#include "params/conversion_error.h"

#include <optional>

class ParameterAccess;

enum class SyncDirection { DeviceToUi, UiToDevice };

// What a synchronisation leaves to the place it runs in: the table steps and the PT-mode
// steps, which in the window go through the table page and the mode selector.
class SyncHost
{
public:
    virtual ~SyncHost() = default;

    // Before the first table step: the table transfers become silent.
    virtual void beginTables() = 0;
    // Selects output n (1 to 4) and reads its table from the device, or writes it.
    virtual void transferTable(int n, SyncDirection direction) = 0;
    // After the last table step, and also when a step failed: output PT1 selected again,
    // the transfers no longer silent.
    virtual void endTables() = 0;
    // While on, a change of the PT-mode selector writes nothing to the device.
    virtual void setPtmUpdating(bool on) = 0;
    // Writes the mode that the PT-mode selector shows, as selecting it does.
    virtual void writePtMode() = 0;
};

struct SyncOutcome {
    // Steps carried out of the steps in scope; each table counts as one step.
    int done = 0;
    int total = 0;
    // The stop request ended it after done steps: a parameter or a whole table each.
    bool stopped = false;
    // A Read whose reply was not an integer; it ended the read-all where it happened.
    std::optional<ConversionError> conversionError;
};

// How many steps a synchronisation in this direction makes for the profile.
int syncStepCount(SyncDirection direction, int profile);

// Device to window: every Read in scope for the profile, in the order of the scope
// table, the four tables and the PT mode through the host. A SerialError is passed on
// after the host has ended the table and PT-mode steps it was in. The stop request is
// asked before every step and before every table.
SyncOutcome readAllParameters(ParameterAccess &access, int profile, SyncHost &host,
                              const ProgressReport &progress = {}, const StopRequest &stop = {});

// Window to device: every Set in scope, the position first, the tables and the PT mode
// through the host. Set ignores the replies, so only the stop request ends it early,
// asked as for the read; a table is written whole or not at all.
SyncOutcome writeAllParameters(ParameterAccess &access, int profile, SyncHost &host,
                               const ProgressReport &progress = {}, const StopRequest &stop = {});
