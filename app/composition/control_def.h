#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

// The kinds of controls the window is made of.
enum class ControlKind {
    Label,
    Button,
    ToggleButton,
    Edit,
    ComboBox,
    CheckBox,
    RadioButton,
    RadioGroup,
    GroupBox,
    Panel,
    Memo,
    Note,
    Page,
    PageControl,
    StatusBar,
    LogPane,
};

enum ControlFlag {
    NoFlags = 0,
    ReadOnly = 0x1,
    // Borderless and painted in the button-face colour.
    Flat = 0x2,
    // Read-only field in the menu-bar colour.
    MenuColour = 0x4,
    WordWrap = 0x8,
    RedText = 0x10,
    // The parameter-row label font, "MS Sans Serif" 9 px (drawn at 11 px, fonts::sansFont).
    SmallSans = 0x20,
    // 12 px notes.
    Font12 = 0x40,
    Sunken = 0x80,
    Hidden = 0x100,
    Checked = 0x200,
    ScrollBar = 0x400,
    // A label whose text the connection state writes: it keeps its design size instead of
    // sizing itself to its caption.
    FixedSize = 0x800,
    // A drop-down list whose text the user may also type.
    Editable = 0x1000,
    // A drop-down list too narrow for a long text shows its end, not its start.
    ShowsEnd = 0x2000,
};

// One control of the window: its name, kind, parent (empty for the client area),
// design geometry relative to the parent, and design caption. For drop-down lists and
// radio groups, items are the design choices; selected is the index chosen at start.
struct ControlDef {
    QString name;
    ControlKind kind;
    QString parent;
    QRect geometry;
    QString caption;
    int flags = NoFlags;
    QStringList items = {};
    int selected = -1;
};

using ControlTable = std::vector<ControlDef>;
