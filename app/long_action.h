#pragma once

#include "link/progress.h"

#include <QString>

struct AppContext;

// The text a button or label shows, which names an action in the window's language.
QString controlCaption(const AppContext &context, const QString &name);

// A long action of the window (synchronisation, backup, restore, table transfer) for as
// long as it lives: the periodic timer's poll and self-test step and the single pulse skip
// their turns and the user interface shows the action's progress, one title and one bar
// from start to end. An action begun inside another one, the table steps of a
// synchronisation say, shows nothing of its own: its reports keep the outer display
// alive as it stands, and the outer one ends it.
class LongAction
{
public:
    // total: the steps the action takes, 0 when not known (a busy bar); cancellable: the
    // display offers Cancel, which the action asks through stopRequest at its safe points.
    LongAction(AppContext &context, const QString &action, int total = 0, bool cancellable = false);
    ~LongAction();
    LongAction(const LongAction &) = delete;
    LongAction &operator=(const LongAction &) = delete;

    // Reports to the progress display.
    ProgressReport report();
    // True once the user has pressed Cancel.
    StopRequest stopRequest() const;

private:
    void show();

    AppContext &m_ctx;
    QString m_action;
    int m_done = 0;
    int m_total;
    bool m_cancellable;
    // The action this one runs inside, or null for the outermost.
    LongAction *m_outer;
};
