#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <stdexcept>

// A command may carry printable ASCII only, space to tilde: a line end or NUL would end or
// garble the line, and anything beyond ASCII has no agreed form on the wire.
bool sendableText(QStringView text);

// The first character of the text that a command may not carry, as a code point.
std::optional<char32_t> unsendableCharacter(QStringView text);

// A text that would have carried a character a command may not carry. Nothing has been
// sent when it is raised; it ends the action and its text is shown as it stands.
class CommandRefused : public std::runtime_error
{
public:
    explicit CommandRefused(char32_t character);
    // A mnemonic holding a blank would end where the blank stands: the bus ID would go in
    // there and the rest would be taken for arguments.
    static CommandRefused blankInMnemonic(QStringView mnemonic);
    char32_t character() const { return m_character; }
    QString text() const { return m_text; }

private:
    CommandRefused(char32_t character, const QString &text);

    char32_t m_character;
    QString m_text;
};

// The one message for such a character, in Chinese with its English meaning.
QString refusedCharacterText(char32_t character);

// Raises CommandRefused when the text holds a character a command may not carry.
void checkSendable(QStringView text);

// Every command line the utility sends is put together here: the mnemonic, then each
// argument after one blank. An argument stands verbatim; one holding a character a
// command may not carry, or a mnemonic holding a blank, raises CommandRefused.
QString commandLine(QStringView mnemonic, const QStringList &arguments = {});

// The text with every character outside printable ASCII, and the backslash, written as
// \xHH (\x{HHHH} beyond one byte), fit to be shown in a box or on a terminal.
QString escapedText(QStringView text);
