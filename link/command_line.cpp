/*
 * Checks command text, builds command lines and words the refusals. unsendableCharacter holds the
 * scan that the other checks rest on; commandLine runs it on each part before appending it, and a
 * bad part leaves as a CommandRefused exception. escapedText is separate and serves display.
 */
#include "link/command_line.h"

namespace
{

bool printableAscii(char32_t code)
{
    return code >= 0x20 && code < 0x7F;
}

QString codePointName(char32_t code)
{
    // Pads to at least four digits: a tab gives U+0009, while U+1F600 keeps its five.
    const QString number =
        QString::number(quint32(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    const QString name = QStringLiteral("U+") + number;
    // A character that prints is shown too, so that the user can find it in the text.
    const bool prints = code > 0x9F && QChar::isPrint(code) && !QChar::isSpace(code);
    if (!prints)
        return name;
    return QLatin1Char('\'') + QString::fromUcs4(&code, 1) + QStringLiteral("' (") + name +
           QLatin1Char(')');
}

} // namespace

std::optional<char32_t> unsendableCharacter(QStringView text)
{
    // Decoding to code points first joins surrogate pairs, so an emoji is reported as one
    // character and not as half of one.
    for (const char32_t code : text.toUcs4()) {
        if (!printableAscii(code))
            return code;
    }
    return std::nullopt;
}

bool sendableText(QStringView text)
{
    return !unsendableCharacter(text);
}

QString refusedCharacterText(char32_t character)
{
    const QString name = codePointName(character);
    // The single arg call fills both places marked %1.
    return QStringLiteral(u"指令含有無法傳送的字元 %1 (a command may hold printable ASCII only; "
                          u"%1 cannot be sent)")
        .arg(name);
}

CommandRefused::CommandRefused(char32_t character)
    : CommandRefused(character, refusedCharacterText(character))
{
}

CommandRefused::CommandRefused(char32_t character, const QString &text)
    : std::runtime_error(text.toStdString()), m_character(character), m_text(text)
{
}

CommandRefused CommandRefused::blankInMnemonic(QStringView mnemonic)
{
    const QString shown = QLatin1Char('\'') + escapedText(mnemonic) + QLatin1Char('\'');
    // The blank is reported as the character although it is sendable in an argument; only its
    // place in the mnemonic is wrong.
    return CommandRefused(
        U' ', QStringLiteral(u"指令代號 %1 含有空白 (the mnemonic %1 holds a blank)").arg(shown));
}

void checkSendable(QStringView text)
{
    if (const auto character = unsendableCharacter(text))
        throw CommandRefused(*character);
}

QString commandLine(QStringView mnemonic, const QStringList &arguments)
{
    checkSendable(mnemonic);
    if (mnemonic.contains(u' '))
        throw CommandRefused::blankInMnemonic(mnemonic);
    QString line = mnemonic.toString();
    // Blanks inside an argument pass, so "1 2" gives the same line as "1" and "2". An empty
    // argument still adds its blank.
    for (const QString &argument : arguments) {
        checkSendable(argument);
        line += QLatin1Char(' ') + argument;
    }
    return line;
}

QString escapedText(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    // This walks UTF-16 units, so U+1F600 comes out as two escapes, \x{D83D}\x{DE00}.
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        // The backslash is escaped too, as \x5C, so that one in the text cannot be taken for the
        // start of an escape.
        if (code >= 0x20 && code < 0x7F && code != u'\\') {
            shown += ch;
            continue;
        }
        const bool wide = code > 0xFF;
        const QString hex = QString::number(code, 16).toUpper().rightJustified(wide ? 4 : 2, u'0');
        shown += QStringLiteral("\\x");
        if (wide)
            shown += u'{' + hex + u'}';
        else
            shown += hex;
    }
    return shown;
}
