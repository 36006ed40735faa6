#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What one entry of a text table does to its control.
enum class TextKind {
    // texts[0] becomes the caption or text of the control.
    Caption,
    // texts is the complete ordered list of choices; the list is rebuilt keeping its index.
    Choices,
    // texts are the lines of a note, which is emptied and refilled.
    Note,
    // The main window's base font: texts[0] is the family, charset the character set.
    // control is empty: the entry concerns the window itself.
    BaseFont,
    // The character set of a note's font.
    NoteCharset,
    RedText,
    ButtonFaceBackground,
    Hidden,
    // The connect button: texts[0] while the port is closed, texts[1] while it is open.
    ConnectCaption,
    // The RS485 ID label: texts[0] is the prefix that goes before the bus ID.
    IdLabel,
};

struct TextEntry {
    TextKind kind = TextKind::Caption;
    QString control;
    QStringList texts;
    int charset = 0;
};

using TextTable = QList<TextEntry>;
