#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A serial device server of the test's own: Debian's ser2net in the foreground with a
// configuration generated into a temporary folder, serving devices (simulators'
// pseudo-terminals) on free ports of the loopback address. It never uses the system's
// configuration or daemon.
class Ser2netProcess
{
public:
    enum class Kind { Rfc2217, RawTcp };
    struct Line {
        Kind kind;
        QString device;
    };

    explicit Ser2netProcess(const QList<Line> &lines);
    ~Ser2netProcess();
    Ser2netProcess(const Ser2netProcess &) = delete;
    Ser2netProcess &operator=(const Ser2netProcess &) = delete;

    // False, with the reason in error(), when ser2net is missing or did not listen on every
    // port within 5 s.
    bool started() const { return m_started; }
    QString error() const { return m_error; }
    // The address of the line as a port name: rfc2217://127.0.0.1:PORT or tcp://127.0.0.1:PORT.
    QString address(qsizetype line) const;
    // Ends the server at once, as a crash would; its connections drop.
    void kill();

private:
    bool start();

    QList<Line> m_lines;
    QList<quint16> m_ports;
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_started = false;
    QString m_error;
};
