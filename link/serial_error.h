#pragma once

#include <QString>
#include <stdexcept>

// An error of the serial layer. It is not handled by the caller's action: it ends the
// action and its text is shown to the user as it stands, in the window with its Chinese
// text first where it has one.
class SerialError : public std::runtime_error
{
public:
    explicit SerialError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    SerialError(const QString &chinese, const QString &text) : SerialError(text)
    {
        m_chinese = chinese;
    }
    // In English, with the port and the system's reason.
    QString text() const { return m_text; }
    // The same in Chinese, without the system's reason, which comes in English; may be empty.
    QString chineseText() const { return m_chinese; }

private:
    QString m_text;
    QString m_chinese;
};
