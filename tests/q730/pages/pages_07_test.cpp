// The start and stop pages of group 07 against the simulated drive: control
// mode gates (some ending at a firmware version), firmware windows, ranges by
// firmware and voltage class, and the transmit's gates and mode refusal.
#include "q730/pages/page_tables_05_13.h"
#include "row_cases.h"

namespace {

// Starts from Fw and overwrites only the model code, so one call fixes firmware, control mode and
// model. The model matters for 07-13: model 10 may type 250 at 1.13, while model 40 is refused the
// same value at 1.44.
DriveSetup At(float firmware, int mode, uint16_t model = 1) {
    DriveSetup setup = Fw(firmware, mode);
    setup.modelCode = model;
    return setup;
}

// Each row expects either a frame and no message or an empty frame and a message, so a refusal
// also means that nothing was sent. The fourth field is the zero-based row on the page. The
// register has the group in its high byte and the parameter number in its low byte, so 07-13 is
// 0x070D, and values lose their point, so 10.01 goes out as 1001. Firmware limits are held by
// pairs of rows, such as 1.42 and 1.421 for 07-06; if a limit moves, both rows of its pair have to
// move.
const RowCase kRowCases07[] = {
    {"accel_0705_pmslv", At(1.44f, 5), &kPara07Page1, 4, Type(1073, "1.0"), "", Msg(kStrNotInPmslv)},
    {"accel_0705_too_low", At(1.44f, 0), &kPara07Page1, 4, Type(1073, "0.9"), "", Msg(kStrOutOfRange)},
    {"accel_0705_slv", At(1.44f, 2), &kPara07Page1, 4, Type(1073, "300.0"), Frame(0x0705, 3000), {}},
    {"time_0706_pmslv_at_1421", At(1.421f, 5), &kPara07Page1, 5, Type(1074, "1.0"), Frame(0x0706, 10), {}},
    {"time_0706_pmslv_at_142", At(1.42f, 5), &kPara07Page1, 5, Type(1074, "1.0"), "", Msg(kStrNotInPmslv)},
    {"brake_0708_at_151", At(1.51f, 5), &kPara07Page1, 7, Type(1076, "10.01"), Frame(0x0708, 1001), {}},
    {"brake_0708_at_120", At(1.20f, 0), &kPara07Page1, 7, Type(1076, "10.01"), Frame(0x0708, 1001), {}},
    {"brake_0708_at_113", At(1.13f, 0), &kPara07Page1, 7, Type(1076, "10.01"), "",
     Msg(kStrRangeOfVersion, {"07-08", "0.00~10.00"})},
    {"dc_0713_at_113", At(1.13f, 0, 10), &kPara07Page1, 9, Type(1077, "250"), Frame(0x070D, 250), {}},
    {"dc_0713_at_112", At(1.12f, 0, 10), &kPara07Page1, 9, Type(1077, "250"), "",
     Msg(kStrRangeOfVersion, {"07-13", "150~210"})},
    {"dc_0713_high_class", At(1.44f, 2, 40), &kPara07Page1, 9, Type(1077, "250"), "", Msg(kStrOutOfRange)},
    {"level_0714_vf", At(1.44f, 0), &kPara07Page2, 0, Type(1071, "2.5"), "", Msg(kStrNotInVf)},
    {"level_0714_slv", At(1.44f, 2), &kPara07Page2, 0, Type(1071, "2.5"), Frame(0x070E, 250), {}},
    {"level_0715_below_100", At(1.44f, 2), &kPara07Page2, 1, Type(1072, "80"), "", Msg(kStrOutOfRange)},
    {"time_0716_at_114", At(1.14f, 0), &kPara07Page2, 2, Type(1073, "50.00"), Frame(0x0710, 5000), {}},
    {"time_0716_at_113", At(1.13f, 0), &kPara07Page2, 2, Type(1073, "50.00"), "",
     Msg(kStrRangeOfVersion, {"07-16", "0.00~10.00"})},
    {"start_0729_at_140", At(1.40f, 0), &kPara07Page3, 4, Choose(1005, 1), "", Msg(kStrRetained)},
    {"start_0729_at_1404", At(1.404f, 0), &kPara07Page3, 4, Choose(1005, 1), Frame(0x071D, 1), {}},
    {"search_0730_at_149", At(1.49f, 0), &kPara07Page3, 5, Choose(1006, 1), "", Msg(kStrRetained)},
    {"search_0732_at_145", At(1.45f, 0), &kPara07Page3, 6, Choose(1007, 2), "",
     Msg(kStrRangeOfVersion, {"07-32", "0~1"})},
    {"search_0732_at_150", At(1.50f, 0), &kPara07Page3, 6, Choose(1007, 2), Frame(0x0720, 2), {}},
    {"search_0732_pmslv_at_151", At(1.51f, 5), &kPara07Page3, 6, Choose(1007, 2), Frame(0x0720, 2), {}},
    {"search_0732_pmslv_at_145", At(1.45f, 5), &kPara07Page3, 6, Choose(1007, 1), "", Msg(kStrNotInPmslv)},
    {"pm_0734_vf", At(1.44f, 0), &kPara07Page3, 8, Type(1072, "12.34"), "", Msg(kStrNotInVf)},
    {"pm_0734_slv", At(1.44f, 2), &kPara07Page3, 8, Type(1072, "12.34"), "", Msg(kStrNotInSlv)},
    {"pm_0734_pmslv", At(1.44f, 5), &kPara07Page3, 8, Type(1072, "12.34"), Frame(0x0722, 1234), {}},
    {"slv_0742_at_1433", At(1.433f, 2), &kPara07Page4, 1, Type(1072, "50.0"), Frame(0x072A, 500), {}},
    {"slv_0742_at_143", At(1.43f, 2), &kPara07Page4, 1, Type(1072, "50.0"), "", Msg(kStrRetained)},
    {"pm_0743_vf", At(1.51f, 0), &kPara07Page4, 2, Type(1073, "1.00"), "", Msg(kStrNotInVf)},
    {"pm_0743_pmslv", At(1.51f, 5), &kPara07Page4, 2, Type(1073, "1.00"), Frame(0x072B, 100), {}},
};

INSTANTIATE_TEST_SUITE_P(Q730Pages07, RowWrites, ::testing::ValuesIn(kRowCases07), CaseName());

class Pages07 : public PagesFixture {};

// 07-15 is the example: the row write refuses 80 as out of range (level_0715_below_100), yet Apply
// stores it and returns -1, which means that no tab stopped it.
TEST_F(Pages07, OkTakesWhatTheRowWriteWouldRefuse) {
    Link();
    GroupCore& g = Group(7);
    g.Page(1).Values().SetText(1072, "80");
    EXPECT_EQ(g.Apply(), -1);
    // Entries are counted by row, not by parameter number: 07-13 is row 9 of the first page and
    // 07-14 is row 0 of the second, so 07-15 is entry 11.
    EXPECT_EQ(drive->Group(7).entries[11].setValue, "80");
}

TEST_F(Pages07, TransmitGatesOldFirmwareAndRefusesAReservedMode) {
    Link(At(1.13f, 0));
    GroupCore& g = Group(7);
    g.Page(0).Values().SetText(1076, "10.01");
    Transmit();
    // One message and no write: the gate on 07-08 is checked before the first frame goes out, so
    // the drive is not left with half a group.
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrRangeOfVersion, {"07-08", "0.00~10.00"})});
    EXPECT_TRUE(Writes().empty());

    Link(At(1.45f, 3));
    // Called for its effect, to open the group on the new link; no value is edited, so the
    // reference is dropped.
    Group(7);
    Transmit();
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrGroupNotInMode, {"07", "3"})});
    EXPECT_TRUE(Writes().empty());

    Link(At(1.45f, 2));
    Group(7);
    Transmit();
    // Only the last message is compared, so notes that come before it do not fail the test.
    EXPECT_EQ(Messages().back(), Text(kStrWritten));
}

}  // namespace
