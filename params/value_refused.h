#pragma once

#include "link/sendable_text.h"

#include <QString>
#include <stdexcept>

// A value that would change the command line beyond its own argument: it holds a line end,
// a NUL or a character the line cannot carry. Raised before anything is sent; it ends the
// whole user action and its text is shown.
class ValueRefused : public std::runtime_error
{
public:
    explicit ValueRefused(const QString &value)
        : ValueRefused(value, QStringLiteral(u"'%1' 含有無法傳送的字元").arg(escapedText(value)))
    {
    }

    QString value() const { return m_value; }
    QString text() const { return m_text; }

private:
    ValueRefused(const QString &value, const QString &text)
        : std::runtime_error(text.toStdString()), m_value(value), m_text(text)
    {
    }

    QString m_value;
    QString m_text;
};
