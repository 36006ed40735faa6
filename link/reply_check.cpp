/*
 * Judges one finished exchange and words what went wrong with it, from the Exchange alone. answer
 * decides whether a payload came for the command; missingAnswerText starts from that verdict and
 * looks for a cause only when there is none, and valueFaultText falls back to notAValueText when
 * an answer did come. Reply text goes through escapedText before it is put into a message.
 */
#include "link/reply_check.h"

#include "link/command_line.h"

namespace
{

QString where(const Exchange &exchange)
{
    return exchange.rs485 ? QStringLiteral("%1, unit %2").arg(exchange.port).arg(exchange.unit)
                          : exchange.port;
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + escapedText(text) + QLatin1Char('\'');
}

} // namespace

std::optional<int> answeringUnit(const Exchange &exchange)
{
    // Only an ID written as the link writes one names a unit, so that a reply headed "03"
    // is not taken for unit 3's when the link would not take its payload.
    const QString head = exchange.reply.section(QLatin1Char(' '), 0, 0);
    bool ok = false;
    const int unit = head.toInt(&ok);
    if (!ok || QString::number(unit) != head)
        return std::nullopt;
    return unit;
}

std::optional<QString> answer(const Exchange &exchange)
{
    if (exchange.cut)
        return std::nullopt;
    if (!exchange.rs485) {
        if (exchange.reply.isEmpty())
            return std::nullopt;
        return exchange.reply;
    }
    // The ID is compared as the text it was sent as, as the link takes the payload.
    const qsizetype space = exchange.reply.indexOf(QLatin1Char(' '));
    // For unit 3, "3 1200" gives "1200"; "3" and "3 " give nothing, so a payload returned here is
    // never empty. Later blanks stay in it.
    if (space < 0 || exchange.reply.left(space) != QString::number(exchange.unit) ||
        space + 1 >= exchange.reply.size())
        return std::nullopt;
    return exchange.reply.mid(space + 1);
}

bool valueText(QStringView payload)
{
    return payload != u"ERR" && !payload.startsWith(u"RS485 Timeout") && sendableText(payload);
}

QString missingAnswerText(const Exchange &exchange)
{
    if (answer(exchange))
        return {};
    const QString about =
        QStringLiteral(" (%1 on %2)").arg(escapedText(exchange.command), exchange.port);
    // A cut reply is named first: what is left of it, say "1" from "12 500", could pass for
    // another unit's ID.
    if (exchange.cut)
        return QStringLiteral("the reply %1 was cut off before its line end")
                   .arg(quoted(exchange.reply)) +
               about;
    if (exchange.rs485) {
        const std::optional<int> unit = answeringUnit(exchange);
        if (unit && *unit != exchange.unit)
            return QStringLiteral("the reply came from unit %1").arg(*unit) + about;
        if (!exchange.reply.isEmpty() && !unit)
            return QStringLiteral("the reply %1 carries no unit ID").arg(quoted(exchange.reply)) +
                   about;
        // Here the ID is the addressed unit's, so only the payload is lacking.
        if (!exchange.reply.isEmpty())
            return QStringLiteral("unit %1 answered with nothing").arg(exchange.unit) + about;
        return QStringLiteral("no reply from unit %1").arg(exchange.unit) + about;
    }
    return QStringLiteral("no reply from the device") + about;
}

QString notAValueText(const Exchange &exchange, const QString &what)
{
    // All three texts go in with one arg call, so a percent sign in the reply is not taken for a
    // place marker.
    return QStringLiteral("%1: the device answered %2, which is not a value (%3)")
        .arg(escapedText(what), quoted(answer(exchange).value_or(exchange.reply)), where(exchange));
}

QString valueFaultText(const Exchange &exchange, const QString &what)
{
    const QString missing = missingAnswerText(exchange);
    return missing.isEmpty() ? notAValueText(exchange, what) : missing;
}
