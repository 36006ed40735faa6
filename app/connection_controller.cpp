#include "app/connection_controller.h"

#include "app/app_context.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

ConnectionController::ConnectionController(AppContext &context) : m_ctx(context)
{
}

// The index, not the name, is kept: ports that appeared in front of the chosen one move
// the selection to another name. An index past the new end leaves nothing selected.
void ConnectionController::cbComportEnter()
{
    auto *combo = m_ctx.names.get<QComboBox>(u"cbComport"_s);
    const int previous = combo->currentIndex();
    QStringList ports = m_ctx.extraPorts;
    for (const QString &name : m_ctx.link.port().enumeratePorts()) {
        if (!ports.contains(name))
            ports.append(name);
    }
    combo->clear();
    combo->addItems(ports);
    combo->setCurrentIndex(previous >= 0 ? previous : 0);
}

void ConnectionController::btnComportClick()
{
}

void ConnectionController::showConnectionState()
{
}

void ConnectionController::applyProfile(int)
{
}

void ConnectionController::btnRs485SetClick()
{
}

void ConnectionController::cbCmdSumSelect()
{
}

void ConnectionController::rgComportClick()
{
}
