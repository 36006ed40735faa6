#pragma once

#include "backup/sync_steps.h"

struct AppContext;
class RadioGroup;

// The synchronisation's table and PT-mode steps in the window: each table is transferred
// by the table page after its output is selected, silently, and the PT mode goes through
// the mode selector.
class WindowSyncHost : public SyncHost
{
public:
    explicit WindowSyncHost(AppContext &context) : m_ctx(context) {}

    void beginTables() override;
    void transferTable(int n, SyncDirection direction) override;
    void endTables() override;
    void setPtmUpdating(bool on) override;
    void writePtMode() override;

private:
    RadioGroup *selector() const;
    // Selecting another output runs the selector's handler, which loads its stored table.
    void selectOutput(int n);

    AppContext &m_ctx;
    // The table page has not shown what the reads brought.
    bool m_pageBehind = false;
};
