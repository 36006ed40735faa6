#pragma once

#include "params/catalogue.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

// How the controls of a row stand in the window.
enum class RowLine {
    // A line of a stacked section: the profile layout gives it its place and widths.
    Stacked,
    // In a group that never shows, a line per channel in the design's columns.
    Hidden,
    // Only the Set and Read buttons, in a group that never shows; the value control stands
    // on the line of the view that joins the row.
    Buttons,
    // A group box of its own, under the one before it down the page.
    Column,
    // Laid out by hand with the other controls of its page.
    Page,
};

// The note under a row's line, "mem" and the row's body, at its design size.
struct RowNote {
    int width = 0;
    int height = 0;
};

// What a row has beyond the naming rule. A name given here replaces the rule's (an empty
// one: the row has no such control); %1 stands for the channel, %2 for the place of a value
// control counted from 1. Captions are the design's, before the window's texts first arrive.
struct RowDetails {
    const char16_t *label = nullptr;
    const char16_t *set = nullptr;
    const char16_t *read = nullptr;
    const char16_t *value = nullptr;
    // Labels after the value controls, one after each, separated by blanks.
    const char16_t *captions = nullptr;
    const char16_t *labelCaption = nullptr;
    // One caption for each channel of the family, separated by blanks.
    const char16_t *setCaption = nullptr;
    const char16_t *readCaption = nullptr;
    // The Read button is a toggle that raises a handler of its own.
    bool readToggles = false;
    // The value control is the page's own (the mode selector), not the line's.
    bool valueApart = false;
    // The second device variant's twin of each channel's line takes the same place, its
    // names with this infix before the body.
    const char16_t *twin = nullptr;
    // The rows whose value controls stand on this line, in order; the view is a line of its
    // own, not a row of the catalogue.
    const char16_t *joins = nullptr;
    RowNote note = {};
};

// One row as the window shows it: its key (the catalogue row's mnemonic, or the name of a
// line that joins rows), its page and group box, how its line stands, the unit after each
// value, the captions of a mask's check boxes, and whether its Set and Read buttons are
// enabled only while a device is connected. The controls are named by the design's rule
// from the key: "lab", "btn" (with "R" for Read), "edt", "cb" or "rg", then the key with a
// capital, the channel where the family has several, and the place where the row has
// several value controls; a unit label is "lab", the value's name without its kind, "E".
struct RowView {
    const char16_t *key;
    const char16_t *page;
    const char16_t *group;
    RowLine line;
    const char16_t *unit;
    const char16_t *boxes;
    bool connected;
    RowDetails details = {};

    QString groupName() const { return QString::fromUtf16(group); }
};

// Every row view, in the order the window builds the rows of each group box.
std::span<const RowView> rowViews();

// The view of a catalogue row or of a joined line; nullptr for another key.
const RowView *rowView(QStringView key);

// The widgets that show one parameter row. A part the row does not have is empty.
struct RowControls {
    QString label;
    QString set;
    QString read;
    // The value controls of the row's fields in field order (see valueControlCount).
    QStringList values;
    // The unit label after each value control that has one; empty where there is none.
    QStringList units;
    // The group box that holds the row.
    QString group;
    // Captions between or after the values (the table-address select's), and the note
    // under the row.
    QStringList captions;
    QString note;
    // The Set and Read buttons are enabled exactly while a device is connected.
    bool connectedOnly = false;
    bool readToggles = false;
};

// How many controls show a field of a row's value: an edit, two edits for a pair, a list
// or a radio group, a box per output of a mask.
int valueControlCount(const ValueField &field);

// The controls of a catalogue row, named by its view.
RowControls rowControls(const ParamRow &row);

// The controls of the second variant's twin of a row's line; empty where the view has none.
RowControls twinControls(const ParamRow &row);

// The controls of a joined line for one channel, with the value controls of the rows it
// joins.
RowControls joinedControls(const RowView &view, int channel);

// The catalogue rows a joined line shows on its line for one channel.
QList<const ParamRow *> joinedRows(const RowView &view, int channel);
