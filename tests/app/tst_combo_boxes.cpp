/*
 * Drives the drop-down boxes of a complete main window built on a scripted port and scripted
 * dialogs, and compares the text a box has room for with the tooltip it gives. Qt Test calls
 * init() before every data row and cleanup() after it, so a language, page or style chosen by one
 * row does not reach the next. A row picks its language or port list first, then brings the box's
 * page to the front, and measures or asks for the tooltip last, because texts and widths must be
 * settled by then.
 */
#include "app/composition/composition.h"
#include "app/controllers.h"
#include "app/main_window.h"
#include "app/widgets/combo_box.h"
#include "tests/support/scripted_port.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_main.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// The tooltip the box would show now, as the user pointing at it asks for it.
QString tooltipOf(ComboBox *combo)
{
    // sendEvent() delivers at once, so whatever the box does to its tooltip on being asked is
    // finished before toolTip() is read. Reading it without the event could return the text of an
    // earlier choice.
    QHelpEvent ask(QEvent::ToolTip, QPoint(2, 2), combo->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(combo, &ask);
    return combo->toolTip();
}

} // namespace

// The drop-down lists keep the design's widths and still let their texts be read.
class TestComboBoxes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cutTextsAreTheirOwnTooltips_data();
    void cutTextsAreTheirOwnTooltips();
    void everyCutTextAndOnlyThoseHasATooltip_data();
    void everyCutTextAndOnlyThoseHasATooltip();
    void openListShowsItsLongestChoice_data();
    void openListShowsItsLongestChoice();
    void portBoxShowsTheEndOfALongPath_data();
    void portBoxShowsTheEndOfALongPath();

private:
    ComboBox *box(const QString &name) const { return m_form->control<ComboBox>(name); }
    void showPageOf(QWidget *control);

    std::unique_ptr<ScriptedUserInterface> m_ui;
    // Replaced by init() for each row and not deleted by this class; use it only while m_form
    // exists.
    ScriptedPort *m_port = nullptr;
    std::unique_ptr<TForm1> m_form;
};

void TestComboBoxes::init()
{
    m_ui = std::make_unique<ScriptedUserInterface>();
    m_port = new ScriptedPort;
    // Filled before the window receives the port, so a listing made during construction already
    // finds one entry.
    m_port->ports = {u"/dev/ttyS0"_s};
    m_form = std::make_unique<TForm1>(*m_ui, m_port);
    m_form->show();
}

void TestComboBoxes::cleanup()
{
    // The window was built on *m_ui, so it is destroyed first, while that object still exists.
    m_form.reset();
    m_ui.reset();
}

// Finds the tab page holding the control at any depth. A control outside the pages changes no tab;
// the events are still processed.
void TestComboBoxes::showPageOf(QWidget *control)
{
    auto *pages = m_form->control<QTabWidget>(u"pcControl"_s);
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->isAncestorOf(control)) {
            pages->setTabVisible(i, true);
            pages->setCurrentIndex(i);
        }
    }
    // Lets pending layout work run, since a box on a page just brought up may not have its final
    // width yet.
    QCoreApplication::processEvents();
}

// The texts the window's tables give these boxes, which their design widths cut.
void TestComboBoxes::cutTextsAreTheirOwnTooltips_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("cbPtj1 Chinese") << u"mmChinese"_s << u"cbPtj1"_s << 0 << u"0:所有PT"_s;
    QTest::newRow("cbPtj1 English") << u"mmEnglish"_s << u"cbPtj1"_s << 0 << u"0:All PT"_s;
    QTest::newRow("cbDir English")
        << u"mmEnglish"_s << u"cbDir"_s << 0 << u"0 : Forward output(Default)"_s;
    for (int n = 1; n <= 4; ++n)
        QTest::newRow(qPrintable(u"cbLtm"_s + QString::number(n) + u" Chinese"_s))
            << u"mmChinese"_s << u"cbLtm"_s + QString::number(n) << 0
            << u"0 : Drop後直接輸出(預設)"_s;
}

void TestComboBoxes::cutTextsAreTheirOwnTooltips()
{
    QFETCH(QString, language);
    QFETCH(QString, control);
    QFETCH(int, index);
    QFETCH(QString, text);
    m_form->control<QAction>(language)->trigger();
    ComboBox *combo = box(control);
    QVERIFY(combo);
    showPageOf(combo);
    combo->setCurrentIndex(index);
    // Checked before the cut, so that a changed text is reported as such and not as a wrong width.
    QCOMPARE(combo->currentText(), text);
    QVERIFY(combo->textIsCut());
    QCOMPARE(tooltipOf(combo), text);
}

void TestComboBoxes::everyCutTextAndOnlyThoseHasATooltip_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : {u"mmChinese"_s, u"mmEnglish"_s})
        QTest::newRow(qPrintable(language)) << language;
}

// Every choice of every box in turn: the tooltip is the text when the box's text field
// is narrower than the text, and there is none otherwise.
void TestComboBoxes::everyCutTextAndOnlyThoseHasATooltip()
{
    QFETCH(QString, language);
    m_form->control<QAction>(language)->trigger();
    int cut = 0;
    int whole = 0;
    for (const ControlDef &def : composition::all()) {
        if (def.kind != ControlKind::ComboBox)
            continue;
        ComboBox *combo = box(def.name);
        QVERIFY2(combo, qPrintable(def.name));
        showPageOf(combo);
        // The room is worked out here from the style, independently of the box's own textIsCut().
        // initFrom() fills in only what widgets have in common, so editable is set by hand.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const int room =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .width();
        for (int i = 0; i < combo->count(); ++i) {
            combo->setCurrentIndex(i);
            const QString text = combo->itemText(i);
            // A text exactly as wide as the room counts as whole: with 80 px of room, 80 fits and
            // 81 is cut.
            const bool fits = combo->fontMetrics().horizontalAdvance(text) <= room;
            (fits ? whole : cut) += 1;
            // The same box is asked for choice after choice, so a tooltip left over from a cut
            // text fails at the next one that fits.
            QCOMPARE(tooltipOf(combo), fits ? QString() : text);
        }
    }
    // Both kinds occur, so that the comparison above checks both.
    QVERIFY(cut > 0);
    QVERIFY(whole > 0);
}

// Some styles open a list as wide as the box, others widen it; the list shows its
// longest choice in both kinds.
void TestComboBoxes::openListShowsItsLongestChoice_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("style");
    // An empty style name keeps the style in use. Two styles, two languages and four boxes give 16
    // rows.
    for (const QString &style : {QString(), u"Windows"_s}) {
        for (const QString &language : {u"mmChinese"_s, u"mmEnglish"_s}) {
            for (const QString &control : {u"cbPtj1"_s, u"cbDir"_s, u"cbLtm3"_s, u"cbPtj2"_s})
                QTest::newRow(qPrintable(control + u' ' + language + u' ' + style))
                    << language << control << style;
        }
    }
}

void TestComboBoxes::openListShowsItsLongestChoice()
{
    QFETCH(QString, language);
    QFETCH(QString, control);
    QFETCH(QString, style);
    m_form->control<QAction>(language)->trigger();
    ComboBox *combo = box(control);
    std::unique_ptr<QStyle> own;
    if (!style.isEmpty()) {
        own.reset(QStyleFactory::create(style));
        if (!own)
            QSKIP("this Qt has no such style");
        combo->setStyle(own.get());
    }
    showPageOf(combo);
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    // Measured with the list's font, which may differ from the box's.
    int longest = 0;
    for (int i = 0; i < combo->count(); ++i)
        longest = qMax(longest, list->fontMetrics().horizontalAdvance(combo->itemText(i)));
    // The viewport leaves out the frame and any scroll bar, so this is the width the texts really
    // get.
    const int shown = list->viewport()->width();
    // The popup and style are put back before the check, because a failing QVERIFY2 returns at
    // once. setStyle() takes no ownership, so the box must let go of the style before own deletes
    // it.
    combo->hidePopup();
    combo->setStyle(nullptr);
    QVERIFY2(shown >= longest,
             qPrintable(QString::number(shown) + u" px for "_s + QString::number(longest)));
}

void TestComboBoxes::portBoxShowsTheEndOfALongPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("cut");
    QTest::newRow("by-id path")
        << u"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9X1B2C3-if00-port0"_s << true;
    QTest::newRow("short path") << u"/dev/ttyS0"_s << false;
}

void TestComboBoxes::portBoxShowsTheEndOfALongPath()
{
    QFETCH(QString, path);
    QFETCH(bool, cut);
    m_port->ports = {path};
    // The window was built with another port list; this handler makes the box take up the new one.
    m_form->controller<ConnectionController>().cbComportEnter();
    ComboBox *ports = box(u"cbComport"_s);
    QCOMPARE(ports->currentText(), path);
    QCOMPARE(ports->textIsCut(), cut);
    const QString shown = ports->shownText();
    if (!cut) {
        QCOMPARE(shown, path);
        QCOMPARE(tooltipOf(ports), QString());
        return;
    }
    // The ellipsis is one character, so a size above 4 asks for at least four characters of the
    // path. For example, "…port0" has size 6, and mid(1) leaves "port0", which must end the path.
    QVERIFY2(shown.startsWith(u'…') && shown.size() > 4, qPrintable(shown));
    QVERIFY2(path.endsWith(shown.mid(1)), qPrintable(shown));
    QCOMPARE(tooltipOf(ports), path);
}

VARO_TEST_MAIN(TestComboBoxes)
#include "tst_combo_boxes.moc"
