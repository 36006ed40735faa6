/*
 * Stands in for the user: each call is recorded or counted, and those that need an answer take the
 * next one from their script or a default once it is used up. Callbacks run inside the calls,
 * after the recording, so a test can look at the state or change it while the code under test
 * waits.
 */
#include "tests/support/scripted_user_interface.h"

UserInterface::Button ScriptedUserInterface::messageBox(const QString &title, const QString &text,
                                                        Icon icon, Buttons buttons)
{
    boxes.append({title, text, icon, buttons});
    // The callback runs before the answer is taken, so it can still add one; a box opened from
    // within it takes its answer first.
    if (whileBoxOpen)
        whileBoxOpen(int(boxes.size()) - 1);
    return answers.isEmpty() ? Ok : answers.takeFirst();
}

void ScriptedUserInterface::messageBoxWithDetails(const QString &title, const QString &text,
                                                  Icon icon, const QStringList &details)
{
    // Recorded with Ok as its button, but takes nothing from answers.
    boxes.append({title, text, icon, Ok, details});
    if (whileBoxOpen)
        whileBoxOpen(int(boxes.size()) - 1);
}

QString ScriptedUserInterface::openFileName(const QString &dialog, const QString &filter,
                                            const QString &)
{
    fileDialogs.append(dialog);
    fileFilters.append(filter);
    return openNames.isEmpty() ? QString() : openNames.takeFirst();
}

QString ScriptedUserInterface::saveFileName(const QString &dialog, const QString &filter,
                                            const QString &)
{
    fileDialogs.append(dialog);
    fileFilters.append(filter);
    return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
}

QString ScriptedUserInterface::askPassword()
{
    ++passwordDialogs;
    return passwords.isEmpty() ? QString() : passwords.takeFirst().toLower();
}

void ScriptedUserInterface::showStatusList(const QString &caption, const QString &heading,
                                           const QStringList &lines, const QString &buttonCaption)
{
    statusLists.append({caption, heading, lines, buttonCaption});
}

int ScriptedUserInterface::chooseFromList(const QString &caption, const QString &heading,
                                          const QStringList &items, const QString &chooseCaption,
                                          const QString &cancelCaption)
{
    choiceLists.append({caption, heading, items, chooseCaption, cancelCaption});
    return choices.isEmpty() ? -1 : choices.takeFirst();
}

void ScriptedUserInterface::deliverPendingEvents()
{
    ++deliveries;
    if (onDeliverEvents)
        onDeliverEvents();
}

void ScriptedUserInterface::showProgress(const QString &action, int done, int total,
                                         bool cancellable)
{
    progress.append({action, done, total, cancellable});
    // Set before the callback, which can then press Cancel for the next cancelRequested to report.
    progressShown = true;
    if (onProgress)
        onProgress();
}

bool ScriptedUserInterface::cancelRequested()
{
    ++cancelAsked;
    // Asking does not clear the press; it holds until endProgress.
    return cancelPressed;
}

void ScriptedUserInterface::endProgress()
{
    ++progressEnded;
    progressShown = false;
    // Keeps a press from cancelling the next action too.
    cancelPressed = false;
}
