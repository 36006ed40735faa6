#include "link/port_address.h"

#include <QHostAddress>

namespace
{

const QLatin1String kSeparator("://");
// A host name is at most this long (RFC 1035), each of its labels at most 63 characters.
constexpr qsizetype kMaxHostName = 253;
constexpr qsizetype kMaxLabel = 63;

QString schemeName(PortAddress::Scheme scheme)
{
    return scheme == PortAddress::Scheme::Rfc2217 ? QStringLiteral("rfc2217")
                                                  : QStringLiteral("tcp");
}

// QChar::isDigit would also accept the digits of other scripts.
bool isAsciiDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

bool isAsciiLetter(QChar ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

// Also true for empty text; parsePortAddress has refused an empty host before it asks.
bool allDigitsOrDots(const QString &text)
{
    for (const QChar ch : text) {
        if (!isAsciiDigit(ch) && ch != u'.')
            return false;
    }
    return true;
}

// Four decimal numbers 0..255 without leading zeros, which some systems would read as octal.
bool validIpv4(const QString &text)
{
    // Empty parts are kept by split, so 1..2.3 yields four parts and fails on the empty one below.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        // Needs text that passed allDigitsOrDots, since toInt gives 0 for letters and they would
        // pass as a number. A single 0 is accepted, 01 is not.
        if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.startsWith(u'0')) ||
            part.toInt() > 255)
            return false;
    }
    return true;
}

// Letters, digits and hyphens in dot-separated labels, no label empty or at an end hyphenated.
bool validHostName(const QString &text)
{
    if (text.isEmpty() || text.size() > kMaxHostName)
        return false;
    // A trailing dot leaves an empty last label, so "host." is refused.
    for (const QString &label : text.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > kMaxLabel || label.startsWith(u'-') ||
            label.endsWith(u'-'))
            return false;
        for (const QChar ch : label) {
            if (!isAsciiLetter(ch) && !isAsciiDigit(ch) && ch != u'-')
                return false;
        }
    }
    return true;
}

// Lets each failed check store its reason and return in one statement; a null problem means the
// caller does not want the reason.
std::optional<PortAddress> refuse(QString *problem, const QString &reason)
{
    if (problem)
        *problem = reason;
    return std::nullopt;
}

} // namespace

QString PortAddress::text() const
{
    return schemeName(scheme) + kSeparator + samePortKey();
}

QString PortAddress::safeName() const
{
    QString safeHost = host;
    // No accepted host name contains an underscore, so the replacement cannot make an IPv6 address
    // look like a host name.
    safeHost.replace(QLatin1Char(':'), QLatin1Char('_'));
    return schemeName(scheme) + QLatin1Char('-') + safeHost + QLatin1Char('-') +
           QString::number(port);
}

QString PortAddress::samePortKey() const
{
    // A colon is enough to tell IPv6, because the parser refuses it in any other host. For fe80::1
    // and port 7001 the result is [fe80::1]:7001; without brackets the port would read as part of
    // the address.
    const bool ipv6 = host.contains(QLatin1Char(':'));
    const QString shownHost = ipv6 ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shownHost + QLatin1Char(':') + QString::number(port);
}

bool isPortAddress(const QString &name)
{
    return name.contains(kSeparator);
}

std::optional<PortAddress> parsePortAddress(const QString &name, QString *problem)
{
    // The first separator counts; a second one falls to the slash check below.
    const qsizetype separator = name.indexOf(kSeparator);
    if (separator < 0)
        return refuse(problem, QStringLiteral("not a network address (rfc2217://HOST:PORT or "
                                              "tcp://HOST:PORT)"));
    PortAddress address;
    const QString scheme = name.left(separator).toLower();
    if (scheme == u"rfc2217")
        address.scheme = PortAddress::Scheme::Rfc2217;
    else if (scheme == u"tcp")
        address.scheme = PortAddress::Scheme::RawTcp;
    else
        return refuse(problem, QStringLiteral("the address must begin with rfc2217:// or tcp://"));

    const QString rest = name.mid(separator + kSeparator.size());
    // Tested before the host is split off: user:word@host:1 would otherwise be reported as an IPv6
    // address without brackets.
    if (rest.contains(QLatin1Char('@')))
        return refuse(problem, QStringLiteral("user names and passwords are not taken; give "
                                              "HOST:PORT only"));
    if (rest.contains(QLatin1Char('/')) || rest.contains(QLatin1Char('?')) ||
        rest.contains(QLatin1Char('#')))
        return refuse(problem, QStringLiteral("nothing may follow HOST:PORT"));

    QString host;
    QString portText;
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < 0)
            return refuse(problem, QStringLiteral("the IPv6 address has no closing bracket"));
        // For [::1]:7001 the closing bracket is at index 4, so three characters from index 1 give
        // ::1. Empty brackets give an empty host, which setAddress refuses.
        host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.startsWith(u':'))
            return refuse(problem, QStringLiteral("the port is missing (HOST:PORT)"));
        portText = after.mid(1);
        if (host.contains(QLatin1Char('%')))
            return refuse(problem, QStringLiteral("an IPv6 address with a zone is not taken"));
        QHostAddress ipv6;
        if (!ipv6.setAddress(host) || ipv6.protocol() != QAbstractSocket::IPv6Protocol)
            return refuse(problem, QStringLiteral("the text in brackets is not an IPv6 address"));
        // Different spellings become one: 0:0:0:0:0:0:0:1 is stored as ::1.
        address.host = ipv6.toString().toLower();
        address.numeric = true;
    } else {
        // Splitting at the last colon leaves the others in the host, so fe80::1:7001 is caught
        // below instead of being guessed at.
        const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
        if (colon < 0)
            return refuse(problem, QStringLiteral("the port is missing (HOST:PORT)"));
        host = rest.left(colon);
        portText = rest.mid(colon + 1);
        if (host.contains(QLatin1Char(':')))
            return refuse(problem,
                          QStringLiteral("an IPv6 address goes in brackets: [ADDRESS]:PORT"));
        if (host.isEmpty())
            return refuse(problem, QStringLiteral("the host is missing (HOST:PORT)"));
        if (allDigitsOrDots(host)) {
            if (!validIpv4(host))
                return refuse(problem, QStringLiteral("the host is not a valid IPv4 address"));
            address.numeric = true;
        } else if (!validHostName(host)) {
            return refuse(problem, QStringLiteral("the host is not a valid host name (letters, "
                                                  "digits, hyphens and dots)"));
        }
        address.host = host.toLower();
    }

    if (portText.isEmpty())
        return refuse(problem, QStringLiteral("the port is missing (HOST:PORT)"));
    // toInt alone would accept a sign or surrounding spaces, such as +80.
    bool digits = true;
    for (const QChar ch : portText)
        digits = digits && isAsciiDigit(ch);
    // Text that is not all digits becomes 0, and toInt returns 0 on overflow, so both fail the
    // range check along with a real port 0. The check also keeps the cast to quint16 from cutting
    // anything off.
    const int port = digits ? portText.toInt() : 0;
    if (port < 1 || port > 65535)
        return refuse(problem, QStringLiteral("the port must be a number from 1 to 65535"));
    address.port = quint16(port);
    return address;
}
