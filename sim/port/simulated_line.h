#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varosim
{
class Controller;
}

// One simulated controller served inside this process under a port name, as varo-sim
// serves one on a pseudo-terminal: the same arguments, the same controller logic, the line
// settings the client last opened it with, and one receive buffer that every port opened
// on it reads from. It runs only when a port steps it; it is used from one thread.
class SimulatedLine
{
public:
    ~SimulatedLine();
    SimulatedLine(const SimulatedLine &) = delete;
    SimulatedLine &operator=(const SimulatedLine &) = delete;

    // Starts a controller with varo-sim's arguments (--link aside) under the name, which
    // ports then open; nullptr with the reason in error when an argument is wrong, a file
    // cannot be opened or the name is taken. The line lives while a holder keeps it.
    static std::shared_ptr<SimulatedLine> start(const QString &name, const QStringList &arguments,
                                                QString *error = nullptr);
    // The line of that name, nullptr when there is none.
    static std::shared_ptr<SimulatedLine> find(const QString &name);

    QString name() const { return m_name; }

    // One port at a time holds the line, as a serial port is held by one program; false
    // when another holds it.
    bool claim(const void *port);
    void release(const void *port);

    // The settings a port sets when it opens and leaves behind when it closes.
    void setSettings(long baud, bool oddParity);
    // Hands the client's bytes to the controller.
    void write(const QByteArray &bytes);
    // Lets the controller do what is due by now; returns the bytes waiting for the client.
    qint64 step();
    qint64 pending() const { return m_received.size(); }
    // Takes up to count of the waiting bytes.
    QByteArray take(qint64 count);
    void clearReceived() { m_received.clear(); }
    // Microseconds until the controller has something due, -1: nothing until bytes arrive.
    int dueInUs() const;

    // A control line as varo-sim reads them on its standard input ("fault silence").
    void control(const QString &line);
    // The controller has gone: the vanish fault, "quit" or stop(). Ports on it fail.
    bool gone() const { return m_gone; }
    // Ends the controller, as a signal ends varo-sim.
    void stop();
    // Called when the line changes by itself (a control line, the line going), for the
    // ports open on it, which may be waiting for nothing at that moment.
    void setListener(const void *owner, std::function<void()> listener);
    void removeListener(const void *owner);

private:
    SimulatedLine() = default;
    void markGone();
    void notify();

    QString m_name;
    std::unique_ptr<varosim::Controller> m_controller;
    const void *m_holder = nullptr;
    long m_baud = 9600;
    bool m_oddParity = false;
    bool m_gone = false;
    QByteArray m_received;
    std::vector<std::pair<const void *, std::function<void()>>> m_listeners;
};
