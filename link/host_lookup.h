#pragma once

#include "link/progress.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QString>

struct HostLookup {
    enum class Outcome { Found, NotFound, Failed, TimedOut, Stopped };
    Outcome outcome = Outcome::Failed;
    // In the order the system gives them, each once.
    QList<QHostAddress> addresses;
    // The system's reason when the outcome is Failed.
    QString reason;
};

// Looks the host name up on a thread of its own and waits for it until the deadline, asking
// `stop` first and then every 50 ms. The system's lookup has no bound of its own; one given
// up on finishes by itself in the background and touches nothing but its own result.
HostLookup lookUpHost(const QString &name, const QDeadlineTimer &deadline, const StopRequest &stop);
