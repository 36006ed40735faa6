/*
 * Ties every handler name to a function that runs the right method on the right object, and to the
 * controls that raise it. A caller finds a row with findHandler, looks up the control with
 * HandlerRow::sender, puts that sender's binding into a HandlerEvent and invokes the row's call.
 * From there call, run, ownerOf and eventArgument pick the object and the one argument the
 * method's signature asks for. The binding is taken from the event and not looked up again, so a
 * handler sees defaults if the event was filled without it.
 */
#include "app/handler_table.h"

#include "app/control_map.h"
#include "app/controllers.h"
#include "app/main_window.h"

#include <QAction>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace
{

// Depends on a type so that the static_assert below is judged only when a handler with an
// unsupported parameter is instantiated; a plain false could stop the build even without one.
template <class> inline constexpr bool kUnsupported = false;

// The part of an event that a handler's parameter asks for.
template <class Arg> Arg eventArgument(const HandlerEvent &event)
{
    // The match is on the exact type: a Binding taken by value, for instance, does not compile. A
    // QAction * is null when the sender is no action, and the two reference forms point into the
    // event, so they last only as long as it does.
    if constexpr (std::is_same_v<Arg, QObject *>)
        return event.sender;
    else if constexpr (std::is_same_v<Arg, QAction *>)
        return qobject_cast<QAction *>(event.sender);
    else if constexpr (std::is_same_v<Arg, QChar>)
        return event.key;
    else if constexpr (std::is_same_v<Arg, qint64>)
        return event.count;
    else if constexpr (std::is_same_v<Arg, const Binding &>)
        return event.binding;
    else if constexpr (std::is_same_v<Arg, const HandlerEvent &>)
        return event;
    else
        static_assert(kUnsupported<Arg>,
                      "a handler takes its sender, a typed key, a count, its binding or the event");
}

template <class Owner> Owner &ownerOf(TForm1 &form)
{
    // The choice is made at compile time, so controller is never instantiated for the window
    // itself.
    if constexpr (std::is_same_v<Owner, TForm1>)
        return form;
    else
        return form.controller<Owner>();
}

// Overload resolution on the method pointer chooses between this form and the next. A handler must
// return void, be non-const and take at most one parameter to fit either.
template <class Owner> void run(TForm1 &form, void (Owner::*method)(), const HandlerEvent &)
{
    (ownerOf<Owner>(form).*method)();
}

template <class Owner, class Arg>
void run(TForm1 &form, void (Owner::*method)(Arg), const HandlerEvent &event)
{
    (ownerOf<Owner>(form).*method)(eventArgument<Arg>(event));
}

// The method is a template argument, not a stored value, so each handler gets a plain function of
// its own whose address fits HandlerCall, with no object or capture to keep alive.
template <auto Method> void call(TForm1 &form, const HandlerEvent &event)
{
    run(form, Method, event);
}

// A handler's name and its method, written once so that the two cannot drift apart.
#define HANDLER(Owner, method) QStringLiteral(#method), &call<&Owner::method>

// The controls of a family numbered 1 to 4, each bound to its number.
std::vector<Sender> numbered(const QString &prefix, const QString &suffix = {})
{
    // The number sits between prefix and suffix: btnLT with Pulse gives btnLT1Pulse bound to 1, up
    // to btnLT4Pulse bound to 4.
    std::vector<Sender> senders;
    for (int n = 1; n <= 4; ++n)
        senders.push_back({prefix + QString::number(n) + suffix, {.number = n}});
    return senders;
}

// The Set or Read buttons of the parameter rows, each bound to its row. The position
// row's continuous-read toggle raises a handler of its own.
std::vector<Sender> rowButtons(bool read)
{
    const ControlMap &map = ControlMap::instance();
    std::vector<Sender> senders;
    for (const ParamRow *row : map.rows()) {
        const RowControls &controls = map.row(row->key());
        const QString &name = read ? controls.read : controls.set;
        // A row without a button on this side has an empty name and adds no sender. The toggle
        // test applies to reading only, so such a row still gets its Set button.
        if (!name.isEmpty() && !(read && controls.readToggles))
            senders.push_back({name, {.row = row, .read = read}});
    }
    return senders;
}

// The buttons that set and read the X and Y selects of an LT output together.
std::vector<Sender> combinedButtons()
{
    std::vector<Sender> senders;
    // One handler serves both directions here, so all eight buttons go into one list and read
    // tells them apart: number 2 appears once with read false and once with read true.
    for (const bool read : {false, true}) {
        for (int n = 1; n <= 4; ++n) {
            const CombinedControls &line = ControlMap::instance().combined(n);
            senders.push_back({read ? line.read : line.set, {.number = n, .read = read}});
        }
    }
    return senders;
}

// The three choices of every forced-output row of the groups, each bound to its row and
// the state it selects.
std::vector<Sender> forcedChoices(std::initializer_list<RowGroup> groups)
{
    std::vector<Sender> senders;
    for (const RowGroup group : groups) {
        // The address of the row is stored in a table that lasts as long as the program, so the
        // rows that forcedRows hands out have to stay in place.
        for (const ForcedRow &row : forcedRows(group)) {
            for (const ForcedState state : {ForcedState::Normal, ForcedState::On, ForcedState::Off})
                senders.push_back(
                    {ControlMap::instance().radio(row, state), {.forced = &row, .state = state}});
        }
    }
    return senders;
}

// Binds only the row. The state stays at its default, Normal, and tells a pulse handler nothing
// about the row's current choice.
std::vector<Sender> pulseButtons(RowGroup group)
{
    std::vector<Sender> senders;
    for (const ForcedRow &row : forcedRows(group))
        senders.push_back({ControlMap::instance().pulseButton(row), {.forced = &row}});
    return senders;
}

// Set and Read raise different handlers here, so each call gives just one half, four buttons,
// unlike combinedButtons.
std::vector<Sender> singlePositionButtons(bool read)
{
    std::vector<Sender> senders;
    for (int n = 1; n <= 4; ++n) {
        const SinglePositionControls &row = ControlMap::instance().singlePosition(n);
        senders.push_back({read ? row.read : row.set, {.number = n, .read = read}});
    }
    return senders;
}

std::vector<HandlerRow> makeTable()
{
    using E = EventKind;
    // HANDLER expands to two values, the name and the call, so each entry follows the member order
    // of HandlerRow. A sender given as a bare name gets an empty binding: no row, number 0, read
    // false. For the two btnSyn buttons read carries the direction, true from driver to UI.
    return {
        {HANDLER(ParameterController, btnSetClick), E::Click, rowButtons(false)},
        {HANDLER(ParameterController, btnGetClick), E::Click, rowButtons(true)},
        {HANDLER(ParameterController, btnLtxyClick), E::Click, combinedButtons()},
        {HANDLER(ParameterController, btnGpTimerClick), E::Click, {u"btnGpTimer"_s}},
        {HANDLER(ParameterController, btnPtdClick), E::Click, {u"btnPtd"_s}},
        {HANDLER(ParameterController, btnPtdRClick), E::Click, {u"btnPtdR"_s}},
        {HANDLER(ParameterController, btnPtlClick), E::Click, {u"btnPtl"_s}},
        {HANDLER(ParameterController, btnPtlRClick), E::Click, {u"btnPtlR"_s}},
        {HANDLER(SyncController, btnSynClick),
         E::Click,
         {{u"btnSynDriverToUi"_s, {.read = true}}, {u"btnSynUiToDriver"_s, {.read = false}}}},
        {HANDLER(BackupController, btnBackUpToFileClick), E::Click, {u"btnBackUpToFile"_s}},
        {HANDLER(BackupController, btnBackUpFormFileClick), E::Click, {u"btnBackUpFormFile"_s}},
        {HANDLER(ConnectionController, cbComportEnter), E::FocusEnter, {u"cbComport"_s}},
        {HANDLER(ConnectionController, btnComportClick), E::Click, {u"btnComport"_s}},
        {HANDLER(ConnectionController, btnRs485SetClick), E::Click, {u"btnRs485Set"_s}},
        {HANDLER(ConnectionController, btnRs485ScanClick), E::Click, {u"btnRs485Scan"_s}},
        {HANDLER(ConnectionController, cbCmdSumSelect), E::Pick, {u"cbCmdSum"_s}},
        {HANDLER(PtableController, rgPtmClick), E::SelectionChange, {u"rgPtm"_s}},
        {HANDLER(PtableController, rgPageTriggerTableSelectClick),
         E::SelectionChange,
         {u"rgPageTriggerTableSelect"_s}},
        {HANDLER(PtableController, btnPtGenClick), E::Click, {u"btnPtGen"_s}},
        {HANDLER(PtableController, btnPtTableWriteClick), E::Click, {u"btnPtTableWrite"_s}},
        {HANDLER(PtableController, btnPtTableReadClick), E::Click, {u"btnPtTableRead"_s}},
        {HANDLER(PtableController, btnPtTableRunClick), E::Click, {u"btnPtTableRun"_s}},
        {HANDLER(PtableController, btnO1PtpClick), E::Click, singlePositionButtons(false)},
        {HANDLER(PtableController, btnO1PtpRClick), E::Click, singlePositionButtons(true)},
        {HANDLER(DiagnosticsController, cbEngineerTestClick),
         E::CheckClick,
         {u"cbEngineerTest"_s, u"cbO1EngineerTest"_s}},
        {HANDLER(DiagnosticsController, rbTriggerTestClick), E::CheckClick,
         forcedChoices({RowGroup::Engineering, RowGroup::DebugIo})},
        {HANDLER(DiagnosticsController, btnEngineerPulseClick), E::Click,
         pulseButtons(RowGroup::Engineering)},
        {HANDLER(DiagnosticsController, btnEtLtClick), E::Click, numbered(u"btnEtLt"_s)},
        {HANDLER(DiagnosticsController, rbO1TriggerTestClick), E::CheckClick,
         forcedChoices({RowGroup::SecondEngineering})},
        {HANDLER(DiagnosticsController, btnEngTestPulseClick), E::Click,
         pulseButtons(RowGroup::SecondEngineering)},
        {HANDLER(TForm1, btnLT1PulseClick), E::Click, numbered(u"btnLT"_s, u"Pulse"_s)},
        {HANDLER(DiagnosticsController, timPtPulseTimer), E::TimerTick, {u"timPtPulse"_s}},
        {HANDLER(DiagnosticsController, timLtPulseTimer), E::TimerTick, {u"timLtPulse"_s}},
        {HANDLER(DiagnosticsController, btnSelfTestOutputClick),
         E::Click,
         {{u"btnSelfTestOutput1"_s, {.number = 1}}, {u"btnSelfTestOutput2"_s, {.number = 2}}}},
        {HANDLER(DiagnosticsController, btnSelfTestInputClick), E::Click, {u"btnSelfTestInput"_s}},
        {HANDLER(DiagnosticsController, btnO1SelfTestOutputClick),
         E::Click,
         {{u"btnO1SelfTestOutput1"_s, {.number = 1}}, {u"btnO1SelfTestOutput2"_s, {.number = 2}}}},
        {HANDLER(DiagnosticsController, btnO1SelfTestInputClick),
         E::Click,
         {u"btnO1SelfTestInput"_s}},
        {HANDLER(ParameterController, btnUartListClearClick), E::Click, {u"btnUartListClear"_s}},
        {HANDLER(ParameterController, mmUartListKeyPress), E::KeyTyped, {u"mmUartList"_s}},
        {HANDLER(ParameterController, ComPort1RxChar), E::CharsReceived, {u"ComPort1"_s}},
        {HANDLER(ParameterController, Timer1Timer), E::TimerTick, {u"Timer1"_s}},
        {HANDLER(TForm1, StatusBar1DblClick), E::DoubleClick, {u"StatusBar1"_s}},
        {HANDLER(TForm1, pcControlChange), E::PageChange, {u"pcControl"_s}},
        {HANDLER(TForm1, FormClose), E::WindowClose, {u"Form1"_s}},
        {HANDLER(TForm1, mmCloseClick), E::Click, {u"mmClose"_s}},
        {HANDLER(TForm1, mmAboutClick), E::Click, {u"mmAbout"_s}},
        {HANDLER(LanguageController, mmLanguageClick), E::Click, {u"mmChinese"_s, u"mmEnglish"_s}},
    };
}

#undef HANDLER

} // namespace

// Built on the first call, which is also when ControlMap and the forced rows are consulted. The
// table is const and never grows afterwards, so pointers to its rows and senders stay valid until
// the program ends.
const std::vector<HandlerRow> &handlerTable()
{
    static const std::vector<HandlerRow> table = makeTable();
    return table;
}

// Names are compared exactly, including case. The result points into this row's own senders, so it
// must not outlive the row.
const Sender *HandlerRow::sender(const QString &senderName) const
{
    for (const Sender &candidate : senders) {
        if (candidate.name == senderName)
            return &candidate;
    }
    return nullptr;
}

// Searches from the top and returns the first match, so a second row with the same name would
// never be reached. Test the result before using its call.
const HandlerRow *findHandler(const QString &name)
{
    for (const HandlerRow &row : handlerTable()) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}
