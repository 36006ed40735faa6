/*
 * Pins down the positions that placeProfile() computes, without building a window: the tests read
 * only the returned list of placements. Most of them look controls up by name through Placed and
 * compare left, top, width and visibility with fixed pixel values. The expected tops follow a
 * running top that starts at 10 in a section and moves on 25 for each visible line, while a hidden
 * line takes no room. Further tests check that the list is complete, free of duplicates and the
 * same for unknown profile numbers as for profile 0.
 */
#include "app/composition/composition.h"
#include "app/profile_layout.h"
#include "device/feature_matrix.h"
#include "params/profile_set.h"
#include "tests/support/test_main.h"

#include <QHash>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Position within the parent in pixels, except that width may hold ControlPlacement::kKeepWidth
// instead of a size.
struct Geometry {
    bool visible;
    int left;
    int top;
    int width;
};

// The placements of a profile by name; asking for a control that is not placed fails the test
// instead of reading as a hidden control at 0.
class Placed
{
public:
    explicit Placed(int profile, const MemoHeight &memoHeight = designMemoHeight)
    {
        // A later placement of the same name would replace an earlier one here;
        // everyControlPlacedOnce() is the test that rules out such duplicates.
        for (const ControlPlacement &p : placeProfile(profile, memoHeight))
            m_byName.insert(p.name, {p.visible, p.left, p.top, p.width});
    }

    Geometry operator[](const QString &name) const
    {
        const auto found = m_byName.constFind(name);
        if (found != m_byName.cend())
            return *found;
        // qFail() records the failure but does not leave the calling test, so a value still has to
        // be returned. A check such as !at[name].visible would pass on that value; the recorded
        // failure is what makes the test fail.
        QTest::qFail(qPrintable(u"not placed: "_s + name), __FILE__, __LINE__);
        return {false, -1, -1, -1};
    }

private:
    QHash<QString, Geometry> m_byName;
};

Placed placed(int profile, const MemoHeight &memoHeight = designMemoHeight)
{
    return Placed(profile, memoHeight);
}

} // namespace

// The pixels of the profile layout: which controls show for a profile and where they go.
class TstProfileLayout : public QObject
{
    Q_OBJECT

private slots:
    void everyControlOfAStackedSectionIsPlaced()
    {
        // They are built without a place of their own.
        QSet<QString> sections;
        for (int section = 1; section <= kSectionCount; ++section)
            sections.insert(sectionGroup(section));
        QSet<QString> placed;
        for (const ControlPlacement &p : placeProfile(0))
            placed.insert(p.name);
        // Goes from the composition to the layout: a control whose parent is one of the section
        // groups must have a placement, or nothing would give it a position.
        for (const ControlDef &def : composition::all()) {
            if (sections.contains(def.parent))
                QVERIFY2(placed.contains(def.name), qPrintable(def.name));
        }
    }

    void everyControlPlacedOnce()
    {
        const QList<ControlPlacement> placements = placeProfile(0);
        QSet<QString> names;
        for (const ControlPlacement &p : placements) {
            QVERIFY2(!names.contains(p.name), qPrintable(p.name));
            names.insert(p.name);
        }
        // Names are checked for profile 0 only; the other profiles must return as many placements.
        // A profile hides a control by its visible flag and does not drop it from the list.
        for (int profile = 1; profile < kProfileCount; ++profile)
            QCOMPARE(placeProfile(profile).size(), placements.size());
    }

    // Profile 0 hides several rows, which shows how hidden rows are stacked. Within a line the
    // button sits at the running top, the edit field 3 lower and the label 5 lower: 10, 13 and 15
    // for the first line.
    void profileZeroBaseSection()
    {
        const auto at = placed(0);
        QCOMPARE(at[u"labGp"_s].top, 15);
        QCOMPARE(at[u"labGp"_s].left, 10);
        QCOMPARE(at[u"btnRsp"_s].top, 10);
        QCOMPARE(at[u"btnGp"_s].top, 10);
        QCOMPARE(at[u"btnGp"_s].left, 210);
        QCOMPARE(at[u"edtRsp"_s].top, 13);
        QCOMPARE(at[u"edtRsp"_s].width, 150);
        QCOMPARE(at[u"btnGpTimer"_s].top, 35);
        QCOMPARE(at[u"btnSi0"_s].top, 60);
        // The hidden row is still given the running top, 85, but does not advance it, so btnSi1
        // below lands on 85 as well.
        QVERIFY(!at[u"btnIfp"_s].visible);
        QCOMPARE(at[u"btnIfp"_s].top, 85);
        QCOMPARE(at[u"labIfp"_s].top, 90);
        QVERIFY(at[u"btnSi1"_s].visible);
        QCOMPARE(at[u"btnSi1"_s].top, 85);
        QCOMPARE(at[u"btnDir"_s].top, 110);
        QCOMPARE(at[u"btnIsp"_s].top, 135);
        // Three hidden rows in succession all stay at 160, the top after btnIsp at 135.
        for (const QString &name : {u"btnAbs"_s, u"btnSoe"_s, u"btnSoi"_s}) {
            QVERIFY2(!at[name].visible, qPrintable(name));
            QCOMPARE(at[name].top, 160);
        }
        // These belong to the second line of their rows. As hidden lines add nothing, they too are
        // counted from 160: 160 + 3 and 160 + 5.
        QCOMPARE(at[u"cbSoe5"_s].top, 163);
        QCOMPARE(at[u"cbSoi6"_s].top, 165);
        QVERIFY(at[u"gbO1EngineerTest"_s].visible);
        QVERIFY(!at[u"gbEngineerTest"_s].visible);
        QVERIFY(!at[u"gbComportSpeed"_s].visible);
    }

    void profileNineOptionSection()
    {
        const auto at = placed(9);
        QCOMPARE(at[u"btnLts"_s].top, 10);
        QCOMPARE(at[u"labLtsE"_s].left, 440);
        QCOMPARE(at[u"labLtsE"_s].width, ControlPlacement::kKeepWidth);
        // A note starts a pixel above its running top, just under the field above it.
        QCOMPARE(at[u"memLts"_s].top, 34);
        QCOMPARE(at[u"memLts"_s].left, 285);
        // The note advances the running top by its own height and not by 25: 35 + 15 = 50 with the
        // design height.
        QCOMPARE(at[u"btnPts"_s].top, 50);
        QCOMPARE(at[u"btnOd"_s].top, 75);
        QCOMPARE(at[u"edtOd2"_s].top, 103);
        QCOMPARE(at[u"labOd2E"_s].top, 105);
        // btnOd is at 75 and its second line at 100, which puts the running top at 125 and the
        // note at 124.
        QCOMPARE(at[u"memOd"_s].top, 124);
    }

    void memoAdvancesByItsOwnHeight()
    {
        // Gives memLts a height of 40 in place of the design height: 35 + 40 = 75 for btnPts, and
        // everything below moves down by the same 25. The 77 goes to other notes; memOd gets it,
        // but its own top does not depend on its height.
        const auto tall = [](QStringView name) { return name == u"memLts" ? 40 : 77; };
        const auto at = placed(9, tall);
        QCOMPARE(at[u"memLts"_s].top, 34);
        QCOMPARE(at[u"btnPts"_s].top, 75);
        QCOMPARE(at[u"btnOd"_s].top, 100);
        QCOMPARE(at[u"memOd"_s].top, 149);
    }

    void ptoGroupOnlyOnProfileNine()
    {
        for (int profile = 0; profile < kProfileCount; ++profile) {
            const auto at = placed(profile);
            // Compared with the flag itself, so the group and its controls must be hidden for the
            // other profiles as well as shown for 9.
            const bool nine = profile == 9;
            QCOMPARE(at[u"gbPto"_s].visible, nine);
            QCOMPARE(at[u"btnPto3"_s].visible, nine);
            QCOMPARE(at[u"cbPto44"_s].visible, nine);
        }
        const auto at = placed(9);
        // The four lines start at 10, 35, 60 and 85. On the third, the first box is at 60 + 3 and
        // the second at 60 + 5.
        QCOMPARE(at[u"btnPto1"_s].top, 10);
        QCOMPARE(at[u"labPto2"_s].top, 40);
        QCOMPARE(at[u"cbPto31"_s].top, 63);
        QCOMPARE(at[u"cbPto32"_s].left, 335);
        QCOMPARE(at[u"cbPto32"_s].top, 65);
        QCOMPARE(at[u"btnPto4"_s].top, 85);
        QCOMPARE(at[u"cbPto44"_s].width, 45);
    }

    void unknownProfilesLookLikeZero_data()
    {
        QTest::addColumn<int>("profile");
        // Covers both sides of the valid range: the nearest value below it, the first one above
        // it, and one further away.
        QTest::newRow("unidentified") << -1;
        QTest::newRow("past the table") << 10;
        QTest::newRow("far out") << -7;
    }
    void unknownProfilesLookLikeZero()
    {
        QFETCH(int, profile);
        const auto zero = placeProfile(0);
        const auto other = placeProfile(profile);
        // Has to come first, as it stops the test before other[i] could run past a shorter list.
        QCOMPARE(other.size(), zero.size());
        for (int i = 0; i < zero.size(); ++i) {
            QCOMPARE(other[i].name, zero[i].name);
            QCOMPARE(other[i].visible, zero[i].visible);
            QCOMPARE(other[i].top, zero[i].top);
        }
    }

    void secondVariantPositionRows_data()
    {
        QTest::addColumn<int>("profile");
        for (int profile = 0; profile < kProfileCount; ++profile)
            QTest::addRow("P%d", profile) << profile;
    }
    void secondVariantPositionRows()
    {
        QFETCH(int, profile);
        const auto at = placed(profile);
        // Profiles 0 to 2 show the O1Ptp rows and later ones the Ptp rows. Either set starts at
        // 10, because the hidden one takes no room.
        const bool older = profile <= 2;
        QCOMPARE(at[u"btnO1Ptp1"_s].visible, older);
        QCOMPARE(at[u"edtO1Ptp4"_s].visible, older);
        QCOMPARE(at[u"btnPtp1"_s].visible, !older);
        QCOMPARE(at[u"labPtp4"_s].visible, !older);
        const QString first = older ? u"btnO1Ptp1"_s : u"btnPtp1"_s;
        QCOMPARE(at[first].top, 10);
        // The select row, from profile 5 on, sits between the position and width rows.
        QCOMPARE(at[u"btnPtj"_s].visible, profile >= 5);
        // Four position rows lead from 10 to 110; from profile 5 on the select row takes 110 and
        // pushes this one to 135.
        QCOMPARE(at[u"btnPtd1"_s].top, profile >= 5 ? 135 : 110);
    }

    void lineTriggerRowsFollowTheModel()
    {
        // Profiles 7 and 4 stand for the two kinds of trigger rows: one shows btnDrp and the Ltm
        // rows, the other the Ltxy and Lto rows.
        const auto seven = placed(7);
        const auto four = placed(4);
        QVERIFY(seven[u"btnDrp"_s].visible);
        QVERIFY(seven[u"btnLtm4"_s].visible);
        QVERIFY(!seven[u"btnLtxy1"_s].visible);
        QCOMPARE(seven[u"btnDrp"_s].top, 110);
        // btnDrp and four Ltm rows are five lines: 110 + 5 * 25 = 235.
        QCOMPARE(seven[u"btnLtd1"_s].top, 235);

        QVERIFY(!four[u"btnDrp"_s].visible);
        QVERIFY(!four[u"cbLtm1"_s].visible);
        QVERIFY(four[u"btnLtxy1"_s].visible);
        QVERIFY(four[u"cbLto44"_s].visible);
        // The two alternatives begin at the same top, since the rows above them are the same and
        // the hidden alternative adds nothing.
        QCOMPARE(four[u"btnLtxy1"_s].top, seven[u"btnDrp"_s].top);
        QCOMPARE(four[u"labLtxy1b"_s].left, 335);
        QCOMPARE(four[u"labLtxy1c"_s].top, 115);
        QCOMPARE(four[u"btnLto1"_s].top, 210);
        // Four Ltxy and four Lto rows are eight lines: 110 + 8 * 25 = 310.
        QCOMPARE(four[u"btnLtd1"_s].top, 310);
    }

    void fiveButtonLine()
    {
        const auto at = placed(3);
        QCOMPARE(at[u"labPlc"_s].left, 10);
        QCOMPARE(at[u"btnPlc0"_s].left, 140);
        // Five buttons of width 70 stand side by side without a gap: 140 + 4 * 70 = 420.
        QCOMPARE(at[u"btnPlc4"_s].left, 420);
        QCOMPARE(at[u"btnPlc4"_s].width, 70);
        QCOMPARE(at[u"btnPlc4"_s].top, at[u"btnPle"_s].top + 25);
    }
};

VARO_TEST_GUILESS_MAIN(TstProfileLayout)
#include "tst_profile_layout.moc"
