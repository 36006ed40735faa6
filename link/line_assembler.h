#pragma once

#include <QString>

// Builds a text line from received bytes, one byte at a time, into a text the caller
// owns, so that a line begun by one batch of bytes can be finished by the next.
class LineAssembler
{
public:
    enum class EndRule {
        // A line feed ends the line too, except as the first byte taken: that one is the
        // tail of the previous line's CR LF.
        CrOrLf,
        // A line feed is dropped.
        CrOnly,
    };

    LineAssembler(EndRule rule, QString &line) : m_rule(rule), m_line(line) {}

    // True when the byte ended the line; a carriage return always does and is not kept.
    bool take(char byte);

private:
    EndRule m_rule;
    QString &m_line;
    bool m_firstByte = true;
};
