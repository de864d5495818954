/*
 * Builds the two constant profiles that fit the shared page engine to the Q730: one for single-row
 * writes, one for the group transmit. The page profile carries ids, message numbers, the step
 * order and the voltage class function; the group profile carries its messages, the drive checks
 * before a transmit and the report after it. The transmit checks stop at the first failure and put
 * the model question with the same page profile that the rows use.
 */
#include "q730/pages/page_profile.h"

#include "q730/link/drive_session.h"
#include "q730/link/write_all.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_strings.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/group_core.h"

namespace q730 {

namespace {

constexpr RowStepKind kSteps[] = {
    RowStepKind::ReadOnlyBeforeLink,
    RowStepKind::Connected,
    RowStepKind::ReadOnlyAfterLink,
    RowStepKind::Exchange,
    RowStepKind::Station,
    RowStepKind::Unlock,
    RowStepKind::ControlMode,
    RowStepKind::RunState,
    RowStepKind::EarlyRunning,
    RowStepKind::Firmware,
    RowStepKind::ModelCode,
    RowStepKind::RowStep,
    RowStepKind::LateRunning,
    RowStepKind::ModelQuestion,
    RowStepKind::AfterQuestion,
    RowStepKind::Write,
    RowStepKind::Success,
};

PageProfile MakePageProfile() {
    PageProfile profile;
    profile.buttonBase = 1145;
    profile.labelBase = 1290;
    profile.highestCode = 2408;
    profile.steps = kSteps;
    profile.msgNotConnected = kStrNotConnected;
    profile.msgOutOfRange = kStrOutOfRange;
    profile.msgOutOfRangeOf = kStrOutOfRangeOf;
    profile.msgRunning = kStrDriveRunning;
    profile.msgWritten = kStrWritten;
    profile.msgRetained = kStrRetained;
    profile.msgRangeOfVersion = kStrRangeOfVersion;
    profile.msgValueRetained = kStrValueRetained;
    profile.msgSameValue = kStrNotTheSame;
    profile.msgModelDiffers = kStrModelDiffers;
    profile.msgClassDiffers = kStrModelClassDiffers;
    profile.msgNoSelection = kStrNoSelection;
    profile.msgNotANumber = kStrNotARegisterValue;
    profile.msgReservedMode = kStrReservedMode;
    profile.msgNoClass = kStrNoVoltageClass;
    profile.msgExchange = kStrWholeNumberRange;
    profile.msgResolution = kStrFinerThanResolution;
    profile.valueFaultTexts = kStrValueFaults;
    profile.modeMessages = {{{0, kStrNotInVf}, {2, kStrNotInSlv}, {5, kStrNotInPmslv}}};
    profile.modelClass = VoltageClassOf;
    profile.questionClassBoundary = 32;
    profile.sentOnConfirmedWrite = true;
    return profile;
}

// The drive checks of the transmit command, in the order of the Q730: the
// lock, the run state, the groups that cannot be written, the model, the
// model variant, the firmware version (whose scale and gates follow the
// variant) and the control mode.
bool TransmitChecks(GroupCall& call) {
    Q730PageDrive& drive = Q730DriveOf(call.drive);
    bool running = false;
    if (!drive.Unlock(call.station) || !drive.ReadRunState(call.station, running)) return false;
    // Tested after the lock and the run state have been read, but before the running state is
    // judged: a group that cannot be written is named as such even while the drive runs.
    if (!call.group.Table().transmittable) {
        Ui().ShowMessage(LoadString(kStrGroupNotWritable), MessageKind::Warning);
        return false;
    }
    if (running) {
        Ui().ShowMessage(LoadString(kStrDriveRunning), MessageKind::Warning);
        return false;
    }
    if (!AskModelQuestion(drive, Q730PageProfile(), call.station)) return false;
    if (!drive.ReadModelCode(call.station) || !drive.ReadFirmware(call.station)) return false;
    // The mode goes straight into the session's state, so it stays there after the checks have
    // passed.
    return drive.ReadControlMode(call.station, drive.Session().State().controlMode);
}

// The project's parameters that the group write left out, after its closing messages.
void ReportUnwrittenParameters(GroupCall& call) {
    // The qualified name reaches the function of namespace q730 that takes the drive state; this
    // wrapper of the same name only gives it the signature the profile needs.
    q730::ReportUnwrittenParameters(Q730DriveOf(call.drive).Session().State());
}

}  // namespace

// Codes 19 to 32 belong to neither class. Code 20 gives -1, so 11-38, which tests for class 0
// only, takes 400 to 800, while 11-65 compares the code with 33 itself and takes 200 to 400.
int VoltageClassOf(int modelCode) {
    if (modelCode >= 1 && modelCode <= 18) return 0;
    if (modelCode >= 33 && modelCode <= 58) return 1;
    return -1;
}

const PageProfile& Q730PageProfile() {
    // Built on the first call, so it does not depend on the order in which other files' statics
    // are set up.
    static const PageProfile profile = MakePageProfile();
    return profile;
}

const GroupProfile& Q730GroupProfile() {
    static const GroupProfile profile{kStrWritten,           kStrGroupLacksEntry, kStrNoSelection,
                                      kStrNotARegisterValue, TransmitChecks,      true,
                                      ReportUnwrittenParameters};
    return profile;
}

}  // namespace q730
