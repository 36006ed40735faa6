/*
 * Walks one shown TForm1 through languages, profiles, connection states, page modes and tabs, and
 * collects the layout faults OverlapCheck finds at each stop. The faults are held against the list
 * of designed overlaps in both directions: a fault without an entry fails one test, and an entry
 * that no fault needs fails the other. Both tests get their faults from faultsIn(), which sets the
 * whole configuration anew on each call, so they do not depend on what ran before. The form and
 * its helpers are built once in initTestCase() and shared by all tests.
 */
#include "app/composition/designed_overlaps.h"
#include "app/controllers.h"
#include "app/main_window.h"
#include "app/widgets/radio_group.h"
#include "tests/app/overlap_check.h"
#include "tests/support/scripted_port.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_main.h"

#include <QAction>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// No control of the composition covers another or leaves the room its parent gives it,
// except where the design places it so (app/composition/designed_overlaps.cpp).
class TestOverlaps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void noControlCoversAnother_data();
    void noControlCoversAnother();
    void everyDesignedOverlapIsNeeded_data();
    void everyDesignedOverlapIsNeeded();

private:
    QList<OverlapFault> faultsIn(const QString &language, int profile, bool connected);
    QList<OverlapFault> faultsOfEveryPage();
    // Every fault of every configuration, found once for the test of the exceptions.
    const QList<OverlapFault> &allFaults();

    std::unique_ptr<ScriptedUserInterface> m_ui;
    // Kept so that faultsIn() can open and close the port directly; this class never deletes it.
    ScriptedPort *m_port = nullptr;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<OverlapCheck> m_check;
    // Empty until allFaults() has run once, which keeps "not searched yet" apart from "searched
    // and found nothing".
    std::optional<QList<OverlapFault>> m_allFaults;
};

void TestOverlaps::initTestCase()
{
    m_ui = std::make_unique<ScriptedUserInterface>();
    m_port = new ScriptedPort;
    m_port->ports = {u"/dev/ttyS0"_s};
    m_form = std::make_unique<TForm1>(*m_ui, m_port);
    m_form->show();
    m_check = std::make_unique<OverlapCheck>(m_form.get());
}

void TestOverlaps::cleanupTestCase()
{
    // Reverse order of building: the check was given a pointer to the form, and the form a
    // reference to the user interface.
    m_check.reset();
    m_form.reset();
    m_ui.reset();
}

QList<OverlapFault> TestOverlaps::faultsOfEveryPage()
{
    QList<OverlapFault> faults;
    auto *pages = m_form->control<QTabWidget>(u"pcControl"_s);
    for (int i = 0; i < pages->count(); ++i) {
        // A hidden tab cannot be looked at, so each one is made visible first, whatever the
        // profile or connection did to it.
        pages->setTabVisible(i, true);
        pages->setCurrentIndex(i);
        // Lets pending layout and show events run, so that the check measures the page as it now
        // stands and not as it was before the switch.
        QCoreApplication::processEvents();
        faults += m_check->faultsOfShownControls();
    }
    return faults;
}

QList<OverlapFault> TestOverlaps::faultsIn(const QString &language, int profile, bool connected)
{
    // The port is switched directly and not through the form, which is why showConnectionState()
    // is called by hand below.
    if (connected)
        m_port->open(9600);
    else
        m_port->close();
    m_form->control<QAction>(language)->trigger();
    auto &connection = m_form->controller<ConnectionController>();
    m_form->state().profileIndex = profile;
    connection.applyProfile(profile);
    connection.showConnectionState();

    auto *mode = m_form->control<RadioGroup>(u"rgPtm"_s);
    QList<OverlapFault> faults;
    m_form->state().ptmUpdating = true;
    // Both page modes are visited under one configuration, so each call goes through all tabs
    // twice.
    for (int index : {0, 1}) {
        mode->setItemIndex(index);
        faults += faultsOfEveryPage();
    }
    m_form->state().ptmUpdating = false;
    return faults;
}

void TestOverlaps::noControlCoversAnother_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("profile");
    QTest::addColumn<bool>("connected");
    // Two languages, three profiles and two connection states make twelve rows, such as "mmEnglish
    // profile 4 connected".
    for (const QString &language : {u"mmChinese"_s, u"mmEnglish"_s}) {
        for (int profile : {0, 4, 9}) {
            for (bool connected : {false, true}) {
                const QString tag = language + u" profile "_s + QString::number(profile) +
                                    (connected ? u" connected"_s : u""_s);
                QTest::newRow(qPrintable(tag)) << language << profile << connected;
            }
        }
    }
}

void TestOverlaps::noControlCoversAnother()
{
    QFETCH(QString, language);
    QFETCH(int, profile);
    QFETCH(bool, connected);
    QStringList shown;
    for (const OverlapFault &fault : faultsIn(language, profile, connected)) {
        if (!fault.designed())
            shown.append(fault.text());
    }
    // One fault can turn up on several tabs and in both modes; it is listed once.
    shown.removeDuplicates();
    // Test messages are cut at a few hundred characters; the whole list goes to the log.
    if (!shown.isEmpty())
        qInfo().noquote() << shown.join(u'\n');
    QVERIFY2(shown.isEmpty(), "controls that cover others are listed above");
}

const QList<OverlapFault> &TestOverlaps::allFaults()
{
    // The cache is filled only after all twelve configurations have been searched. These loops
    // have to cover the same values as noControlCoversAnother_data(): an entry needed only by a
    // configuration left out here would be reported as unneeded.
    if (!m_allFaults) {
        QList<OverlapFault> faults;
        for (const QString &language : {u"mmChinese"_s, u"mmEnglish"_s}) {
            for (int profile : {0, 4, 9}) {
                for (bool connected : {false, true})
                    faults += faultsIn(language, profile, connected);
            }
        }
        m_allFaults = faults;
    }
    return *m_allFaults;
}

void TestOverlaps::everyDesignedOverlapIsNeeded_data()
{
    QTest::addColumn<int>("index");
    const std::vector<DesignedOverlap> &overlaps = designedOverlaps();
    for (int i = 0; i < int(overlaps.size()); ++i) {
        const DesignedOverlap &overlap = overlaps.at(std::size_t(i));
        // Only the index travels as test data; the test fetches the entry again from
        // designedOverlaps(). The two control names label the row.
        QTest::newRow(qPrintable(overlap.control + u' ' + overlap.other)) << i;
    }
}

// Each entry allows a fault that some language, profile and page mode shows.
void TestOverlaps::everyDesignedOverlapIsNeeded()
{
    QFETCH(int, index);
    const DesignedOverlap &overlap = designedOverlaps().at(std::size_t(index));
    using Kind = OverlapFault::Kind;
    // The list and the check each have their own enum, so the entry's kind is translated before
    // faults are compared with it.
    const Kind kind =
        overlap.kind == DesignedOverlap::Kind::Overlap ? Kind::Overlap : Kind::OutsideRoom;
    for (const OverlapFault &fault : allFaults()) {
        if (fault.kind != kind)
            continue;
        // Returning early passes the test: one matching fault is enough to justify the entry. For
        // this kind the control alone decides.
        if (kind == Kind::OutsideRoom && fault.control == overlap.control)
            return;
        // Compared as sets because the order of the pair carries no meaning: a fault of A over B
        // matches an entry written as B and A.
        if (kind == Kind::Overlap && QSet<QString>{fault.control, fault.other} ==
                                         QSet<QString>{overlap.control, overlap.other})
            return;
    }
    QFAIL(qPrintable(u"no language, profile or page mode shows what this entry allows: "_s +
                     overlap.reason));
}

VARO_TEST_MAIN(TestOverlaps)
#include "tst_overlaps.moc"
