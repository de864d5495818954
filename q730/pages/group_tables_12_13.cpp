// The group tables of group 12 (display selection and monitor values) and
// group 13 (maintenance and fault records). Their monitor and record pages
// are only shown: OK and transmit take the settings of their first pages.
#include <climits>

#include "q730/link/drive_session.h"
#include "q730/pages/gather_items.h"
#include "q730/pages/group_tables_05_13.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables_05_13.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/group_core.h"

namespace q730 {

namespace {

using namespace gather;

// ---- Group 12 ----

constexpr TabSpec kTabs12[] = {
    {"-> 12-00 - 12-14 ", &kPara12Page1, INT_MIN, 9}, {"    12-15 - 12-24    ", &kPara12Page2, 10, 19},
    {"    12-25 - 12-40    ", &kPara12Page3, 20, 29}, {"    12-41 - 12-52    ", &kPara12Page4, 30, 39},
    {"    12-53 - 12-62    ", &kPara12Page5, 40, 49}, {"    12-63 - 12-74    ", &kPara12Page6, 50, 59},
    {"    12-75 - 12-80    ", &kPara12Page7, 60, 69},
};
constexpr ValidationStep kExchangeFirst[] = {{CheckKind::Exchange, 0}};
// 12-00 goes out as the number its five digits spell; the writer sends it as one 32-bit value.
constexpr GatherItem kGather12[] = {
    {0, 0, GatherForm::Digits, {1002, 1003, 1004, 1005, 1006}, 0, kRowOfPosition, 10},
    Sel(1, 0, 1007),
    Sel(2, 0, 1009),
    Whole(3, 0, 1071),
    Sel(4, 0, 1023),
};
constexpr GroupFamily kFamily12[] = {{-1, kTabs12, {}, kExchangeFirst, kExchangeFirst, kGather12}};

// ---- Group 13 ----

constexpr TabSpec kTabs13[] = {
    {"-> 13-00 - 13-09 ", &kPara13Page1, INT_MIN, 9}, {"   13-10 - 13-24   ", &kPara13Page2, 10, 19},
    {"   13-25 - 13-34   ", &kPara13Page3, 20, 29},   {"   13-35 - 13-44   ", &kPara13Page4, 30, 39},
    {"   13-45 - 13-50   ", &kPara13Page5, 40, 49},
};
constexpr ValidationStep kApply13[] = {{CheckKind::Exchange, 0},
                                       {CheckKind::Exchange, 1},
                                       {CheckKind::Exchange, 2},
                                       {CheckKind::Exchange, 3},
                                       {CheckKind::Exchange, 4}};
// The passwords 13-07 and 13-10 are never gathered: the block writer does not send them.
constexpr GatherItem kGather13[] = {
    Typed(0, 0, 1071),  Typed(1, 0, 1072),   Sel(2, 0, 1007),  Typed(3, 0, 1073), Typed(4, 0, 1074),
    Sel(5, 0, 1002),    Sel(6, 0, 1003),     Sel(8, 0, 1005),  Sel(9, 0, 1004),   Fix(11, 1, 1071, 2),
    Whole(12, 1, 1072), Fix(13, 1, 1073, 2), Sel(14, 1, 1002),
};
// The transmit takes values of the first two pages: both are exchanged and checked.
constexpr GroupFamily kFamily13[] = {{-1, kTabs13, {}, kApply13, kCheckTwoPages, kGather13}};

// 13-08: the items the firmware offers; item 1 is never sent.
bool Gates13(GroupCall& call) {
    const std::string& text = call.texts[8];
    const int item = AtoiLike(text);
    const float version = call.Facts().firmware;
    const bool refused =
        (version < 1.421f && item > 10) || (version >= 1.421f && version < 1.51f && item > 16) || item == 1;
    if (!refused) return true;
    Ui().ShowMessage(FillText(LoadString(kStrValueRetained), {"13-08", text}), MessageKind::Warning);
    return false;
}

// 13-06 goes last and on its own, so that a lock it sets cannot stop the other writes.
void AfterWrite13(GroupCall& call) {
    const std::optional<int64_t> lock = ParseWholeNumber(call.texts[6]);
    if (!lock || *lock < 0 || *lock > 0xFFFF) {
        Ui().ShowMessage(FillText(LoadString(kStrNotARegisterValue), {call.texts[6], "13-06"}),
                         MessageKind::Warning);
        return;
    }
    if (!call.drive.WriteRow(call.station, 0x0D06, static_cast<uint16_t>(*lock))) return;
    call.document.SetModified(13, 6, false);
    Ui().ShowMessage(LoadString(kStrWritten), MessageKind::Information);
}

}  // namespace

const GroupTable kGroup12Table{12, 12, kFamily12, true, {}};
const GroupTable kGroup13Table{13, 13, kFamily13, true, {.gates = Gates13, .afterWrite = AfterWrite13}};

}  // namespace q730
