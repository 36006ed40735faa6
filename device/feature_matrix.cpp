#include "device/feature_matrix.h"

#include <string_view>

namespace
{

// One row per feature, one character per profile P0 to P9: 1 shown, 0 hidden.
constexpr std::array<std::string_view, kFeatureRowCount> kFeatureMatrix{
    "0001111111", // 0
    "1110000000", // 1
    "0001111111", // 2
    "1110000000", // 3
    "0000000111", // 4
    "1111111111", // 5
    "1111111111", // 6
    "0001111111", // 7
    "1111111111", // 8
    "1111111111", // 9
    "1111111111", // 10
    "0111111111", // 11
    "0000000111", // 12
    "0000000111", // 13
    "0001111111", // 14
    "0001111111", // 15
    "0001111111", // 16
    "0001111111", // 17
    "1110000000", // 18
    "1110000000", // 19
    "1110000000", // 20
    "1110000000", // 21
    "1111111111", // 22
    "1111111111", // 23
    "1111111111", // 24
    "1111111111", // 25
    "0001111111", // 26
    "0001111111", // 27
    "0001111111", // 28
    "0001111111", // 29
    "0001111111", // 30
    "0001111111", // 31
    "0000011111", // 32
    "0000000001", // 33
    "0001111111", // 34
    "0001111111", // 35
    "0001111111", // 36
    "0001111111", // 37
    "1111010111", // 38
    "1111010100", // 39
    "1111010100", // 40
    "1111010100", // 41
    "1111010100", // 42
    "0000101011", // 43
    "0000101011", // 44
    "0000101011", // 45
    "0000101011", // 46
    "0000101011", // 47
    "0000101011", // 48
    "0000101011", // 49
    "0000101011", // 50
    "1111111111", // 51
    "1111111111", // 52
    "1111111111", // 53
    "1111111111", // 54
    "1111111111", // 55
    "1111111111", // 56
    "1111111111", // 57
};

// Placing order within each section. Section 0 holds the first page's switchable groups.
constexpr LayoutLine kLayoutLines[] = {
    {0, 0, LineShape::Group, {{u"gbEngineerTest"}}},
    {0, 1, LineShape::Group, {{u"gbO1EngineerTest"}}},
    {0, 2, LineShape::Group, {{u"gbSelfTest"}}},
    {0, 3, LineShape::Group, {{u"gbO1SelfTest"}}},
    {0, 4, LineShape::Group, {{u"gbComportSpeed"}}},
    {1, 5, LineShape::A, {{u"labGp", u"btnRsp", u"btnGp", u"edtRsp"}}},
    {1, 5, LineShape::A, {{{}, {}, u"btnGpTimer", u"edtGpTimer"}}},
    {1, 6, LineShape::A, {{u"labSi0", u"btnSi0", u"btnSi0R", u"cbSi0"}}},
    {1, 7, LineShape::A, {{u"labIfp", u"btnIfp", u"btnIfpR", u"edtIfp"}}},
    {1, 8, LineShape::A, {{u"labSi1", u"btnSi1", u"btnSi1R", u"cbSi1"}}},
    {1, 9, LineShape::A, {{u"labDir", u"btnDir", u"btnDirR", u"cbDir"}}},
    {1, 10, LineShape::A, {{u"labIsp", u"btnIsp", u"btnIspR", u"edtIsp"}}},
    {1, 11, LineShape::A, {{u"labAbs", u"btnAbs", u"btnAbsR", u"cbAbs"}}},
    {1,
     12,
     LineShape::D,
     {{u"labSoe", u"btnSoe", u"btnSoeR", u"cbSoe1", u"cbSoe2", u"cbSoe3", u"cbSoe4"}}},
    {1, 12, LineShape::D, {{{}, {}, {}, u"cbSoe5", u"cbSoe6", u"cbSoe7", u"cbSoe8"}}},
    {1,
     13,
     LineShape::D,
     {{u"labSoi", u"btnSoi", u"btnSoiR", u"cbSoi1", u"cbSoi2", u"cbSoi3", u"cbSoi4"}}},
    {1, 13, LineShape::D, {{{}, {}, {}, u"cbSoi5", u"cbSoi6", u"cbSoi7", u"cbSoi8"}}},
    {2, 14, LineShape::A, {{u"labPtp1", u"btnPtp1", u"btnPtp1R", u"edtPtp1"}}},
    {2, 15, LineShape::A, {{u"labPtp2", u"btnPtp2", u"btnPtp2R", u"edtPtp2"}}},
    {2, 16, LineShape::A, {{u"labPtp3", u"btnPtp3", u"btnPtp3R", u"edtPtp3"}}},
    {2, 17, LineShape::A, {{u"labPtp4", u"btnPtp4", u"btnPtp4R", u"edtPtp4"}}},
    {2,
     32,
     LineShape::D,
     {{u"labPtja", u"btnPtj", {}, u"cbPtj1", u"labPtjb", u"cbPtj2", u"labPtjc"}}},
    {2, 18, LineShape::A, {{u"labO1Ptp1", u"btnO1Ptp1", u"btnO1Ptp1R", u"edtO1Ptp1"}}},
    {2, 19, LineShape::A, {{u"labO1Ptp2", u"btnO1Ptp2", u"btnO1Ptp2R", u"edtO1Ptp2"}}},
    {2, 20, LineShape::A, {{u"labO1Ptp3", u"btnO1Ptp3", u"btnO1Ptp3R", u"edtO1Ptp3"}}},
    {2, 21, LineShape::A, {{u"labO1Ptp4", u"btnO1Ptp4", u"btnO1Ptp4R", u"edtO1Ptp4"}}},
    {2, 22, LineShape::B, {{u"labPtd1", u"btnPtd1", u"btnPtd1R", u"edtPtd1", u"labPtd1E"}}},
    {2, 23, LineShape::B, {{u"labPtd2", u"btnPtd2", u"btnPtd2R", u"edtPtd2", u"labPtd2E"}}},
    {2, 24, LineShape::B, {{u"labPtd3", u"btnPtd3", u"btnPtd3R", u"edtPtd3", u"labPtd3E"}}},
    {2, 25, LineShape::B, {{u"labPtd4", u"btnPtd4", u"btnPtd4R", u"edtPtd4", u"labPtd4E"}}},
    {2, 26, LineShape::A, {{u"labPle", u"btnPle", u"btnPleR", u"cbPle"}}},
    {2,
     27,
     LineShape::C,
     {{u"labPlc", u"btnPlc0", u"btnPlc1", u"btnPlc2", u"btnPlc3", u"btnPlc4"}}},
    {2, 28, LineShape::A, {{u"labPls1", u"btnPls1", u"btnPls1R", u"edtPls1"}}},
    {2, 29, LineShape::A, {{u"labPls2", u"btnPls2", u"btnPls2R", u"edtPls2"}}},
    {2, 30, LineShape::A, {{u"labPls3", u"btnPls3", u"btnPls3R", u"edtPls3"}}},
    {2, 31, LineShape::A, {{u"labPls4", u"btnPls4", u"btnPls4R", u"edtPls4"}}},
    {3, 33, LineShape::Group, {{u"gbPto"}}},
    {3,
     33,
     LineShape::D,
     {{u"labPto1", u"btnPto1", u"btnPto1R", u"cbPto11", u"cbPto12", u"cbPto13", u"cbPto14"}}},
    {3,
     33,
     LineShape::D,
     {{u"labPto2", u"btnPto2", u"btnPto2R", u"cbPto21", u"cbPto22", u"cbPto23", u"cbPto24"}}},
    {3,
     33,
     LineShape::D,
     {{u"labPto3", u"btnPto3", u"btnPto3R", u"cbPto31", u"cbPto32", u"cbPto33", u"cbPto34"}}},
    {3,
     33,
     LineShape::D,
     {{u"labPto4", u"btnPto4", u"btnPto4R", u"cbPto41", u"cbPto42", u"cbPto43", u"cbPto44"}}},
    {4, 34, LineShape::A, {{u"labLti", u"btnLti", u"btnLtiR", u"cbLti"}}},
    {4, 35, LineShape::A, {{u"labIfl", u"btnIfl", u"btnIflR", u"edtIfl"}}},
    {4, 36, LineShape::A, {{u"labMul", u"btnMul", u"btnMulR", u"edtMul"}}},
    {4, 37, LineShape::A, {{u"labDiv", u"btnDiv", u"btnDivR", u"edtDiv"}}},
    {4, 38, LineShape::A, {{u"labDrp", u"btnDrp", u"btnDrpR", u"edtDrp"}}},
    {4, 39, LineShape::A, {{u"labLtm1", u"btnLtm1", u"btnLtm1R", u"cbLtm1"}}},
    {4, 40, LineShape::A, {{u"labLtm2", u"btnLtm2", u"btnLtm2R", u"cbLtm2"}}},
    {4, 41, LineShape::A, {{u"labLtm3", u"btnLtm3", u"btnLtm3R", u"cbLtm3"}}},
    {4, 42, LineShape::A, {{u"labLtm4", u"btnLtm4", u"btnLtm4R", u"cbLtm4"}}},
    {4,
     43,
     LineShape::D,
     {{u"labLtxy1a", u"btnLtxy1", u"btnLtxy1R", u"cbLtx1", u"labLtxy1b", u"cbLty1", u"labLtxy1c"}}},
    {4,
     44,
     LineShape::D,
     {{u"labLtxy2a", u"btnLtxy2", u"btnLtxy2R", u"cbLtx2", u"labLtxy2b", u"cbLty2", u"labLtxy2c"}}},
    {4,
     45,
     LineShape::D,
     {{u"labLtxy3a", u"btnLtxy3", u"btnLtxy3R", u"cbLtx3", u"labLtxy3b", u"cbLty3", u"labLtxy3c"}}},
    {4,
     46,
     LineShape::D,
     {{u"labLtxy4a", u"btnLtxy4", u"btnLtxy4R", u"cbLtx4", u"labLtxy4b", u"cbLty4", u"labLtxy4c"}}},
    {4,
     47,
     LineShape::D,
     {{u"labLto1", u"btnLto1", u"btnLto1R", u"cbLto11", u"cbLto12", u"cbLto13", u"cbLto14"}}},
    {4,
     48,
     LineShape::D,
     {{u"labLto2", u"btnLto2", u"btnLto2R", u"cbLto21", u"cbLto22", u"cbLto23", u"cbLto24"}}},
    {4,
     49,
     LineShape::D,
     {{u"labLto3", u"btnLto3", u"btnLto3R", u"cbLto31", u"cbLto32", u"cbLto33", u"cbLto34"}}},
    {4,
     50,
     LineShape::D,
     {{u"labLto4", u"btnLto4", u"btnLto4R", u"cbLto41", u"cbLto42", u"cbLto43", u"cbLto44"}}},
    {4, 51, LineShape::B, {{u"labLtd1", u"btnLtd1", u"btnLtd1R", u"edtLtd1", u"labLtd1E"}}},
    {4, 52, LineShape::B, {{u"labLtd2", u"btnLtd2", u"btnLtd2R", u"edtLtd2", u"labLtd2E"}}},
    {4, 53, LineShape::B, {{u"labLtd3", u"btnLtd3", u"btnLtd3R", u"edtLtd3", u"labLtd3E"}}},
    {4, 54, LineShape::B, {{u"labLtd4", u"btnLtd4", u"btnLtd4R", u"edtLtd4", u"labLtd4E"}}},
    {5, 55, LineShape::B, {{u"labLts", u"btnLts", u"btnLtsR", u"edtLts", u"labLtsE"}}},
    {5, 55, LineShape::E, {{u"memLts"}}},
    {5, 56, LineShape::B, {{u"labPts", u"btnPts", u"btnPtsR", u"edtPts", u"labPtsE"}}},
    {5, 57, LineShape::B, {{u"labOd", u"btnOd", u"btnOdR", u"edtOd1", u"labOd1E"}}},
    {5, 57, LineShape::B, {{{}, {}, {}, u"edtOd2", u"labOd2E"}}},
    {5, 57, LineShape::E, {{u"memOd"}}},
};

constexpr std::array<QStringView, kSectionCount> kSectionGroups{
    u"gbBase", u"gbPageTrigger1", u"gbPto", u"gbLineTrigger", u"gbOption"};

} // namespace

int profileColumn(int profile)
{
    return profile >= 0 && profile < kProfileCount ? profile : 0;
}

bool featureShown(int row, int column)
{
    return kFeatureMatrix.at(row).at(column) == '1';
}

std::span<const LayoutLine> layoutLines()
{
    return kLayoutLines;
}

QStringView sectionGroup(int section)
{
    return kSectionGroups.at(section - 1);
}
