#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Everything the handlers need from the user besides the main window's own controls:
// modal boxes, file dialogs, the password dialog and the status list. The window uses
// real Qt dialogs; tests script the answers.
class UserInterface
{
public:
    enum class Icon { None, Information, Warning, Error, Question };

    enum Button {
        NoButton = 0x0,
        Ok = 0x1,
        Cancel = 0x2,
        Yes = 0x4,
        No = 0x8,
    };
    using Buttons = int;

    virtual ~UserInterface() = default;

    // Shows a modal box and returns the button that closed it (Ok when closed otherwise
    // and Ok is offered, else the last offered button).
    virtual Button messageBox(const QString &title, const QString &text, Icon icon = Icon::None,
                              Buttons buttons = Ok) = 0;

    // Shows a modal box with one OK button whose details, which the user may open beneath
    // the text, are the given lines.
    virtual void messageBoxWithDetails(const QString &title, const QString &text, Icon icon,
                                       const QStringList &details) = 0;

    // The chosen path, or an empty text when the user cancelled. dialog names the window's
    // file dialog to show, which proposes the folder and name of its own last use. filter
    // uses the "Description|pattern|Description|pattern" form; defaultSuffix has no dot.
    virtual QString openFileName(const QString &dialog, const QString &filter,
                                 const QString &defaultSuffix) = 0;
    virtual QString saveFileName(const QString &dialog, const QString &filter,
                                 const QString &defaultSuffix) = 0;

    // Shows the password dialog modally and returns its entry after it closed, however
    // it was closed; the entry never holds an upper-case letter.
    virtual QString askPassword() = 0;

    // Shows the status list modally with the given window caption, heading, lines and
    // button caption.
    virtual void showStatusList(const QString &caption, const QString &heading,
                                const QStringList &lines, const QString &buttonCaption) = 0;

    // Shows a modal list to choose one item from, with a caption, a heading above the list
    // and the captions of the choosing and the cancelling button; returns the chosen item's
    // index, or -1 when the user cancelled.
    virtual int chooseFromList(const QString &caption, const QString &heading,
                               const QStringList &items, const QString &chooseCaption,
                               const QString &cancelCaption) = 0;

    // Shows the about box modally.
    virtual void showAbout() = 0;

    // Delivers the window's pending events (clicks, timer ticks, repaints) and returns.
    virtual void deliverPendingEvents() = 0;

    // Shows how far a long action has got, done of total steps (total 0: not known), and
    // repaints the window; timer ticks and posted events may run meanwhile. While the
    // display is up the user can do nothing in the window but press its Cancel button,
    // offered when cancellable; it stays up until endProgress.
    virtual void showProgress(const QString &action, int done, int total, bool cancellable) = 0;
    // Whether Cancel was pressed since the display opened.
    virtual bool cancelRequested() = 0;
    virtual void endProgress() = 0;
};
