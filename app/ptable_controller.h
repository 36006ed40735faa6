#pragma once

#include "ptable/ptable_messages.h"

struct AppContext;
struct Binding;
class QLineEdit;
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
    void btnO1PtpClick(const Binding &binding);
    void btnO1PtpRClick(const Binding &binding);

private:
    // Output 1 to 4 of the table page's selector, 0 while none is selected.
    int selectedOutput() const;
    QPlainTextEdit *editor() const;
    // The edit of output n's single trigger position; nullptr for another number.
    QLineEdit *singlePositionEdit(int n) const;
    void showMessages(const PtableMessages &messages);

    AppContext &m_ctx;
};
