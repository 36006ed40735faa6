/*
 * Turns a composition table into live widgets. build goes through the table in order: it looks the
 * parent up by name, lets create make the widget for its kind, then names it, places it, gives it
 * its look and registers it. A parent must therefore stand before its children, in this table or
 * in one built earlier with the same registry. What create sets on a font or palette is the
 * starting point that applyLook and the caption fit change afterwards.
 */
#include "app/composition/control_builder.h"

#include "app/composition/caption_fits.h"
#include "app/composition/fonts.h"
#include "app/name_registry.h"
#include "app/widgets/combo_box.h"
#include "app/widgets/group_frame_style.h"
#include "app/widgets/label_fit.h"
#include "app/widgets/log_pane.h"
#include "app/widgets/radio_group.h"
#include "app/widgets/status_bar.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace
{

QPlainTextEdit *makeMemo(const ControlDef &def, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    // Lines do not wrap and the horizontal bar is off, so a line wider than the memo runs on past
    // its edge.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy((def.flags & ScrollBar) ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

// A borderless, read-only hint in the button-face colour.
QPlainTextEdit *makeNote(QWidget *parent)
{
    auto *note = new QPlainTextEdit(parent);
    note->setReadOnly(true);
    note->setFrameShape(QFrame::NoFrame);
    note->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A text document has a margin of its own by default; without it the note's text gets the full
    // width and height of its rectangle.
    note->document()->setDocumentMargin(0);
    QPalette palette = note->palette();
    // The text area is painted with Base, so giving that role the button colour lets the note
    // blend into its surroundings.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    note->setPalette(palette);
    return note;
}

} // namespace

ControlBuilder::ControlBuilder(QWidget *client, NameRegistry &names, TrafficLog &log)
    : m_client(client), m_names(names), m_log(log)
{
}

void ControlBuilder::build(const ControlTable &table)
{
    for (const ControlDef &def : table) {
        // An empty parent name means the client widget; any other name must already be registered.
        QWidget *parent = def.parent.isEmpty() ? m_client : m_names.get<QWidget>(def.parent);
        Q_ASSERT_X(parent, "ControlBuilder", "a parent is created before its children");
        QWidget *widget = create(def, parent);
        // The name has to be set before the widget goes to m_names.add, which is given no separate
        // name.
        widget->setObjectName(def.name);
        const CaptionFit *fit = captionFit(def.name);
        // A page is sized by its tab widget, so a geometry set here would not last. For the other
        // kinds a valid rectangle in the fit replaces the design's, and a fit that only stretches
        // the font leaves it.
        if (def.kind != ControlKind::Page)
            widget->setGeometry(fit && fit->geometry.isValid() ? fit->geometry : def.geometry);
        applyLook(widget, def);
        // Must follow applyLook, which may give the widget a whole new font and would drop the
        // stretch.
        if (fit && fit->stretch != QFont::Unstretched) {
            QFont font = widget->font();
            font.setStretch(fit->stretch);
            widget->setFont(font);
        }
        // A child hidden explicitly stays hidden when its parent is shown later.
        if (def.flags & Hidden)
            widget->hide();
        if (auto *label = qobject_cast<QLabel *>(widget); label && !(def.flags & FixedSize))
            markAutoSize(label);
        m_names.add(widget);
    }
}

QWidget *ControlBuilder::create(const ControlDef &def, QWidget *parent)
{
    switch (def.kind) {
    case ControlKind::Label: {
        auto *label = new QLabel(def.caption, parent);
        label->setWordWrap(def.flags & WordWrap);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::Button:
        return new QPushButton(def.caption, parent);
    case ControlKind::ToggleButton: {
        auto *button = new QPushButton(def.caption, parent);
        button->setCheckable(true);
        return button;
    }
    case ControlKind::Edit: {
        auto *edit = new QLineEdit(def.caption, parent);
        // MenuColour makes the field read-only by itself, without the ReadOnly flag.
        edit->setReadOnly(def.flags & (ReadOnly | MenuColour));
        if (def.flags & (Flat | MenuColour)) {
            QPalette palette = edit->palette();
            // With both flags set, Flat decides the colour.
            palette.setColor(QPalette::Base, palette.color((def.flags & Flat) ? QPalette::Button
                                                                              : QPalette::Window));
            edit->setPalette(palette);
        }
        edit->setFrame(!(def.flags & Flat));
        return edit;
    }
    case ControlKind::ComboBox: {
        auto *combo = new ComboBox(parent);
        combo->setShowsEnd(def.flags & ShowsEnd);
        if (def.flags & Editable) {
            combo->setEditable(true);
            // What is typed is taken as it stands; it does not become an item of the list.
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
        combo->addItems(def.items);
        // Must follow addItems, since an index needs its item. Filling an empty list selects the
        // first entry, so the default of -1 also has work to do: it clears that choice.
        combo->setCurrentIndex(def.selected);
        return combo;
    }
    case ControlKind::CheckBox: {
        auto *box = new QCheckBox(def.caption, parent);
        box->setChecked(def.flags & Checked);
        return box;
    }
    case ControlKind::RadioButton: {
        auto *button = new QRadioButton(def.caption, parent);
        button->setChecked(def.flags & Checked);
        return button;
    }
    case ControlKind::RadioGroup: {
        auto *group = new RadioGroup(parent);
        // setStyle takes no ownership, so the style has to outlive the group.
        group->setStyle(groupFrameStyle());
        group->setTitle(def.caption);
        group->setItems(def.items);
        group->setItemIndex(def.selected);
        return group;
    }
    case ControlKind::GroupBox: {
        auto *group = new QGroupBox(def.caption, parent);
        group->setStyle(groupFrameStyle());
        return group;
    }
    case ControlKind::Panel: {
        auto *panel = new QFrame(parent);
        if (def.flags & Sunken) {
            panel->setFrameShape(QFrame::Panel);
            panel->setFrameShadow(QFrame::Sunken);
            // The forced-output rows are narrow; the Kai page font would cut their captions.
            panel->setFont(fonts::sansFont(9));
        }
        return panel;
    }
    case ControlKind::Memo:
        return makeMemo(def, parent);
    case ControlKind::Note:
        return makeNote(parent);
    case ControlKind::Page: {
        auto *page = new QWidget(parent);
        auto *tabs = qobject_cast<QTabWidget *>(parent);
        Q_ASSERT_X(tabs, "ControlBuilder", "a page belongs to a page control");
        // Tabs appear in the order in which their pages stand in the table.
        tabs->addTab(page, def.caption);
        return page;
    }
    case ControlKind::PageControl: {
        auto *tabs = new QTabWidget(parent);
        // Controls on the pages inherit this font unless they are given one of their own.
        tabs->setFont(fonts::pageFont());
        return tabs;
    }
    case ControlKind::StatusBar:
        return new StatusBar({200, 200, 400}, parent);
    case ControlKind::LogPane:
        return new LogPane(m_log, parent);
    }
    // Each listed kind has returned above; this keeps the result from being null for a value
    // outside the enum.
    return new QWidget(parent);
}

void ControlBuilder::applyLook(QWidget *widget, const ControlDef &def)
{
    if (def.flags & SmallSans)
        widget->setFont(fonts::sansFont(9));
    // Starts from the font the widget has by now, so together with SmallSans it keeps that face
    // and changes the size to 12 px.
    if (def.flags & Font12) {
        QFont font = widget->font();
        font.setPixelSize(12);
        widget->setFont(font);
    }
    // Labels draw their text with WindowText, edit fields and memos with Text, so setting both
    // covers either sort. The widget's own palette is changed, which keeps a background colour set
    // in create.
    if (def.flags & RedText) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        palette.setColor(QPalette::Text, Qt::red);
        widget->setPalette(palette);
    }
}
