/*
 * Checks which controls of a real TForm1 are hidden for each device profile against a table typed
 * in by hand. The test first proves that the table and placeProfile(0) name the same controls, so
 * neither can gain or lose one unnoticed. It then applies the profiles in turn through
 * ConnectionController to one and the same form, and after each one compares every listed control
 * with its digit in the table. Mismatches are gathered per profile and reported together.
 */
#include "app/connection_controller.h"
#include "app/controllers.h"
#include "app/main_window.h"
#include "app/profile_layout.h"
#include "tests/support/scripted_port.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_main.h"

#include <QSet>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace
{

// One line of the feature matrix: its row, its controls in placing order, and for profiles 0
// to 9 whether the line shows (1) or not (0). Written out by hand, line by line, so that it
// does not share a fault with device/feature_matrix.cpp.
struct ExpectedLine {
    // Used only in the failure message, so a number may repeat where a row takes more than one
    // line.
    int row;
    // Names are parted by exactly one blank, because controlsOf() splits at each blank and would
    // turn a second one into an empty name.
    const char *controls;
    // Indexed directly by profile number, so the string needs one digit for each profile:
    // "0000000111" hides the line for 0 to 6 and shows it for 7, 8 and 9.
    const char *shown;
};

// The digits of neighbouring lines show which rows replace each other: row 0 has "0001111111" and
// row 1 "1110000000", so each profile shows exactly one of the two. Row 32 stands after row 17
// because the lines follow placing order, not row number. The test compares names as sets and does
// not check that order.
constexpr ExpectedLine kExpected[] = {
    {0, "gbEngineerTest", "0001111111"},
    {1, "gbO1EngineerTest", "1110000000"},
    {2, "gbSelfTest", "0001111111"},
    {3, "gbO1SelfTest", "1110000000"},
    {4, "gbComportSpeed", "0000000111"},
    {5, "labGp btnRsp btnGp edtRsp", "1111111111"},
    {5, "btnGpTimer edtGpTimer", "1111111111"},
    {6, "labSi0 btnSi0 btnSi0R cbSi0", "1111111111"},
    {7, "labIfp btnIfp btnIfpR edtIfp", "0001111111"},
    {8, "labSi1 btnSi1 btnSi1R cbSi1", "1111111111"},
    {9, "labDir btnDir btnDirR cbDir", "1111111111"},
    {10, "labIsp btnIsp btnIspR edtIsp", "1111111111"},
    {11, "labAbs btnAbs btnAbsR cbAbs", "0111111111"},
    {12, "labSoe btnSoe btnSoeR cbSoe1 cbSoe2 cbSoe3 cbSoe4", "0000000111"},
    {12, "cbSoe5 cbSoe6 cbSoe7 cbSoe8", "0000000111"},
    {13, "labSoi btnSoi btnSoiR cbSoi1 cbSoi2 cbSoi3 cbSoi4", "0000000111"},
    {13, "cbSoi5 cbSoi6 cbSoi7 cbSoi8", "0000000111"},
    {14, "labPtp1 btnPtp1 btnPtp1R edtPtp1", "0001111111"},
    {15, "labPtp2 btnPtp2 btnPtp2R edtPtp2", "0001111111"},
    {16, "labPtp3 btnPtp3 btnPtp3R edtPtp3", "0001111111"},
    {17, "labPtp4 btnPtp4 btnPtp4R edtPtp4", "0001111111"},
    {32, "labPtja btnPtj cbPtj1 labPtjb cbPtj2 labPtjc", "0000011111"},
    {18, "labO1Ptp1 btnO1Ptp1 btnO1Ptp1R edtO1Ptp1", "1110000000"},
    {19, "labO1Ptp2 btnO1Ptp2 btnO1Ptp2R edtO1Ptp2", "1110000000"},
    {20, "labO1Ptp3 btnO1Ptp3 btnO1Ptp3R edtO1Ptp3", "1110000000"},
    {21, "labO1Ptp4 btnO1Ptp4 btnO1Ptp4R edtO1Ptp4", "1110000000"},
    {22, "labPtd1 btnPtd1 btnPtd1R edtPtd1 labPtd1E", "1111111111"},
    {23, "labPtd2 btnPtd2 btnPtd2R edtPtd2 labPtd2E", "1111111111"},
    {24, "labPtd3 btnPtd3 btnPtd3R edtPtd3 labPtd3E", "1111111111"},
    {25, "labPtd4 btnPtd4 btnPtd4R edtPtd4 labPtd4E", "1111111111"},
    {26, "labPle btnPle btnPleR cbPle", "0001111111"},
    {27, "labPlc btnPlc0 btnPlc1 btnPlc2 btnPlc3 btnPlc4", "0001111111"},
    {28, "labPls1 btnPls1 btnPls1R edtPls1", "0001111111"},
    {29, "labPls2 btnPls2 btnPls2R edtPls2", "0001111111"},
    {30, "labPls3 btnPls3 btnPls3R edtPls3", "0001111111"},
    {31, "labPls4 btnPls4 btnPls4R edtPls4", "0001111111"},
    {33, "gbPto", "0000000001"},
    {33, "labPto1 btnPto1 btnPto1R cbPto11 cbPto12 cbPto13 cbPto14", "0000000001"},
    {33, "labPto2 btnPto2 btnPto2R cbPto21 cbPto22 cbPto23 cbPto24", "0000000001"},
    {33, "labPto3 btnPto3 btnPto3R cbPto31 cbPto32 cbPto33 cbPto34", "0000000001"},
    {33, "labPto4 btnPto4 btnPto4R cbPto41 cbPto42 cbPto43 cbPto44", "0000000001"},
    {34, "labLti btnLti btnLtiR cbLti", "0001111111"},
    {35, "labIfl btnIfl btnIflR edtIfl", "0001111111"},
    {36, "labMul btnMul btnMulR edtMul", "0001111111"},
    {37, "labDiv btnDiv btnDivR edtDiv", "0001111111"},
    {38, "labDrp btnDrp btnDrpR edtDrp", "1111010111"},
    {39, "labLtm1 btnLtm1 btnLtm1R cbLtm1", "1111010100"},
    {40, "labLtm2 btnLtm2 btnLtm2R cbLtm2", "1111010100"},
    {41, "labLtm3 btnLtm3 btnLtm3R cbLtm3", "1111010100"},
    {42, "labLtm4 btnLtm4 btnLtm4R cbLtm4", "1111010100"},
    {43, "labLtxy1a btnLtxy1 btnLtxy1R cbLtx1 labLtxy1b cbLty1 labLtxy1c", "0000101011"},
    {44, "labLtxy2a btnLtxy2 btnLtxy2R cbLtx2 labLtxy2b cbLty2 labLtxy2c", "0000101011"},
    {45, "labLtxy3a btnLtxy3 btnLtxy3R cbLtx3 labLtxy3b cbLty3 labLtxy3c", "0000101011"},
    {46, "labLtxy4a btnLtxy4 btnLtxy4R cbLtx4 labLtxy4b cbLty4 labLtxy4c", "0000101011"},
    {47, "labLto1 btnLto1 btnLto1R cbLto11 cbLto12 cbLto13 cbLto14", "0000101011"},
    {48, "labLto2 btnLto2 btnLto2R cbLto21 cbLto22 cbLto23 cbLto24", "0000101011"},
    {49, "labLto3 btnLto3 btnLto3R cbLto31 cbLto32 cbLto33 cbLto34", "0000101011"},
    {50, "labLto4 btnLto4 btnLto4R cbLto41 cbLto42 cbLto43 cbLto44", "0000101011"},
    {51, "labLtd1 btnLtd1 btnLtd1R edtLtd1 labLtd1E", "1111111111"},
    {52, "labLtd2 btnLtd2 btnLtd2R edtLtd2 labLtd2E", "1111111111"},
    {53, "labLtd3 btnLtd3 btnLtd3R edtLtd3 labLtd3E", "1111111111"},
    {54, "labLtd4 btnLtd4 btnLtd4R edtLtd4 labLtd4E", "1111111111"},
    {55, "labLts btnLts btnLtsR edtLts labLtsE", "1111111111"},
    {55, "memLts", "1111111111"},
    {56, "labPts btnPts btnPtsR edtPts labPtsE", "1111111111"},
    {57, "labOd btnOd btnOdR edtOd1 labOd1E", "1111111111"},
    {57, "edtOd2 labOd2E", "1111111111"},
    {57, "memOd", "1111111111"},
};

QStringList controlsOf(const ExpectedLine &line)
{
    return QString::fromLatin1(line.controls).split(u' ');
}

} // namespace

// Which rows the window shows for each of the ten device profiles.
class TstFeatureMatrix : public QObject
{
    Q_OBJECT

private slots:
    void everyProfileShowsExactlyItsRows()
    {
        // Declared before the form, which is given a reference to it, so that it is destroyed
        // after the form.
        ScriptedUserInterface ui;
        TForm1 form(ui, new ScriptedPort);

        QSet<QString> listed;
        for (const ExpectedLine &line : kExpected) {
            // Guards the indexing with line.shown[profile] further down: a shorter string would
            // give its terminator, or a read past its end, for profile 9.
            QCOMPARE(qstrlen(line.shown), 10);
            for (const QString &name : controlsOf(line)) {
                // The loop over the profiles dereferences the same lookup without a check, so a
                // misspelt name has to stop the test here.
                QVERIFY2(form.control<QWidget>(name), qPrintable(name));
                listed.insert(name);
            }
        }
        // The names that the layout places. Profile 0 is enough, since a placement is listed
        // whether or not its control is visible.
        QSet<QString> governed;
        for (const ControlPlacement &placement : placeProfile(0))
            governed.insert(placement.name);
        // The difference is taken both ways: unlisted holds controls the layout places but the
        // table lacks, ungoverned those the table names but the layout never places. Sets have no
        // fixed order, so both lists are sorted to keep the message the same from run to run.
        QStringList unlisted = (governed - listed).values();
        QStringList ungoverned = (listed - governed).values();
        unlisted.sort();
        ungoverned.sort();
        QCOMPARE(unlisted.join(u' '), QString());
        QCOMPARE(ungoverned.join(u' '), QString());

        // Downwards first, so that every cell that differs between neighbours changes both ways.
        for (const int profile : {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
            // The form is not rebuilt between profiles, so a control that applyProfile() fails to
            // show or hide again keeps its state from the profile before and is caught.
            form.controller<ConnectionController>().applyProfile(profile);
            // Collected instead of failing at the first control, so one run names every wrong
            // control of the profile.
            QStringList wrong;
            for (const ExpectedLine &line : kExpected) {
                const bool shown = line.shown[profile] == '1';
                for (const QString &name : controlsOf(line)) {
                    // Equal values mean a fault: hidden although the table says shown, or the
                    // reverse. For profile 4, row 43 has '1', so a hidden btnLtxy1 is reported as
                    // "P4 row 43 btnLtxy1 hidden". isHidden() is asked rather than isVisible()
                    // because this test never shows the form, and without a shown window
                    // isVisible() is false for every control.
                    if (form.control<QWidget>(name)->isHidden() == shown)
                        wrong.append(u"P%1 row %2 %3 %4"_s.arg(profile).arg(line.row).arg(
                            name, shown ? u"hidden"_s : u"shown"_s));
                }
            }
            QCOMPARE(wrong.join(u'\n'), QString());
        }
    }
};

VARO_TEST_MAIN(TstFeatureMatrix)
#include "tst_feature_matrix.moc"
