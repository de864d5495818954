// Reading every parameter group of one drive into the project.
#pragma once

#include <functional>
#include <vector>

#include "q730/document/param_types.h"

namespace q730 {

class CParamTransfer;
class CQ730Doc;
class DriveSession;
struct EntryRef;
struct LadderProgram;

// Calls the 24 group readers (groups 00 to 18 and 20 to 24) in that order;
// `beforeGroup` runs before each with its group table index and ends the chain
// when it returns false. False when a reader failed or the chain was ended.
bool ReadGroupsInOrder(CParamTransfer& transfer, int station,
                       const std::function<bool(int index)>& beforeGroup);

// Reads groups 00 to 18 and 20 to 24 of `station`, in that order, into the
// session's read target, reporting progress before each group. False at the
// first group that fails; the last-error text says why.
bool ReadAllParameters(DriveSession& session, CParamTransfer& transfer, int station);

// Reads 01-02 and every group into a scratch copy of the project's table.
// Only when all of it went through does the project change: read values, set
// values (the read values), the 23-20, 10-34 and 03-30 settings, the group 23
// texts of that setting, the frequency resolution, and the modified flags
// (cleared). On a failure the project and the drive state's 01-02, frequency
// flag and settings stay as they were; the last-error text says why. When
// input came that no request asked for (a reply repeated or held back on the
// line), the read runs again; in doubt a second time, it fails with the text
// that says so.
bool ReadParametersFromDrive(DriveSession& session, CParamTransfer& transfer, int station);

// The read values that a read stored into `scratch` (the entries of its
// journal) become the project's read and set values; entries that the read
// left untouched keep both.
void TakeReadValues(CQ730Doc& document, const std::vector<ParamGroup>& scratch,
                    const std::vector<EntryRef>& read);

// The drive's values for a comparison: the firmware version, the model
// variant, then every group into a scratch copy. Only after a full read do the
// values read become the project's read values; set values, modified flags
// and the drive state's 01-02 and settings stay as they were. A read in doubt
// runs again, as ReadParametersFromDrive does. Every failure has been shown
// (and the progress window hidden) when it returns false.
bool ReadForComparison(DriveSession& session, CParamTransfer& transfer, int station);

struct ReadRequest {
    int station = 1;
    bool program = false;    // the ladder program of the drive's PLC
    bool parameters = true;  // every parameter group
};

// The ladder program's part of the Read command.
struct LadderUpload {
    // Reads the drive's program into `scratch`, a copy of the project's; true
    // when it did. It has shown its own message when it fails.
    std::function<bool(int station, LadderProgram& scratch)> read;
    // Runs once the program read is the project's (a view shows it).
    std::function<void()> taken;
};

// The Read command once its station and choice are made: the firmware version
// and the model variant, the ladder program (when chosen and an upload is
// given), then the parameters, all into scratch copies. When input came that
// no request asked for, the whole read runs again; in doubt a second time, it
// ends with the text that says so. Every failure has been shown when it
// returns false, and leaves the parameters and the program of the project as
// they were. Success marks the project modified and shows that the read is
// complete; `parametersRead` runs before that once the parameters are the
// project's (the list shows them).
bool ReadFromDrive(DriveSession& session, CParamTransfer& transfer, const ReadRequest& request,
                   const LadderUpload& upload = {}, const std::function<void()>& parametersRead = {});

}  // namespace q730
