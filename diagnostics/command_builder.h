#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// An argument that would change the line beyond itself: a line end, a NUL or another
// character the line cannot carry. Nothing has been sent when it is raised; it ends the
// user action and its text is shown.
class CommandRefused : public std::runtime_error
{
public:
    explicit CommandRefused(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The one place where the commands of the engineering and self tests are put together:
// the mnemonic and each argument, separated by single blanks. An argument holding a
// character outside printable ASCII raises CommandRefused.
QString buildCommand(const QString &mnemonic, const QStringList &arguments = {});

// The text with every character outside printable ASCII written as \xHH (\x{HHHH} beyond
// one byte), fit to be shown on a terminal or in a box.
QString printableText(const QString &text);
