/*
 * Tests and rewrites text one UTF-16 unit at a time; sendableText accepts an empty text.
 */
#include "link/sendable_text.h"

bool sendableText(QStringView text)
{
    for (const QChar ch : text) {
        if (ch == u'\r' || ch == u'\n' || ch == u'\0' || ch.unicode() > 0xFF)
            return false;
    }
    return true;
}

QString escapedText(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        // The backslash is escaped too, so that a typed "\x0D" shows as "\x5Cx0D" and cannot be
        // mistaken for a carriage return.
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
