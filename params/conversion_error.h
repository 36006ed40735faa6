#pragma once

#include "link/command_line.h"

#include <QString>
#include <stdexcept>

// A reply that had to be an integer and was not. It ends the whole user action: callers
// let it pass up to the handler that shows its text. A reply of line noise may hold any
// byte, a NUL among them, which would cut the text short wherever it is shown; such bytes
// are written out as \xHH.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &reply)
        : ConversionError(
              reply, QStringLiteral("'%1' is not a valid integer value").arg(escapedText(reply)))
    {
    }

    QString reply() const { return m_reply; }
    QString text() const { return m_text; }

private:
    ConversionError(const QString &reply, const QString &text)
        : std::runtime_error(text.toStdString()), m_reply(reply), m_text(text)
    {
    }

    QString m_reply;
    QString m_text;
};
