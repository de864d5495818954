/*
 * Supplies the shared parameter pages with what is particular to this drive: message numbers,
 * button and label bases, the step order of a row write and two callbacks for group writes. Both
 * profiles are function-local statics, built on the first call and handed out by const reference
 * afterwards. The callbacks take a GroupCall, recover the R640PageDrive from it and use its checks
 * and the list its last group write left behind.
 */
#include "r640/pages/page_profile.h"

#include "r640/pages/page_seams.h"
#include "r640/pages/page_strings.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/group_core.h"

namespace r640 {

namespace {

constexpr RowStepKind kSteps[] = {
    RowStepKind::ReadOnlyBeforeLink,
    RowStepKind::Connected,
    RowStepKind::ReadOnlyAfterLink,
    RowStepKind::Exchange,
    RowStepKind::CheckPage,
    RowStepKind::Station,
    RowStepKind::Unlock,
    RowStepKind::RunState,
    RowStepKind::EarlyRunning,
    RowStepKind::Firmware,
    RowStepKind::RowStep,
    RowStepKind::Write,
    RowStepKind::Success,
};

PageProfile MakePageProfile() {
    PageProfile profile;
    profile.buttonBase = 1005;
    profile.labelBase = 1015;
    profile.highestCode = 1308;
    profile.steps = kSteps;
    profile.msgNotConnected = kStrNotConnected;
    profile.msgOutOfRange = kStrOutOfRange;
    profile.msgRunning = kStrDriveRunning;
    profile.msgWritten = kStrWritten;
    profile.msgRetained = kStrRetained;
    profile.msgSameValue = kStrSameValue;
    profile.msgNoSelection = kStrNoSelection;
    profile.msgNotANumber = kStrNotARegisterValue;
    profile.msgExchange = kStrWholeNumberRange;
    profile.valueFaultTexts = kStrValueFaults;
    profile.sentOnConfirmedWrite = true;
    return profile;
}

// The drive checks of the transmit command: the parameter lock (no unlocking
// is offered), the run state, then the firmware version into the document.
bool TransmitChecks(GroupCall& call) {
    R640PageDrive& drive = R640DriveOf(call.drive);
    bool running = false;
    // The order matters: a locked drive stops here before its run state is asked, and Unlock has
    // already shown the message for it.
    if (!drive.Unlock(call.station) || !drive.ReadRunState(call.station, running)) return false;
    if (running) {
        Ui().ShowMessage(LoadString(kStrDriveRunning), MessageKind::Warning);
        return false;
    }
    // Comes last, as ReadFirmware stores the version in document and session; both keep their old
    // version when the lock or run state refuses.
    return drive.ReadFirmware(call.station);
}

// After the closing messages of a group write: what it did not write.
void ReportUnwritten(GroupCall& call) {
    // Shows the list WriteGroup filled, so it must run before another WriteGroup on the same drive
    // replaces it.
    R640DriveOf(call.drive).ReportUnwritten();
}

}  // namespace

const PageProfile& R640PageProfile() {
    static const PageProfile profile = MakePageProfile();
    return profile;
}

const GroupProfile& R640GroupProfile() {
    static const GroupProfile profile{.msgWritten = kStrWritten,
                                      .msgEntryMissing = kStrEntryMissing,
                                      .msgNoSelection = kStrNoSelection,
                                      .msgNotANumber = kStrNotARegisterValue,
                                      .transmitChecks = TransmitChecks,
                                      .sentOnConfirmedWrite = true,
                                      .afterWritten = ReportUnwritten};
    return profile;
}

}  // namespace r640
