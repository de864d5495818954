// The tab sets, validation sequences and gathered texts of the R640 groups.
#include "r640/pages/group_tables.h"

#include <climits>

#include "r640/document/param_types.h"
#include "r640/pages/page_seams.h"
#include "r640/pages/page_tables.h"
#include "shared/pages/group_core.h"

namespace r640 {

namespace {

// ---- Builders ----

constexpr ValidationStep U(int tab) {
    return {CheckKind::Exchange, tab};
}
constexpr ValidationStep C(int tab) {
    return {CheckKind::Values, tab};
}
// The range is open downwards, so the first tab also takes rows below 0. Its end defaults to 9,
// which is where pages of ten positions stop; shorter pages give their own.
constexpr TabSpec First(const char* label, const PageTable& page, int toRow = 9) {
    return {label, &page, INT_MIN, toRow};
}
// Both ends belong to the tab: neighbours meet as 9 and 10 or 19 and 20, with no row shared. The
// range may reach past the last gathered position, as 20 to 29 does for the single position 20 of
// kGather00B.
constexpr TabSpec Tab(const char* label, const PageTable& page, int fromRow, int toRow) {
    return {label, &page, fromRow, toRow};
}
// The tab is needed beside the control because ids are unique only within a page: in kGather00B,
// 1034 occurs on all three tabs, for positions 8, 11 and 20.
constexpr GatherItem Sel(int position, int tab, int control) {
    return {position, tab, GatherForm::Selection, {control}};
}
constexpr GatherItem Fix(int position, int tab, int control, int decimals) {
    return {position, tab, GatherForm::Fixed, {control}, decimals};
}
constexpr GatherItem F1(int position, int tab, int control) {
    return Fix(position, tab, control, 1);
}
constexpr GatherItem F2(int position, int tab, int control) {
    return Fix(position, tab, control, 2);
}
constexpr GatherItem Typed(int position, int tab, int control) {
    return {position, tab, GatherForm::Typed, {control}};
}
constexpr GatherItem Int(int position, int tab, int control) {
    return {position, tab, GatherForm::Whole, {control}};
}
// Lists of one digit each, the most significant first, read in `base`.
constexpr GatherItem Digits(int position, int tab, std::array<int, 5> controls, int base) {
    // The 0 decimals and kRowOfPosition are spelled out only to reach the base behind them. With
    // base 2, lists standing at 0, 1, 0, 1, 1 give 8 + 2 + 1 = 11. Fewer than five controls leave
    // the rest of the array zero, so an id of 0 means an unused place.
    return {position, tab, GatherForm::Digits, controls, 0, kRowOfPosition, base};
}

// ---- Group 00 ----

constexpr TabSpec kTabs00B[] = {
    First("-> 00-00 - 00-09 ", kPara00Page1B),
    Tab("    00-10 - 00-19    ", kPara00Page2B, 10, 19),
    Tab("        00-20        ", kPara00Page3B, 20, 29),
};
// The exchange steps of all tabs come before the first Values step. Tab 0 has no Values step in
// either family of this group.
constexpr ValidationStep kCheck00B[] = {U(0), U(1), U(2), C(1), C(2)};
// Lists and typed fields are numbered apart, so ids do not rise with the position: 8 reads field
// 1034 and 9 reads list 1033. Sorting by id would put texts at the wrong parameters.
constexpr GatherItem kGather00B[] = {
    Sel(0, 0, 1025), Sel(1, 0, 1026), Sel(2, 0, 1027), Sel(3, 0, 1028), Sel(4, 0, 1029),  Sel(5, 0, 1030),
    Sel(6, 0, 1031), Sel(7, 0, 1032), F2(8, 0, 1034),  Sel(9, 0, 1033), Sel(10, 1, 1025), F2(11, 1, 1034),
    F2(12, 1, 1035), F2(13, 1, 1036), F1(14, 1, 1037), F1(15, 1, 1038), F1(16, 1, 1039),  F1(17, 1, 1040),
    F2(18, 1, 1041), F1(19, 1, 1042), F1(20, 2, 1034),
};
constexpr TabSpec kTabs00A[] = {
    First("-> 00-01 - 00-10 ", kPara00Page1A),
    Tab("    00-11 - 00-20    ", kPara00Page2A, 10, 19),
};
constexpr ValidationStep kCheck00A[] = {U(0), U(1), C(1)};
// Positions count from 0 while this family's labels count from 00-01, so position 0 is 00-01,
// position 10 is 00-11 and position 19 is 00-20. That shift is why the list cannot be a leading
// part of kGather00B.
constexpr GatherItem kGather00A[] = {
    Sel(0, 0, 1025), Sel(1, 0, 1026), Sel(2, 0, 1027), Sel(3, 0, 1028), Sel(4, 0, 1029),
    Sel(5, 0, 1030), Sel(6, 0, 1031), F2(7, 0, 1034),  Sel(8, 0, 1032), Sel(9, 0, 1033),
    F2(10, 1, 1034), F2(11, 1, 1035), F2(12, 1, 1036), F1(13, 1, 1037), F1(14, 1, 1038),
    F1(15, 1, 1039), F1(16, 1, 1040), F2(17, 1, 1041), F1(18, 1, 1042), F1(19, 1, 1043),
};

// ---- Group 01 ----

constexpr TabSpec kTabs01B[] = {
    First("-> 01-01 - 01-09 ", kPara01Page1),
    Tab("    01-10 - 01-18    ", kPara01Page2B, 10, 18),
};
constexpr TabSpec kTabs01A[] = {
    First("-> 01-01 - 01-09 ", kPara01Page1),
    Tab("    01-10 - 01-11    ", kPara01Page2A, 10, 18),
};
// Serves both families, as each has two tabs. A tab added to one of them would need a sequence of
// its own.
constexpr ValidationStep kCheck01[] = {U(0), U(1), C(0), C(1)};
// The order matters beyond this table: the other family takes the leading part by count, so an
// item put among the first twelve would push position 11 out of its share.
constexpr GatherItem kGather01B[] = {
    Int(0, 0, 1034), F1(1, 0, 1035),  F2(2, 0, 1036),   F1(3, 0, 1037),   F2(4, 0, 1038),
    F1(5, 0, 1039),  F2(6, 0, 1040),  F1(7, 0, 1041),   F2(8, 0, 1042),   F1(9, 0, 1043),
    F1(10, 1, 1034), F2(11, 1, 1035), F1(12, 1, 1036),  Int(13, 1, 1037), Int(14, 1, 1038),
    F1(15, 1, 1039), F1(16, 1, 1040), Int(17, 1, 1041), F2(18, 1, 1042),
};
// The first family gathers the first twelve.

// ---- Group 02 ----

constexpr TabSpec kTabs02B[] = {
    First("-> 02-00 - 02-09 ", kPara02Page1B),
    Tab("    02-13 - 02-19    ", kPara02Page2B, 10, 17),
};
// The row limit is given because this page ends at position 4; the default would claim rows up to
// 9.
constexpr TabSpec kTabs02A[] = {First("-> 02-00 - 02-04 ", kPara02Page1A, 4)};
constexpr ValidationStep kCheck02B[] = {U(0), U(1), C(0), C(1)};
// A sequence of its own, since kCheck02B names tab 1, which this family does not have.
constexpr ValidationStep kCheck02A[] = {U(0), C(0)};
// Positions are not parameter numbers here: the second tab's label starts at 02-13, yet its first
// position is 10. Its seven positions, 10 to 16, stand for the seven numbers 02-13 to 02-19.
constexpr GatherItem kGather02B[] = {
    Typed(0, 0, 1034), Typed(1, 0, 1035), Typed(2, 0, 1036), Int(3, 0, 1037),  Typed(4, 0, 1038),
    F1(5, 0, 1039),    F1(6, 0, 1040),    Sel(7, 0, 1025),   Int(8, 0, 1042),  Int(9, 0, 1043),
    Int(10, 1, 1034),  Int(11, 1, 1035),  Int(12, 1, 1036),  Int(13, 1, 1037), Int(14, 1, 1038),
    Int(15, 1, 1039),  Sel(16, 1, 1025),
};
// The same five items open kGather02B, so a change to one of them usually concerns both lists.
constexpr GatherItem kGather02A[] = {
    Typed(0, 0, 1034), Typed(1, 0, 1035), Typed(2, 0, 1036), Int(3, 0, 1037), Typed(4, 0, 1038),
};

// ---- Group 03 ----

constexpr TabSpec kTabs03B[] = {
    First("-> 03-00 - 03-11 ", kPara03Page1),
    Tab("    03-13 - 03-21    ", kPara03Page2B, 10, 20),
};
constexpr TabSpec kTabs03A[] = {
    First("-> 03-00 - 03-11 ", kPara03Page1),
    Tab("    03-13 - 03-19    ", kPara03Page2A, 10, 16),
};
// Unlike the other two-tab groups, this one finishes tab 0, values included, before it turns to
// tab 1. An error in tab 0's values therefore comes ahead of one in tab 1's exchange.
constexpr ValidationStep kCheck03[] = {U(0), C(0), U(1), C(1)};
// Position 8 joins five two-way lists into one number from 0 to 31, the list 1031 weighing 16 and
// 1078 weighing 1. The second tab starts at position 10 for 03-13, so position 16 is 03-19, where
// the first family's tab ends, and position 18 is 03-21.
constexpr GatherItem kGather03B[] = {
    Sel(0, 0, 1025), Sel(1, 0, 1026),  Sel(2, 0, 1027),
    Sel(3, 0, 1028), Sel(4, 0, 1029),  F2(5, 0, 1034),
    Sel(6, 0, 1030), Int(7, 0, 1035),  Digits(8, 0, {1031, 1032, 1033, 1077, 1078}, 2),
    Sel(9, 0, 1079), F2(10, 1, 1034),  F2(11, 1, 1035),
    F1(12, 1, 1036), F1(13, 1, 1037),  F2(14, 1, 1038),
    F2(15, 1, 1039), Sel(16, 1, 1025), F1(17, 1, 1040),
    F1(18, 1, 1041)};

// ---- Group 04 ----

constexpr TabSpec kTabs04[] = {
    First("-> 04-00 - 04-09 ", kPara04Page1),
    Tab("    04-10 - 04-15    ", kPara04Page2, 10, 15),
};
// Exchange steps only: no Values step is listed for either tab, although both have whole-number
// fields.
constexpr ValidationStep kCheck04[] = {U(0), U(1)};
constexpr GatherItem kGather04[] = {
    Sel(0, 0, 1025),  Int(1, 0, 1034),  Int(2, 0, 1035),  Int(3, 0, 1036),
    Sel(4, 0, 1026),  Sel(5, 0, 1027),  Int(6, 0, 1037),  Int(7, 0, 1038),
    Int(8, 0, 1039),  Sel(9, 0, 1028),  Sel(10, 1, 1025), Sel(11, 1, 1026),
    Int(12, 1, 1034), Int(13, 1, 1035), Sel(14, 1, 1027), Sel(15, 1, 1028),
};

// ---- Group 05 ----

constexpr TabSpec kTabs05[] = {
    First("-> 05-00 - 05-17 ", kPara05Page1),
    Tab("    05-18 - 05-27    ", kPara05Page2, 10, 19),
    Tab("    05-28 - 05-32    ", kPara05Page3, 20, 24),
};
constexpr ValidationStep kCheck05[] = {U(0), U(1), U(2), C(0), C(1), C(2)};
// From the second tab on, the parameter number is the position plus 8: position 10 is 05-18, 19 is
// 05-27 and 24 is 05-32. The first tab's ten positions cover a label that runs to 05-17, so that
// rule does not hold from position 0.
constexpr GatherItem kGather05[] = {
    Sel(0, 0, 1025), F2(1, 0, 1034),  F2(2, 0, 1035),  F2(3, 0, 1036),  F2(4, 0, 1037),
    F2(5, 0, 1038),  F2(6, 0, 1039),  F2(7, 0, 1040),  F2(8, 0, 1041),  F1(9, 0, 1042),
    F1(10, 1, 1034), F1(11, 1, 1035), F1(12, 1, 1036), F1(13, 1, 1037), F1(14, 1, 1038),
    F1(15, 1, 1039), F1(16, 1, 1040), F1(17, 1, 1041), F1(18, 1, 1042), F1(19, 1, 1043),
    F1(20, 2, 1034), F1(21, 2, 1035), F1(22, 2, 1036), F1(23, 2, 1037), F1(24, 2, 1038),
};

// ---- Group 06 ----

constexpr TabSpec kTabs06[] = {
    First("-> 06-00 - 06-17 ", kPara06Page1),
    Tab("    06-18 - 06-35    ", kPara06Page2, 10, 19),
    Tab("    06-36 - 06-39    ", kPara06Page3, 20, 23),
};
// Tab 2 has no Values step; its four gathered items are all list selections, with no typed number
// among them.
constexpr ValidationStep kCheck06[] = {U(0), U(1), U(2), C(0), C(1)};
// On the last tab the parameter number is the position plus 16: position 20 is 06-36 and position
// 23 is 06-39.
constexpr GatherItem kGather06[] = {
    Sel(0, 0, 1025),  F2(1, 0, 1034),   F2(2, 0, 1035),   F2(3, 0, 1036),   F2(4, 0, 1037),
    F2(5, 0, 1038),   F2(6, 0, 1039),   F2(7, 0, 1040),   F1(8, 0, 1041),   F1(9, 0, 1042),
    F1(10, 1, 1034),  F1(11, 1, 1035),  F1(12, 1, 1036),  F1(13, 1, 1037),  F1(14, 1, 1038),
    F1(15, 1, 1039),  Sel(16, 1, 1025), Sel(17, 1, 1026), Sel(18, 1, 1027), Sel(19, 1, 1028),
    Sel(20, 2, 1025), Sel(21, 2, 1026), Sel(22, 2, 1027), Sel(23, 2, 1028),
};

// ---- Group 07 ----

constexpr TabSpec kTabs07[] = {First("-> 07-00 - 07-09 ", kPara07Page1)};
constexpr ValidationStep kCheck07[] = {U(0), C(0)};
constexpr GatherItem kGather07[] = {
    Sel(0, 0, 1025), F1(1, 0, 1034), Int(2, 0, 1035), Sel(3, 0, 1026), Sel(4, 0, 1027),
    F1(5, 0, 1036),  F2(6, 0, 1037), Int(7, 0, 1038), F1(8, 0, 1039),  Sel(9, 0, 1028),
};

// The group 07 writer compares with the firmware version: it is read afresh first.
bool ReadVersionFirst(GroupCall& call) {
    // The read's own result is passed on, so a failed read makes the gate return false.
    return call.drive.ReadFirmware(call.station);
}

// ---- Group 08 ----

constexpr std::array<int, 5> kBits0800{1025, 1031, 1032, 1033, 1077};
constexpr TabSpec kTabs08B[] = {
    First("-> 08-00 - 08-09 ", kPara08Page1B),
    Tab("    08-10 - 08-18    ", kPara08Page2B, 10, 19),
};
// INT_MAX leaves the second tab open upwards. With the first tab open downwards, no row falls
// outside the two.
constexpr TabSpec kTabs08A[] = {
    First("-> 08-00 - 08-09 ", kPara08Page1A),
    Tab("   08-10 - 08-11   ", kPara08Page2A, 10, INT_MAX),
};
constexpr ValidationStep kCheck08[] = {U(0), U(1), C(0), C(1)};
// Position 5 is made of three lists in base 2, so it runs from 0 to 7: lists at 1, 0, 1 give 4 + 1
// = 5.
constexpr GatherItem kGather08B[] = {
    Digits(0, 0, kBits0800, 2),
    Int(1, 0, 1034),
    Int(2, 0, 1035),
    Int(3, 0, 1036),
    F1(4, 0, 1037),
    Digits(5, 0, {1038, 1039, 1099}, 2),
    Sel(6, 0, 1027),
    Sel(7, 0, 1028),
    Sel(8, 0, 1029),
    Sel(9, 0, 1030),
    Sel(10, 1, 1025),
    F2(11, 1, 1034),
    Int(12, 1, 1035),
    F1(13, 1, 1036),
    F1(14, 1, 1037),
    F1(15, 1, 1038),
    F1(16, 1, 1039),
    F1(17, 1, 1040),
    F1(18, 1, 1041),
};
// Not a leading part of kGather08B: position 5 is one list here instead of three, and positions 10
// and 11 are both numbers with one decimal where the other family has a selection and a number
// with two.
constexpr GatherItem kGather08A[] = {
    Digits(0, 0, kBits0800, 2),
    Int(1, 0, 1034),
    Int(2, 0, 1035),
    Int(3, 0, 1036),
    F1(4, 0, 1037),
    Sel(5, 0, 1026),
    Sel(6, 0, 1027),
    Sel(7, 0, 1028),
    Sel(8, 0, 1029),
    Sel(9, 0, 1030),
    F1(10, 1, 1034),
    F1(11, 1, 1035),
};

// ---- Group 09 ----

constexpr TabSpec kTabs09B[] = {
    First("-> 09-00 - 09-09 ", kPara09Page1),
    Tab("    09-10    ", kPara09Page2B, 10, 10),
};
constexpr TabSpec kTabs09A[] = {First("-> 09-00 - 09-09 ", kPara09Page1)};
// Names both tabs, so it fits only the family that has the 09-10 page. Everything else in the
// group uses kCheck09, which stays on tab 0.
constexpr ValidationStep kApply09B[] = {U(0), U(1), C(0), C(1)};
constexpr ValidationStep kCheck09[] = {U(0), C(0)};
// The first ten items are all on tab 0, so the family with a single tab can take them as they are.
// The item on tab 1 has to stay last.
constexpr GatherItem kGather09B[] = {Int(0, 0, 1034), Sel(1, 0, 1025), Sel(2, 0, 1026), Sel(3, 0, 1027),
                                     Sel(4, 0, 1028), Sel(5, 0, 1029), F1(6, 0, 1035),  Sel(7, 0, 1030),
                                     Int(8, 0, 1036), Int(9, 0, 1037), Int(10, 1, 1034)};

// ---- Group 10 ----

constexpr TabSpec kTabs10B[] = {
    First("-> 10-00 - 10-09 ", kPara10Page1B),
    Tab("    10-10 - 10-19    ", kPara10Page2, 10, 19),
    Tab("    10-20 - 10-22    ", kPara10Page3, 20, 22),
};
constexpr TabSpec kTabs10A[] = {
    First("-> 10-00 - 10-09 ", kPara10Page1A),
    Tab("    10-10 - 10-19    ", kPara10Page2, 10, 19),
    Tab("    10-20 - 10-22    ", kPara10Page3, 20, 22),
};
// Either family's dialog makes the other family's first page too, never shown.
constexpr const PageTable* kHidden10B[] = {&kPara10Page1A};
// A hidden page has no tab number: tabs 0 to 2 in kCheck10 and kGather10 are the shown ones, so no
// step checks it and no item reads from it.
constexpr const PageTable* kHidden10A[] = {&kPara10Page1B};
constexpr ValidationStep kCheck10[] = {U(0), U(1), U(2), C(0), C(1), C(2)};
// Both families read through this list, so kPara10Page1A and kPara10Page1B must carry the same
// control ids for positions 0 to 9. Position 15 reads 1042, between 1037 and 1038; the break in
// the numbering is part of the mapping and must be kept.
constexpr GatherItem kGather10[] = {
    Sel(0, 0, 1025),  Sel(1, 0, 1026), F1(2, 0, 1034),   Sel(3, 0, 1027),  F2(4, 0, 1035),   F1(5, 0, 1036),
    F1(6, 0, 1037),   F2(7, 0, 1038),  Sel(8, 0, 1028),  Int(9, 0, 1039),  F1(10, 1, 1034),  Sel(11, 1, 1025),
    Int(12, 1, 1035), F1(13, 1, 1036), Int(14, 1, 1037), Int(15, 1, 1042), Int(16, 1, 1038), F2(17, 1, 1039),
    F1(18, 1, 1040),  F2(19, 1, 1041), F1(20, 2, 1034),  Int(21, 2, 1035), Int(22, 2, 1036),
};

// ---- Group 11 ----

constexpr TabSpec kTabs11B[] = {
    First("-> 11-00 - 11-09 ", kPara11Page1),
    Tab("    11-10 - 11-20    ", kPara11Page2B, 10, 19),
};
constexpr TabSpec kTabs11A[] = {
    First("-> 11-00 - 11-09 ", kPara11Page1),
    Tab("    11-10 - 11-11    ", kPara11Page2A, 10, 11),
};
constexpr ValidationStep kCheck11[] = {U(0), U(1), C(0), C(1)};
// Positions 0 to 11 also serve the other family, whose second tab holds just rows 10 and 11. Items
// for the second family alone belong after them.
constexpr GatherItem kGather11B[] = {
    Sel(0, 0, 1025),  Int(1, 0, 1034),  Sel(2, 0, 1026),  Sel(3, 0, 1027),  F1(4, 0, 1035),
    F1(5, 0, 1036),   F1(6, 0, 1037),   F1(7, 0, 1038),   F2(8, 0, 1039),   F2(9, 0, 1040),
    F2(10, 1, 1034),  F2(11, 1, 1035),  Sel(12, 1, 1025), F1(13, 1, 1036),  F2(14, 1, 1037),
    Int(15, 1, 1038), Int(16, 1, 1039), Int(17, 1, 1040), Int(18, 1, 1041), Int(19, 1, 1042),
};

// ---- Groups 12 and 13 ----

constexpr TabSpec kTabs12[] = {First("-> 12-00 - 12-05 ", kPara12Page1, 5)};
// Group 13 uses this sequence too, as it also has a single tab; a change here reaches both groups.
constexpr ValidationStep kCheck12[] = {U(0), C(0)};
// The five lists of position 0 are octal digits: 0, 0, 0, 1, 7 give 8 + 7 = 15.
constexpr GatherItem kGather12[] = {
    Digits(0, 0, {1025, 1029, 1030, 1031, 1032}, 8),
    Sel(1, 0, 1026),
    Sel(2, 0, 1027),
    Int(3, 0, 1034),
    Sel(4, 0, 1028),
    Typed(5, 0, 1035),
};

constexpr TabSpec kTabs13[] = {First("-> 13-00 - 13-08 ", kPara13Page1, 8)};
// The factory-reset row: the drive's code of each item; a list without a
// selection is refused, never sent empty.
constexpr const char* kResetCodes[] = {"0000", "1150", "1160", "1250", "1260", "1350", "1360"};
// Position 8 is written out in full because no builder takes a code table. The selected index
// picks the text from kResetCodes, item 3 giving "1250", so the codes must keep the order of the
// items in list 1027. The 0, the row and the base before the table only fill the places up to it.
constexpr GatherItem kGather13[] = {
    Typed(0, 0, 1034),
    Typed(1, 0, 1035),
    Sel(2, 0, 1028),
    Int(3, 0, 1037),
    Int(4, 0, 1038),
    Sel(5, 0, 1025),
    Sel(6, 0, 1026),
    Typed(7, 0, 1039),
    {8, 0, GatherForm::Mapped, {1027}, 0, kRowOfPosition, 2, kResetCodes},
};

// ---- The groups ----

constexpr GroupFamily Family(int family, std::span<const TabSpec> tabs, std::span<const ValidationStep> apply,
                             std::span<const ValidationStep> transmit, std::span<const GatherItem> gather,
                             std::span<const PageTable* const> hidden = {}) {
    // The hidden pages come third in the struct but last among the parameters, where they can
    // default to none. The apply and transmit sequences have the same type, so the compiler would
    // not notice them exchanged.
    return {family, tabs, hidden, apply, transmit, gather};
}
constexpr GroupFamily Both(std::span<const TabSpec> tabs, std::span<const ValidationStep> check,
                           std::span<const GatherItem> gather) {
    // Family -1 matches either family, and one sequence serves both apply and transmit.
    return Family(-1, tabs, check, check, gather);
}

// Family 1 is listed before family 0, so the place in this array is not the family number; look an
// entry up by its family member.
constexpr GroupFamily kFamilies00[] = {Family(1, kTabs00B, kCheck00B, kCheck00B, kGather00B),
                                       Family(0, kTabs00A, kCheck00A, kCheck00A, kGather00A)};
constexpr GroupFamily kFamilies01[] = {
    Family(1, kTabs01B, kCheck01, kCheck01, kGather01B),
    Family(0, kTabs01A, kCheck01, kCheck01, std::span(kGather01B).first(12))};
constexpr GroupFamily kFamilies02[] = {Family(1, kTabs02B, kCheck02B, kCheck02B, kGather02B),
                                       Family(0, kTabs02A, kCheck02A, kCheck02A, kGather02A)};
// The count cuts the shared list after position 16, the last row of kTabs03A. The span points into
// kGather03B and copies nothing, so edits there show in both families.
constexpr GroupFamily kFamilies03[] = {
    Family(1, kTabs03B, kCheck03, kCheck03, kGather03B),
    Family(0, kTabs03A, kCheck03, kCheck03, std::span(kGather03B).first(17))};
constexpr GroupFamily kFamilies04[] = {Both(kTabs04, kCheck04, kGather04)};
constexpr GroupFamily kFamilies05[] = {Both(kTabs05, kCheck05, kGather05)};
constexpr GroupFamily kFamilies06[] = {Both(kTabs06, kCheck06, kGather06)};
constexpr GroupFamily kFamilies07[] = {Both(kTabs07, kCheck07, kGather07)};
constexpr GroupFamily kFamilies08[] = {Family(1, kTabs08B, kCheck08, kCheck08, kGather08B),
                                       Family(0, kTabs08A, kCheck08, kCheck08, kGather08A)};
// The second family's transmit leaves the read-only 09-10 page unchecked.
constexpr GroupFamily kFamilies09[] = {
    Family(1, kTabs09B, kApply09B, kCheck09, kGather09B),
    Family(0, kTabs09A, kCheck09, kCheck09, std::span(kGather09B).first(10))};
constexpr GroupFamily kFamilies10[] = {Family(1, kTabs10B, kCheck10, kCheck10, kGather10, kHidden10B),
                                       Family(0, kTabs10A, kCheck10, kCheck10, kGather10, kHidden10A)};
constexpr GroupFamily kFamilies11[] = {
    Family(1, kTabs11B, kCheck11, kCheck11, kGather11B),
    Family(0, kTabs11A, kCheck11, kCheck11, std::span(kGather11B).first(12))};
constexpr GroupFamily kFamilies12[] = {Both(kTabs12, kCheck12, kGather12)};
constexpr GroupFamily kFamilies13[] = {Both(kTabs13, kCheck12, kGather13)};

constexpr GroupTable Group(int number, std::span<const GroupFamily> families, GroupHooks hooks = {}) {
    return {number, number, families, true, hooks};
}

// GroupTableOf uses the group number as the index, so the entries must stay in number order
// without gaps. Only group 07 passes a hook.
const GroupTable kGroups[] = {
    Group(0, kFamilies00),  Group(1, kFamilies01),
    Group(2, kFamilies02),  Group(3, kFamilies03),
    Group(4, kFamilies04),  Group(5, kFamilies05),
    Group(6, kFamilies06),  Group(7, kFamilies07, {.gates = ReadVersionFirst}),
    Group(8, kFamilies08),  Group(9, kFamilies09),
    Group(10, kFamilies10), Group(11, kFamilies11),
    Group(12, kFamilies12), Group(13, kFamilies13),
};

}  // namespace

// Gives null for a number outside the table, such as -1 or 14, so callers must check. The pointer
// refers to static data and is not the caller's to free.
const GroupTable* GroupTableOf(int group) {
    if (group < 0 || group >= static_cast<int>(std::size(kGroups))) return nullptr;
    return &kGroups[group];
}

int FamilyIndexOf(int modelCode) {
    // The last code of the first family still belongs to it, hence "greater than". The result is
    // the family number used in the tables, not an index into a group's families.
    return modelCode > kFirstFamilyLastCode ? 1 : 0;
}

// Tells whether every shown tab of the group has a page with rows for this family. The first entry
// that matches decides, so an entry for -1 answers for both families. Hidden pages are not looked
// at: for group 10 and family 1, kPara10Page1A has no say.
bool GroupPagesBuilt(const GroupTable& table, int family) {
    for (const GroupFamily& candidate : table.families) {
        if (candidate.family != family && candidate.family != -1) continue;
        for (const TabSpec& tab : candidate.tabs) {
            if (tab.page->rows.empty()) return false;
        }
        return true;
    }
    // No entry for this family counts as not built.
    return false;
}

}  // namespace r640
