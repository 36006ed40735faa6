/*
 * Builds the main window on a scripted port and user interface, measures the captions on its pages
 * with the real fonts and style, and gathers each shortfall as a Fault. The path runs from
 * faultsIn, which sets language, profile and connection, through faultsOfShownPages, which walks
 * the tab pages, to checkControl, which picks the measurement for the kind of control. One test
 * expects that list to be empty; another undoes a group of fitted sizes and expects it not to be.
 * The remaining tests cover the fonts the measurements depend on, the scroll position of notes,
 * dialog titles and the about box. Results are in pixels, so they hold only for the font families
 * that standInFontsAreThoseMeasuredFor accepts.
 */
#include "app/application_identity.h"
#include "app/composition/caption_fits.h"
#include "app/composition/composition.h"
#include "app/composition/fonts.h"
#include "app/controllers.h"
#include "app/main_window.h"
#include "app/qt_user_interface.h"
#include "app/widgets/radio_group.h"
#include "app/windows/about_text.h"
#include "app/windows/about_window.h"
#include "app/windows/debug_window.h"
#include "app/windows/list_window.h"
#include "tests/app/overlap_check.h"
#include "tests/support/scripted_port.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_main.h"
#include "varo_version.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Where a caption does not show whole: the control, its text and what is missing.
struct Fault {
    QString control;
    QString text;
    QString why;
};

QString describe(const QList<Fault> &faults)
{
    QStringList lines;
    for (const Fault &fault : faults)
        lines.append(fault.control + u": \""_s + fault.text + u"\" "_s + fault.why);
    // faultsIn walks the pages twice, so a control that does not change between the passes is
    // reported twice with the same words. Only the first of equal lines is kept, in the order
    // found.
    lines.removeDuplicates();
    return lines.join(u'\n');
}

// A line's height includes a pixel or two below the descenders that a control may clip.
constexpr int kLeading = 2;

// Buttons use the ampersand to mark a shortcut letter and do not draw it, so "&Open" has to be
// measured as "Open".
QString plainCaption(const QString &text)
{
    QString plain = text;
    plain.remove(u'&');
    return plain;
}

QString overBy(int need, int have)
{
    return u"needs "_s + QString::number(need) + u" px, has "_s + QString::number(have);
}

// The items of a radio group have no names of their own.
QString nameOf(const QWidget *widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    // Relies on an unnamed widget having a parent. faultsOfShownPages passes unnamed widgets on
    // only when their parent is a RadioGroup.
    return widget->parentWidget()->objectName() + u" item"_s;
}

// Check boxes and radio buttons draw their caption right of the indicator; a radio group
// breaks a long choice into lines.
void checkIndicatorButton(QAbstractButton *button, QList<Fault> &faults)
{
    QStyleOptionButton option;
    // Copies the size, state and font metrics of the live control into the option, so the style
    // answers for the control as it now stands.
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton *>(button);
    // The contents rectangle leaves out the indicator and its gap, so this is the room for the
    // text alone. A button that is not a QRadioButton is treated as a check box.
    const QRect text = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
    const QFontMetrics metrics(button->font());
    const QStringList lines = plainCaption(button->text()).split(u'\n');
    // The widest line decides the width needed, since the lines stand below each other.
    int need = 0;
    for (const QString &line : lines)
        need = qMax(need, metrics.horizontalAdvance(line));
    if (need > text.width())
        faults.append({nameOf(button), button->text(), overBy(need, text.width())});
    // Two lines at a spacing of 15 need 30 px: a button 28 px high passes, because 28 plus
    // kLeading is not exceeded, and one of 27 px fails. An empty caption still splits into one
    // empty line, so it needs the height of one.
    const int high = int(lines.size()) * metrics.lineSpacing();
    if (high > button->height() + kLeading)
        faults.append({nameOf(button), button->text(),
                       u"is "_s + QString::number(high) + u" px high in "_s +
                           QString::number(button->height())});
}

void checkPushButton(QPushButton *button, QList<Fault> &faults)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The style takes the frame and margins off the button, and the caption has to fit into what
    // is left. Only the width is tested, as a single line.
    const QRect text =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics(button->font());
    const int need = metrics.horizontalAdvance(plainCaption(button->text()));
    if (need > text.width())
        faults.append({button->objectName(), button->text(), overBy(need, text.width())});
}

// A group's caption is clipped to the group.
void checkGroupTitle(QGroupBox *group, QList<Fault> &faults)
{
    if (group->title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.textAlignment = group->alignment();
    // The style places the label according to the parts listed here, the frame among them, so both
    // have to be set before the rectangle is asked for.
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    const QFontMetrics metrics(group->font());
    // Only the left edge of the label comes from the style; the width comes from the font, so a
    // label rectangle cut to the group cannot hide an overflow. With a label starting at 9 and a
    // title of 60 px, a group 69 px wide passes and one of 68 px fails.
    const int need = label.left() + metrics.horizontalAdvance(group->title());
    if (need > group->width())
        faults.append({group->objectName(), group->title(), overBy(need, group->width())});
}

void checkLabel(QLabel *label, QList<Fault> &faults)
{
    const QString text = label->text();
    if (text.isEmpty())
        return;
    const QRect area = label->contentsRect();
    const QFontMetrics metrics(label->font());
    if (label->wordWrap()) {
        // The height of 10000 is there to be more than a label needs, so the result is the height
        // the wrapped text wants and not what it gets. Lines break only between words, so one word
        // wider than the label makes the result wider than the area; that is why the width is
        // tested too.
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, area.width(), 10000), Qt::TextWordWrap, text);
        if (needed.width() > area.width() || needed.height() > area.height() + kLeading)
            faults.append({label->objectName(), text,
                           u"wraps to "_s + QString::number(needed.width()) + u" x "_s +
                               QString::number(needed.height()) + u" in "_s +
                               QString::number(area.width()) + u" x "_s +
                               QString::number(area.height())});
        return;
    }
    const int need = metrics.horizontalAdvance(text);
    if (need > area.width())
        faults.append({label->objectName(), text, overBy(need, area.width())});
    if (metrics.height() > area.height() + kLeading)
        faults.append({label->objectName(), text,
                       u"is "_s + QString::number(metrics.height()) + u" px high in "_s +
                           QString::number(area.height())});
}

// A note shows all its lines.
void checkNote(QPlainTextEdit *note, QList<Fault> &faults)
{
    QAbstractTextDocumentLayout *layout = note->document()->documentLayout();
    // A plain text layout gives its document height in lines, not pixels, so the pixel height is
    // added up block by block. A block that wraps counts with all its lines.
    qreal high = 0;
    for (QTextBlock block = note->document()->begin(); block.isValid(); block = block.next())
        high += layout->blockBoundingRect(block).height();
    // The viewport is the part of the note that shows text, without the frame or a horizontal
    // scroll bar.
    const int shown = note->viewport()->height();
    if (high > shown + kLeading)
        faults.append(
            {note->objectName(), note->toPlainText().left(40),
             u"is "_s + QString::number(high) + u" px high in "_s + QString::number(shown)});
}

void checkControl(QWidget *widget, QList<Fault> &faults)
{
    // The order matters: QPushButton is also a QAbstractButton, so it has to be tried first or it
    // would be measured as a check box. Editable text fields and other kinds of widget match no
    // branch and add no fault.
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        checkGroupTitle(group, faults);
    else if (auto *push = qobject_cast<QPushButton *>(widget))
        checkPushButton(push, faults);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        checkIndicatorButton(button, faults);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        checkLabel(label, faults);
    else if (auto *note = qobject_cast<QPlainTextEdit *>(widget); note && note->isReadOnly())
        checkNote(note, faults);
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and around each data row, so a row
    // starts with a new window and can resize or restyle controls without affecting the next.
    void init();
    void cleanup();

    void standInFontsAreThoseMeasuredFor();
    void everyCaptionShowsWhole_data();
    void everyCaptionShowsWhole();
    void everyFitIsNeeded_data();
    void everyFitIsNeeded();
    void notesShowTheirFirstLineAfterEveryRefill();
    void windowsAndBoxesShowExactlyTheirTitles();
    void aboutBoxShowsAllFiveLines();
    void aboutLinesShowTheBuildsValues_data();
    void aboutLinesShowTheBuildsValues();

private:
    // With places, the overlaps that the design does not place count as faults too.
    QList<Fault> faultsOfShownPages(bool withPlaces);
    QList<Fault> faultsIn(const QString &language, int profile, bool connected,
                          bool withPlaces = false);

    // The form is given a reference to this object, so it has to outlive the form. Declaring it
    // before m_form keeps that order on destruction as well.
    std::unique_ptr<ScriptedUserInterface> m_ui;
    // Created in init and handed to the form; cleanup does not delete it. The tests use it only
    // while the form exists.
    ScriptedPort *m_port = nullptr;
    std::unique_ptr<TForm1> m_form;
};

void TestCaptions::init()
{
    m_ui = std::make_unique<ScriptedUserInterface>();
    m_port = new ScriptedPort;
    // Set before the form is built, so the list is in place for whatever the form reads during
    // construction.
    m_port->ports = {u"/dev/ttyS0"_s};
    m_form = std::make_unique<TForm1>(*m_ui, m_port);
    m_form->show();
}

void TestCaptions::cleanup()
{
    // The form goes first because it refers to m_ui.
    m_form.reset();
    m_ui.reset();
}

// Every visible control of every page, with both page-trigger groups in turn.
QList<Fault> TestCaptions::faultsOfShownPages(bool withPlaces)
{
    QList<Fault> faults;
    const OverlapCheck places(m_form.get());
    auto *pages = m_form->control<QTabWidget>(u"pcControl"_s);
    for (int i = 0; i < pages->count(); ++i) {
        // A hidden page lays out its notes only once it shows.
        pages->setTabVisible(i, true);
        pages->setCurrentIndex(i);
        // Showing a page leaves layout work in the event queue. Without this call the controls
        // could be measured at sizes they do not keep.
        QCoreApplication::processEvents();
        QWidget *page = pages->widget(i);
        for (QWidget *widget : page->findChildren<QWidget *>()) {
            // Asks whether the control would show if its page did, so a control that is hidden
            // itself, or sits in a hidden container, is left out.
            if (!widget->isVisibleTo(page))
                continue;
            // The items of a radio group carry no name, so they have to be measured before the
            // test for an empty name drops them.
            if (qobject_cast<RadioGroup *>(widget->parentWidget()))
                checkControl(widget, faults);
            if (widget->objectName().isEmpty())
                continue;
            checkControl(widget, faults);
        }
        if (!withPlaces)
            continue;
        // Covers the page now shown, so it has to run inside the loop. An overlap has no caption,
        // so its Fault carries an empty text and the explanation only.
        for (const OverlapFault &fault : places.faultsOfShownControls()) {
            if (!fault.designed())
                faults.append({fault.control, {}, fault.text()});
        }
    }
    // Looked up in the whole form and measured after the page walk, whether or not a page holds it
    // and without asking if it is visible.
    checkControl(m_form->control<QWidget>(u"btnUartListClear"_s), faults);
    return faults;
}

void TestCaptions::everyCaptionShowsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("profile");
    QTest::addColumn<bool>("connected");
    for (const QString &language : {u"mmChinese"_s, u"mmEnglish"_s}) {
        for (int profile : {0, 4, 9}) {
            for (bool connected : {false, true}) {
                // Two languages, three profiles and two connection states give twelve rows, with
                // names such as "mmEnglish profile 4 connected". The language is the object name
                // of the action that faultsIn triggers.
                const QString tag = language + u" profile "_s + QString::number(profile) +
                                    (connected ? u" connected"_s : u""_s);
                QTest::newRow(qPrintable(tag)) << language << profile << connected;
            }
        }
    }
}

// The fits were measured with these faces; another face measures differently. The test
// platform and the screen both take their faces from fontconfig.
void TestCaptions::standInFontsAreThoseMeasuredFor()
{
    // QFontInfo reports the family the system matched, while the QFont itself would only repeat
    // the one requested.
    const QString sans = QFontInfo(fonts::sansFont(9)).family();
    QVERIFY2(sans == u"MS Sans Serif"_s || sans == u"Liberation Sans"_s, qPrintable(sans));
    const QString page = QFontInfo(fonts::pageFont()).family();
    QVERIFY2(page == u"標楷體"_s || page == u"Liberation Serif"_s, qPrintable(page));
    QFont kai = fonts::pageFont();
    // Drops the families up to and including Liberation Serif, to see which face serves the
    // characters that one lacks: from A, Liberation Serif, B only B remains. If the name is
    // absent, indexOf gives -1 and the whole list stays.
    kai.setFamilies(kai.families().mid(kai.families().indexOf(u"Liberation Serif"_s) + 1));
    QVERIFY2(QFontInfo(kai).family().startsWith(u"AR PL UKai"_s) || page == u"標楷體"_s,
             qPrintable(QFontInfo(kai).family()));
    const QString calibri = QFontInfo(fonts::calibriFont(23)).family();
    QVERIFY2(calibri == u"Calibri"_s || calibri == u"Carlito"_s, qPrintable(calibri));
}

// The window in one language, showing one profile, with both page-trigger groups in turn.
QList<Fault> TestCaptions::faultsIn(const QString &language, int profile, bool connected,
                                    bool withPlaces)
{
    // The port is changed directly here; showConnectionState further down brings the window in
    // line with it before anything is measured.
    if (connected)
        m_port->open(9600);
    else
        m_port->close();
    m_form->control<QAction>(language)->trigger();
    auto &connection = m_form->controller<ConnectionController>();
    // The stored index and the profile applied on the next line have to agree, so that code
    // reading either one sees the same profile.
    m_form->state().profileIndex = profile;
    connection.applyProfile(profile);
    connection.showConnectionState();

    auto *mode = m_form->control<RadioGroup>(u"rgPtm"_s);
    QList<Fault> faults;
    // Held true while this code, and not a user, switches the radio group. It has to be lowered
    // before returning, since everyFitIsNeeded calls this function several times on one form.
    m_form->state().ptmUpdating = true;
    for (int index : {0, 1}) {
        mode->setItemIndex(index);
        faults += faultsOfShownPages(withPlaces);
    }
    m_form->state().ptmUpdating = false;
    return faults;
}

void TestCaptions::everyCaptionShowsWhole()
{
    QFETCH(QString, language);
    QFETCH(int, profile);
    QFETCH(bool, connected);
    const QList<Fault> faults = faultsIn(language, profile, connected);
    // Test messages are cut at a few hundred characters; the whole list goes to the log.
    if (!faults.isEmpty())
        qInfo().noquote() << describe(faults);
    QVERIFY2(faults.isEmpty(), "captions that do not show whole are listed above");
}

// Entries that give the same reason make one change.
void TestCaptions::everyFitIsNeeded_data()
{
    QTest::addColumn<QStringList>("controls");
    // The two lists run in parallel: the reason at an index belongs to the controls at the same
    // index of changes. If fits A, B and C have the reasons x, y and x, the rows are "A C" and
    // "B".
    QStringList reasons;
    QList<QStringList> changes;
    for (const CaptionFit &fit : captionFits()) {
        const qsizetype at = reasons.indexOf(fit.reason);
        if (at >= 0) {
            changes[at].append(fit.control);
        } else {
            reasons.append(fit.reason);
            changes.append({fit.control});
        }
    }
    for (const QStringList &controls : std::as_const(changes))
        QTest::newRow(qPrintable(controls.join(u' '))) << controls;
}

// Put back to their design size and place, the controls of one change show a fault in
// some language and profile, a cut caption or a control that covers another; stacked
// controls keep the place their profile gives them.
void TestCaptions::everyFitIsNeeded()
{
    QFETCH(QStringList, controls);
    const ControlTable design = composition::all();
    for (const QString &control : controls) {
        auto *widget = m_form->control<QWidget>(control);
        QVERIFY(widget);
        const auto def = std::find_if(design.begin(), design.end(),
                                      [&](const ControlDef &d) { return d.name == control; });
        QVERIFY(def != design.end());
        // A design position of (0, 0) marks a stacked control. It gets back only its design size
        // and stays where it is, as the table has no place for it.
        const bool stacked = def->geometry.topLeft().isNull();
        widget->setGeometry(
            QRect(stacked ? widget->pos() : def->geometry.topLeft(), def->geometry.size()));
        QFont font = widget->font();
        // A fit may also have narrowed the font, so the normal letter width has to come back along
        // with the size.
        font.setStretch(QFont::Unstretched);
        widget->setFont(font);
    }
    for (const QString &language : {u"mmChinese"_s, u"mmEnglish"_s}) {
        for (int profile : {0, 4, 9}) {
            // The first combination with a fault proves the change is needed and ends the test as
            // passed. Overlaps count here, because a fit may exist to keep a control off its
            // neighbour and not to make its caption fit. Only the connected state is tried.
            if (!faultsIn(language, profile, true, true).isEmpty())
                return;
        }
    }
    QFAIL("the controls show their captions whole at their design sizes and places");
}

void TestCaptions::notesShowTheirFirstLineAfterEveryRefill()
{
    auto *pages = m_form->control<QTabWidget>(u"pcControl"_s);
    for (const QString &name : {u"memPtm"_s, u"memLts"_s, u"memOd"_s}) {
        auto *note = m_form->control<QPlainTextEdit>(name);
        // setCurrentWidget accepts only a page of the tab widget. A note lies either directly on a
        // page, whose name starts with "ts", or in a container on one, where the page is one level
        // further up.
        pages->setCurrentWidget(note->parentWidget()->objectName().startsWith(u"ts"_s)
                                    ? note->parentWidget()
                                    : note->parentWidget()->parentWidget());
        // Too small for its lines, so that the view has somewhere to scroll to.
        note->resize(60, 20);
        // Three steps cover a switch in both directions, whichever language the form starts in.
        for (const QString &language : {u"mmEnglish"_s, u"mmChinese"_s, u"mmEnglish"_s}) {
            m_form->control<QAction>(language)->trigger();
            QCoreApplication::processEvents();
            const QString where = name + u' ' + language;
            // Makes sure the note really can scroll; otherwise the position would be 0 whatever
            // the refill did.
            QVERIFY2(note->verticalScrollBar()->maximum() > 0, qPrintable(where));
            QVERIFY2(note->verticalScrollBar()->value() == 0, qPrintable(where));
            // The character under the top left corner has to be the first of the document, which
            // tests what is drawn and not just what the scroll bar says.
            QVERIFY2(note->cursorForPosition(QPoint(1, 1)).position() == 0, qPrintable(where));
        }
    }
}

void TestCaptions::windowsAndBoxesShowExactlyTheirTitles()
{
    nameApplication();
    // No display name of its own, so the window system adds none to the titles.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    QCOMPARE(m_form->windowTitle(), u"VARO-K410/M410 Setting V2.5"_s);

    // The real user interface is used here, not the scripted one of the fixture, since the titles
    // of actual dialogs are to be read.
    QtUserInterface qtUi;
    TfrmAboutKor about(m_form.get());
    TfrmList list(m_form.get());
    TfrmDebug debug(m_form.get());
    qtUi.setWindows(m_form.get(), &about, &list, &debug);
    UserInterface &ui = qtUi;
    QStringList titles;
    // Has to be called before the dialog opens, because a modal call does not return until the
    // dialog closes. The zero timer then fires inside the dialog's own event loop, notes the title
    // and closes it.
    const auto closeWhenShown = [&titles] {
        QTimer::singleShot(0, [&titles] {
            QWidget *shown = QApplication::activeModalWidget();
            // An empty entry stands for a dialog that was not found, so the later titles keep
            // their places in the comparison.
            titles.append(shown ? shown->windowTitle() : QString());
            if (shown)
                shown->close();
        });
    };
    closeWhenShown();
    ui.messageBox(u"錯誤"_s, u"text"_s, UserInterface::Icon::Error);
    closeWhenShown();
    ui.messageBox(u"確認"_s, u"text"_s, UserInterface::Icon::Question,
                  UserInterface::Yes | UserInterface::No);
    closeWhenShown();
    ui.askPassword();
    closeWhenShown();
    ui.showStatusList(u"錯誤"_s, u"heading"_s, {u"line"_s}, u"確定"_s);
    closeWhenShown();
    ui.showAbout();
    QCOMPARE(titles, (QStringList{u"錯誤"_s, u"確認"_s, u"Password"_s, u"錯誤"_s, u"About"_s}));
}

void TestCaptions::aboutBoxShowsAllFiveLines()
{
    TfrmAboutKor about;
    about.show();
    QCoreApplication::processEvents();
    auto *memo = about.findChild<QTextEdit *>(u"Memo1"_s);
    QVERIFY(memo);
    QTextDocument *text = memo->document();
    QCOMPARE(text->blockCount(), 5);
    QCOMPARE(text->toPlainText(), aboutText(configuredContacts()));
    QVERIFY(text->lastBlock().text().startsWith(u"Fax:"_s));
    // Five blocks alone would not show that the lines fit, since a long one could wrap inside its
    // block. One layout line for each block rules that out.
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    // The layout of a QTextEdit gives its height in pixels, so it can be compared with the
    // viewport directly; no line then needs scrolling to.
    QVERIFY2(text->size().height() <= memo->viewport()->height(),
             qPrintable(QString::number(text->size().height()) + u" px in "_s +
                        QString::number(memo->viewport()->height())));
}

void TestCaptions::aboutLinesShowTheBuildsValues_data()
{
    QTest::addColumn<QStringList>("values");
    // The values stand in the order website, email, telephone, fax, the order in which aboutText
    // takes them.
    QTest::newRow("none given") << QStringList{{}, {}, {}, {}};
    QTest::newRow("all given") << QStringList{u"site"_s, u"mail"_s, u"123"_s, u"456"_s};
    QTest::newRow("tel only") << QStringList{{}, {}, u"123"_s, {}};
}

// The first line names the utility, its version and the Qt it runs on; a contact line is
// its label, a tab and its value, or its label alone without a value.
void TestCaptions::aboutLinesShowTheBuildsValues()
{
    QFETCH(QStringList, values);
    const QStringList lines =
        aboutText({values.at(0), values.at(1), values.at(2), values.at(3)}).split(u'\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), u"VARO Setting "_s + QString::fromUtf8(varo::kVersion) + u" (Qt "_s +
                              QString::fromLatin1(qVersion()) + u')');
    const QStringList labels{u"Website:"_s, u"Email:"_s, u"Tel:"_s, u"Fax:"_s};
    for (int i = 0; i < labels.size(); ++i) {
        const QString expected =
            values.at(i).isEmpty() ? labels.at(i) : labels.at(i) + u'\t' + values.at(i);
        // Contact lines start one below the version line. In the row "tel only", i = 2 expects
        // "Tel:", a tab and "123" at index 3, while the other three lines are bare labels with no
        // tab.
        QCOMPARE(lines.at(i + 1), expected);
    }
}

VARO_TEST_MAIN(TestCaptions)
#include "tst_captions.moc"
