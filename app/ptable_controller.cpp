/*
 * Moves page-trigger tables between the editor, the device link and a copy per output in the
 * window state. A handler takes its output from the page's selector or from the binding's number,
 * lets the ptable functions generate or transfer, then shows the messages that come back. Written
 * and read lines end up in pageTables[n - 1], and choosing an output fills the editor from there.
 * Generated text goes to the editor alone and belongs to no output until it is written.
 */
#include "app/ptable_controller.h"

#include "app/app_context.h"
#include "app/cancel_texts.h"
#include "app/control_map.h"
#include "app/handler_table.h"
#include "app/long_action.h"
#include "app/widgets/radio_group.h"
#include "ptable/generator.h"
#include "ptable/pt_mode.h"
#include "ptable/single_position.h"
#include "ptable/table_read.h"
#include "ptable/table_text.h"
#include "ptable/table_write.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

PtableController::PtableController(AppContext &context) : m_ctx(context) {}

// The radio group counts from 0 and outputs from 1, so index 2 gives output 3. An index of -1 or
// above 3 gives 0, on which the handlers do nothing.
int PtableController::selectedOutput() const
{
    const int k = m_ctx.names.get<RadioGroup>(u"rgPageTriggerTableSelect"_s)->itemIndex();
    return k >= 0 && k <= 3 ? k + 1 : 0;
}

QLineEdit *PtableController::singlePositionEdit(int n) const
{
    // Checked before the map look-up; the single-position handlers also rely on the nullptr to
    // stop before they use n - 1 as an index.
    if (n < 1 || n > 4)
        return nullptr;
    return m_ctx.names.get<QLineEdit>(ControlMap::instance().singlePosition(n).edit);
}

QPlainTextEdit *PtableController::editor() const
{
    return m_ctx.names.get<QPlainTextEdit>(u"memPtTable"_s);
}

void PtableController::showMessages(const PtableMessages &messages)
{
    for (const PtableNote &note : messages) {
        const PtableMessageText shown = ptableMessageText(note);
        m_ctx.ui.messageBox(shown.caption, shown.text,
                            shown.error ? UserInterface::Icon::Error : UserInterface::Icon::None);
    }
}

void PtableController::rgPtmClick()
{
    const int mode = m_ctx.names.get<RadioGroup>(u"rgPtm"_s)->itemIndex();
    auto *single = m_ctx.names.get<QGroupBox>(u"gbPageTrigger1"_s);
    auto *table = m_ctx.names.get<QGroupBox>(u"gbPageTrigger2"_s);
    if (mode == 0) {
        table->show();
        single->hide();
    } else if (mode == 1) {
        single->show();
        table->hide();
        rgPageTriggerTableSelectClick();
    } else {
        return;
    }
    // While ptmUpdating is set, or for a profile whose mode is not written, the click just
    // switches the group boxes and sends nothing. An index other than 0 or 1 has already returned
    // above.
    if (!m_ctx.state.ptmUpdating && ptModeWritten(m_ctx.state.profileIndex))
        writePtMode(m_ctx.link, mode);
}

// The table page's shared edits and editor always show the selected output's values.
void PtableController::rgPageTriggerTableSelectClick()
{
    const int n = selectedOutput();
    if (n == 0)
        return;
    // For output 2 the texts come from edtPtd2 and edtPtl2, and the lines from pageTables[1].
    const QString pin = QString::number(n);
    m_ctx.names.get<QLineEdit>(u"edtPtd"_s)
        ->setText(m_ctx.names.get<QLineEdit>(u"edtPtd"_s + pin)->text());
    m_ctx.names.get<QLineEdit>(u"edtPtl"_s)
        ->setText(m_ctx.names.get<QLineEdit>(u"edtPtl"_s + pin)->text());
    editor()->setPlainText(tableText(m_ctx.state.pageTables[n - 1]));
}

void PtableController::btnPtGenClick()
{
    const auto field = [this](int i) {
        return m_ctx.names.get<QLineEdit>(u"edtPtTable"_s + QString::number(i))->text();
    };
    const GenerateOutcome outcome = generateTable(field(1), field(2), field(3));
    if (outcome.replaceEditor)
        editor()->setPlainText(tableText(outcome.lines));
    showMessages(outcome.messages);
    // Thrown last, because the exception leaves the handler: any sooner and the editor update or
    // the messages would be skipped.
    if (outcome.conversionError)
        throw *outcome.conversionError;
}

void PtableController::btnPtTableWriteClick()
{
    const int n = selectedOutput();
    if (n == 0)
        return;
    // Taken once before the transfer, so that the lines stored afterwards are the very ones handed
    // to writeTable.
    const QStringList lines = tableLines(editor()->toPlainText());
    // Declared outside the block, which ends the long action before a message box opens.
    TableWriteOutcome outcome;
    {
        LongAction action(m_ctx, controlCaption(m_ctx, u"btnPtTableWrite"_s));
        outcome =
            writeTable(m_ctx.link, n, lines, m_ctx.state.silentTableTransfer, action.report());
    }
    showMessages(outcome.messages);
    // Without written, the stored copy keeps its earlier lines.
    if (outcome.written)
        m_ctx.state.pageTables[n - 1] = lines;
}

void PtableController::btnPtTableReadClick()
{
    const int n = selectedOutput();
    if (n == 0)
        return;
    // With tableReadLeavesEditor set, the editor is neither cleared nor refilled, but the stored
    // copy is still replaced.
    const bool showRead = !m_ctx.state.tableReadLeavesEditor;
    if (showRead)
        editor()->clear();
    const bool silent = m_ctx.state.silentTableTransfer;
    TableReadOutcome outcome;
    {
        // Within a synchronisation (silent) a table is one step, read whole: its Cancel
        // comes between the steps.
        LongAction action(m_ctx, controlCaption(m_ctx, u"btnPtTableRead"_s), 0, true);
        outcome = readTable(m_ctx.link, n, silent, action.report(),
                            silent ? StopRequest() : action.stopRequest());
    }
    if (showRead)
        editor()->setPlainText(tableText(outcome.lines));
    showMessages(outcome.messages);
    if (outcome.end == ReadEnd::Stopped)
        m_ctx.ui.messageBox(cancel_text::caption(),
                            cancel_text::tableRead(int(outcome.lines.size())),
                            UserInterface::Icon::Warning);
    // Reached however the read ended: after a stop the copy holds the lines the outcome carries,
    // whose number the warning gave.
    m_ctx.state.pageTables[n - 1] = outcome.lines;
}

void PtableController::btnPtTableRunClick()
{
    if (const int n = selectedOutput())
        reloadTable(m_ctx.link, n);
}

void PtableController::btnO1PtpClick(const Binding &binding)
{
    const int n = binding.number;
    auto *edit = singlePositionEdit(n);
    if (!edit)
        return;
    const QString position = edit->text();
    const SinglePositionSetOutcome outcome = setSinglePosition(m_ctx.link, n, position);
    showMessages(outcome.messages);
    // Messages appear either way, but the editor and the stored table change only when the
    // position was set.
    if (!outcome.done)
        return;
    editor()->setPlainText(tableText(outcome.table));
    m_ctx.state.pageTables[n - 1] = outcome.table;
}

void PtableController::btnO1PtpRClick(const Binding &binding)
{
    const int n = binding.number;
    auto *edit = singlePositionEdit(n);
    if (!edit)
        return;
    editor()->clear();
    const SinglePositionReadOutcome outcome =
        readSinglePosition(m_ctx.link, n, m_ctx.state.silentTableTransfer);
    editor()->setPlainText(tableText(outcome.lines));
    showMessages(outcome.messages);
    // The outcome may carry no position; the edit then keeps its text, while the lines read are
    // still shown and stored.
    if (outcome.position)
        edit->setText(*outcome.position);
    m_ctx.state.pageTables[n - 1] = outcome.lines;
}
