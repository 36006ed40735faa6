#pragma once

#include "ptable/ptable_messages.h"

struct AppContext;
class QObject;
class QPlainTextEdit;

// PT mode, the page-trigger tables and the single-position page of the second variant.
class PtableController
{
public:
    explicit PtableController(AppContext &context);

    void rgPtmClick();
    void rgPageTriggerTableSelectClick();
    void btnPtGenClick();
    void btnPtTableWriteClick();
    void btnPtTableReadClick();
    void btnPtTableRunClick();
    void btnO1PtpClick(QObject *sender);
    void btnO1PtpRClick(QObject *sender);

private:
    // Output 1 to 4 of the table page's selector, 0 while none is selected.
    int selectedOutput() const;
    QPlainTextEdit *editor() const;
    void showMessages(const PtableMessages &messages);

    AppContext &m_ctx;
};
