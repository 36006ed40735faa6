#pragma once

#include <QString>
#include <optional>

// The port of a serial device server on the network, named rfc2217://HOST:PORT (Telnet with
// the com port option, which carries the line settings) or tcp://HOST:PORT (raw TCP at the
// server's own line settings). HOST is an IPv4 address, an IPv6 address in brackets or a
// host name.
struct PortAddress {
    enum class Scheme { Rfc2217, RawTcp };

    Scheme scheme = Scheme::Rfc2217;
    // In lower case; an IPv6 address without its brackets, in its shortest form.
    QString host;
    quint16 port = 0;
    // The host is an IPv4 or IPv6 address and needs no lookup.
    bool numeric = false;

    // The address as the utility writes it: scheme://host:port, IPv6 in brackets.
    QString text() const;
    // A form fit for a file name and the report's port column, distinct for every address:
    // scheme-host-port, the colons of an IPv6 address written as underscores (for example
    // rfc2217-host-7001, tcp-192.168.1.20-4001, rfc2217-fe80__1-7001).
    QString safeName() const;
    // What two addresses share exactly when they name the same server port: host:port. The
    // scheme is left out, since one server port speaks one of the two; host names are not
    // looked up.
    QString samePortKey() const;

    bool operator==(const PortAddress &) const = default;
};

// Whether the port name is a network address (it has a scheme://), well formed or not.
bool isPortAddress(const QString &name);

// The address a port name gives; nothing, with the reason in `problem` when given, when the
// name is not a well-formed address. The reason does not repeat the name.
std::optional<PortAddress> parsePortAddress(const QString &name, QString *problem = nullptr);
