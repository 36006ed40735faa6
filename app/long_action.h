#pragma once

#include "link/progress.h"

#include <QString>

struct AppContext;

// The text a button or label shows, which names an action in the window's language.
QString controlCaption(const AppContext &context, const QString &name);

// A long action of the window (synchronisation, backup, restore, table transfer) for as
// long as it lives: the periodic timer's poll and self-test step and the single pulse skip
// their turns and the user interface shows the action's progress. An action begun inside
// another one, the table steps of a synchronisation say, shows its own progress and leaves
// the end to the outer one.
class LongAction
{
public:
    LongAction(AppContext &context, const QString &action);
    ~LongAction();
    LongAction(const LongAction &) = delete;
    LongAction &operator=(const LongAction &) = delete;

    // Reports to the progress display.
    ProgressReport report() const;

private:
    AppContext &m_ctx;
    QString m_action;
    bool m_outermost;
};
