#pragma once

#include "app/user_interface.h"

class QFileDialog;
class QWidget;
class ProgressWindow;
class TfrmAboutKor;
class TfrmDebug;
class TfrmList;

// The user interface seam over real modal Qt dialogs and the three secondary windows.
class QtUserInterface : public UserInterface
{
public:
    QtUserInterface() = default;

    // The windows come into being after the main window, so they are handed over later.
    void setWindows(QWidget *mainWindow, TfrmAboutKor *about, TfrmList *list, TfrmDebug *debug);
    // Hands over the main window only: the about box, the status list and the password
    // dialog are made as its children when first shown, not at start.
    void setMainWindow(QWidget *mainWindow);

    Button messageBox(const QString &title, const QString &text, Icon icon,
                      Buttons buttons) override;
    void messageBoxWithDetails(const QString &title, const QString &text, Icon icon,
                               const QStringList &details) override;
    QString openFileName(const QString &dialog, const QString &filter,
                         const QString &defaultSuffix) override;
    QString saveFileName(const QString &dialog, const QString &filter,
                         const QString &defaultSuffix) override;
    QString askPassword() override;
    void showStatusList(const QString &caption, const QString &heading, const QStringList &lines,
                        const QString &buttonCaption) override;
    int chooseFromList(const QString &caption, const QString &heading, const QStringList &items,
                       const QString &chooseCaption, const QString &cancelCaption) override;
    void showAbout() override;
    void deliverPendingEvents() override;
    void showProgress(const QString &action, int done, int total, bool cancellable) override;
    bool cancelRequested() override;
    void endProgress() override;

    // "Description|pattern|…" as a list of Qt name filters "Description (pattern)".
    static QStringList nameFilters(const QString &filter);

private:
    QString runFileDialog(const QString &name, const QString &filter, const QString &defaultSuffix);
    TfrmAboutKor *about();
    TfrmList *list();
    TfrmDebug *debug();

    QWidget *m_mainWindow = nullptr;
    TfrmAboutKor *m_about = nullptr;
    TfrmList *m_list = nullptr;
    TfrmDebug *m_debug = nullptr;
    ProgressWindow *m_progress = nullptr;
    bool m_makeWindows = false;
};
