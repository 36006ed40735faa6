#pragma once

#include <QStringView>
#include <span>

// What one synchronisation or backup step works on: a parameter row of the catalogue, or
// the four page-trigger tables together.
enum class SyncStepKind { Parameter, PageTables };

// One step of the synchronisation and of the backup writer, in the order they run. The
// Set step and the Read step of a parameter share one entry.
struct SyncStep {
    int number;
    SyncStepKind kind;
    // The row's set mnemonic ("rsp" for the position), or its read mnemonic when it has no
    // set command ("ver"); empty for the tables.
    QStringView mnemonic;
    // -1 when the commands carry no channel.
    int channel;
};

// Every step, in order.
std::span<const SyncStep> syncScope();

// The step of the parameter with this mnemonic and channel; nullptr when there is none.
const SyncStep *findSyncStep(QStringView mnemonic, int channel = -1);
const SyncStep &pageTablesStep();

// Whether the step runs for the profile: the tables always, a parameter where its row's
// syncedOn holds the profile. A profile outside 0 to 9 (an unidentified unit) follows the
// rule of params/unidentified_scope.h.
bool stepInScope(const SyncStep &step, int profile);
