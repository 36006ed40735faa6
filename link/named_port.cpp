/*
 * Forwards to one inner port and replaces it when a name of the other kind comes, carrying over
 * the signal connection and the stop request.
 */
#include "link/named_port.h"

#include "link/port_address.h"
#include "link/port_factory.h"

NamedPort::NamedPort(QObject *parent) : SerialPort(parent)
{
    adopt(makeSerialPort(QString()));
}

NamedPort::~NamedPort() = default;

void NamedPort::setPortName(const QString &name)
{
    if (isPortAddress(name) == isPortAddress(m_port->portName())) {
        m_port->setPortName(name);
        return;
    }
    if (m_port->isOpen())
        m_port->close();
    adopt(makeSerialPort(name));
}

void NamedPort::setStopRequest(StopRequest stop)
{
    m_stop = std::move(stop);
    m_port->setStopRequest(m_stop);
}

void NamedPort::adopt(std::unique_ptr<SerialPort> port)
{
    m_port = std::move(port);
    // The unique_ptr alone owns the port, so no QObject parent may be left that would delete it
    // too.
    m_port->setParent(nullptr);
    connect(m_port.get(), &SerialPort::rxChar, this, &SerialPort::rxChar);
    m_port->setStopRequest(m_stop);
}
