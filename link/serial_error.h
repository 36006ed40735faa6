#pragma once

#include <QString>
#include <stdexcept>

// An error of the serial layer. It is not handled by the caller's action: it ends the
// action and its text is shown to the user as it stands.
class SerialError : public std::runtime_error
{
public:
    explicit SerialError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};
