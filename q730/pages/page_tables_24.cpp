// The pages of group 24: the pump and relay card. 24-00 may be changed only
// while the drive allows it; the relay rows are four lists each, kept as
// their digits and written as the number they spell; 24-11 and 24-14 take
// the decimals of the drive's 10-34.
#include "q730/link/drive_session.h"
#include "q730/pages/page_hooks_05_13.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/para_page_core.h"

namespace q730 {

using namespace q730_rows;

namespace {

constexpr const char* kPumpModes[] = {
    "0: Relay卡(PA-PID)动作无效",
    "1: 变频帮浦固定模式,依先开后关顺序,全部停止",
    "2: 变频帮浦固定模式,仅变频帮浦停止",
    "3: 变频帮浦固定模式,依先开先关顺序,全部停止",
    "4: 变频帮浦循环模式,依先开先关顺序,全部停止",
    "5: 变频帮浦循环模式,仅变频帮浦停止",
    "6: 变频帮浦循环模式1对三个Relay,依先开先关顺序,全部停止",
    "7: 变频泵浦循环模式,依先开先关顺序,全部停止,并可循环首次开机Relay",
};
constexpr const char* kRelay[] = {"0:无效", "1:有效"};
constexpr const char* kRelays1To4[] = {"relay 4", "relay 3", "relay 2", "relay 1"};
constexpr const char* kRelays5To8[] = {"relay 8", "relay 7", "relay 6", "relay 5"};
constexpr const char* kSources24[] = {"0: 帮浦卡", "1: 控制板"};
constexpr const char* kZeroOne[] = {"0", "1"};
constexpr const char* kOffOn2410[] = {"0:отключено", "1:включено"};

// The pump mode list is open only when the drive's flags allow a change,
// as read when the page opens (nothing is said when that read fails).
void FillPumpMode(PageCall& call) {
    int flag = 0;
    if (call.Facts().connected) {
        DriveSession& session = Q730DriveOf(call.drive).Session();
        session.ReadDriveFlags(session.State().station, flag);
    }
    call.page.Values().SetEnabled(1002, flag == 1);
}

// The press asks the drive again: a failed read shows its error, a drive
// that does not allow the change says so.
bool GatePumpMode(RowCall& call) {
    DriveSession& session = Q730DriveOf(call.drive).Session();
    int flag = 0;
    if (!session.ReadDriveFlags(call.station, flag)) {
        Ui().ShowMessage(session.State().lastError, MessageKind::Error);
        return false;
    }
    return flag == 1 || call.Refuse(kStrPumpModeLocked);
}

constexpr RowSpec Relays(int code, std::array<int, 5> controls, std::span<const char* const> captions) {
    RowSpec row = Late(DigitsRow(code, controls, kRelay, 0));
    row.digitCaptions = captions;
    return row;
}

constexpr FirmwareGate kGate2407{FwFrom(1.16f), kAnyVersion, kStrRetained};
constexpr FirmwareGate kGate2408{FwFrom(1.404f), kNoVersionAtAll, kStrRetained};
constexpr FirmwareGate kGate2409{FwFrom(1.49f), kNoVersionAtAll, kStrRetained};

constexpr RowSpec kRows2401[] = {
    Late(ComboRow(2400, 1002, kPumpModes)).Hooks({.afterChecks = GatePumpMode}),
    Relays(2401, {1003, 1004, 1005, 1006}, kRelays1To4),
    Relays(2402, {1007, 1009, 1023, 1024}, kRelays5To8),
    Late(Decimal(2403, 1071, "1.0", "600.0", 4)),
    Late(Decimal(2404, 1072, "1.0", "600.0", 4)),
    Late(Decimal(2405, 1073, "0.1", "20.0", 4)),
    Late(Decimal(2406, 1074, "0.0", "20.0", 4)),
    Late(ComboRow(2407, 1025, kSources24)).Fw(kGate2407),
    Late(IntRow(2408, 1075, 0, 240)).Fw(kGate2408).Caption("0~240"),
    Late(ComboRow(2409, 1026, kZeroOne)).Fw(kGate2409),
};

// ---- Page 2: 24-10 to 24-16 ----


// A value shown with the decimals of 10-34: bounds, text and scale by the
// count that the press reads from the drive.
constexpr RowSpec ByDecimals(int code, int control, int captionId) {
    RowSpec row = DecimalRow(code, control, Range("0.0", "1000.0"), 4);
    return Late(row)
        .Write({})
        .Check(HookRange(page_hooks::Range1046))
        .Fw(kFrom151)
        .Reads({.reg = 0x0A22, .afterGates = true})
        .Hooks({.step = page_hooks::Step1046,
                .convert = page_hooks::Convert1046,
                .decimals = page_hooks::Decimals1046})
        .Caption(nullptr, captionId);
}

constexpr RowSpec kRows2402[] = {
    Late(ComboRow(2410, 1002, kOffOn2410)).Fw(kFrom149),
    ByDecimals(2411, 1071, 1019),
    Late(Decimal(2412, 1072, "0.0", "600.0", 4)).Fw(kFrom151),
    Late(Decimal(2413, 1073, "0.0", "600.0", 4)).Fw(kFrom151),
    ByDecimals(2414, 1074, 1020),
    Late(Decimal(2415, 1075, "0.0", "600.0", 4)).Fw(kFrom151),
    Late(Decimal(2416, 1076, "0.0", "600.0", 4)).Fw(kFrom151),
};

constexpr PageTable Group24Page(const char* name, int dialogId, int firstRow, std::span<const RowSpec> rows) {
    PageTable page = PageOf(name, dialogId, 24, firstRow, rows);
    page.groupIndex = 23;
    return page;
}

}  // namespace

constexpr PageTable kPara24Page1 = [] {
    PageTable page = Group24Page("CPara24Page1", 5830, 0, kRows2401);
    page.hooks.afterFill = FillPumpMode;
    return page;
}();
constexpr PageTable kPara24Page2 = [] {
    PageTable page = Group24Page("CPara24Page2", 30734, 10, kRows2402);
    page.refreshMs = 100;
    return page;
}();

}  // namespace q730
