#pragma once

#include "app/user_interface.h"

#include <QList>
#include <QStringList>
#include <functional>

// The user interface seam for tests: records every box and dialog, answers from scripts,
// and can run a callback (timer ticks, say) while a box is "open".
class ScriptedUserInterface : public UserInterface
{
public:
    struct Box {
        QString title;
        QString text;
        Icon icon;
        Buttons buttons;
        // The lines under the box's details, if it has any.
        QStringList details = {};
    };
    struct Progress {
        QString action;
        int done;
        int total;
        bool cancellable;
    };
    struct ChoiceList {
        QString caption;
        QString heading;
        QStringList items;
        QString chooseCaption;
        QString cancelCaption;
    };
    struct StatusList {
        QString caption;
        QString heading;
        QStringList lines;
        QString buttonCaption;
    };

    // Answers for the boxes in order; once used up, Ok.
    QList<Button> answers;
    // Paths for the open and save dialogs in order; once used up, "" (cancelled).
    QStringList openNames;
    QStringList saveNames;
    // Texts typed into the password dialog in order, as typed; the dialog lowers their
    // case as the real one does. Once used up, an empty entry.
    QStringList passwords;
    // Runs while a box is open, with the box's index in boxes.
    std::function<void(int)> whileBoxOpen;
    // Runs at every delivery of pending events.
    std::function<void()> onDeliverEvents;
    // Runs at every progress report, after it is recorded.
    std::function<void()> onProgress;
    // What cancelRequested answers, as if Cancel had been pressed; cleared when the
    // progress display ends.
    bool cancelPressed = false;
    // How often the action asked whether Cancel was pressed.
    int cancelAsked = 0;

    QList<Box> boxes;
    QList<StatusList> statusLists;
    QList<ChoiceList> choiceLists;
    // The indices chosen in the choice lists in order; once used up, -1 (cancelled).
    QList<int> choices;
    QStringList fileFilters;
    // The names of the file dialogs shown, in order.
    QStringList fileDialogs;
    int passwordDialogs = 0;
    int aboutShown = 0;
    int deliveries = 0;
    QList<Progress> progress;
    int progressEnded = 0;
    bool progressShown = false;

    Button messageBox(const QString &title, const QString &text, Icon icon,
                      Buttons buttons) override;
    void messageBoxWithDetails(const QString &title, const QString &text, Icon icon,
                               const QStringList &details) override;
    QString openFileName(const QString &dialog, const QString &filter,
                         const QString &defaultSuffix) override;
    QString saveFileName(const QString &dialog, const QString &filter,
                         const QString &defaultSuffix) override;
    QString askPassword() override;
    int chooseFromList(const QString &caption, const QString &heading, const QStringList &items,
                       const QString &chooseCaption, const QString &cancelCaption) override;
    void showStatusList(const QString &caption, const QString &heading, const QStringList &lines,
                        const QString &buttonCaption) override;
    void showAbout() override { ++aboutShown; }
    void deliverPendingEvents() override;
    void showProgress(const QString &action, int done, int total, bool cancellable) override;
    bool cancelRequested() override;
    void endProgress() override;
};
