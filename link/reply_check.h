#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// One command and what came back for it, as the link saw it.
struct Exchange {
    // The command as the caller gave it, without the bus ID.
    QString command;
    // The reply line as received; on RS485 the answering unit's ID still in front.
    QString reply;
    bool rs485 = false;
    // The bus ID the command was addressed to (RS485 only).
    int unit = 0;
    QString port;
    // The reply stopped without its line end: what came is not all of it.
    bool cut = false;
};

// The unit whose ID heads an RS485 reply: the text before the first blank when it is a
// decimal ID as the link sends one (no leading zeros, no plus sign); nothing otherwise.
std::optional<int> answeringUnit(const Exchange &exchange);

// The reply's payload, when one came for this command: on RS485 only from the addressed
// unit. Nothing for silence, an empty line, a reply cut off before its line end, or
// another unit's answer.
std::optional<QString> answer(const Exchange &exchange);

// Whether a reply can stand as a value that the utility reports or keeps: not the
// controller's refusal "ERR", not a bus time-out ("RS485 Timeout..."), and printable ASCII
// only, so that what is kept can be set back as it came.
bool valueText(QStringView payload);

// What went wrong with the exchange, in English, naming the command, the port and, on
// RS485, the unit: "no reply from the device (ifp on PORT)", "no reply from unit 3 (ifp on
// PORT)", "the reply came from unit 5 (ifp on PORT)", "the reply '1' was cut off before its
// line end (ptd 1 on PORT)". Empty when an answer came.
QString missingAnswerText(const Exchange &exchange);

// "ifp: the device answered 'ERR', which is not a value (PORT)", the reply escaped.
QString notAValueText(const Exchange &exchange, const QString &what);

// Whichever of the two applies to the exchange, for a reply that was to be a value.
QString valueFaultText(const Exchange &exchange, const QString &what);
