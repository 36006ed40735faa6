/*
 * Turns the sync click into a full read or write; the context it refers to must outlive it.
 */
#pragma once

struct AppContext;
struct Binding;

// Whole-device synchronisation in either direction.
class SyncController
{
public:
    explicit SyncController(AppContext &context);

    void btnSynClick(const Binding &binding);
    void readAllParameters();
    void writeAllParameters();

private:
    AppContext &m_ctx;
};
