// Moves whole parameter groups between one drive and the project. Each
// routine is a thin entry point that hands its group's tables
// (group_tables.h) to the transfer engine. Read routines fill the read values
// of the session's current document; write routines send a group value array
// (100 texts by entry position). Result true: every request sent succeeded
// (and a read stored its texts); false: the last-error text of the drive state
// says why, and a read changed nothing in the document.
#pragma once

#include <string>
#include <vector>

#include "q730/link/transfer_types.h"

namespace q730 {

class DriveSession;

class CParamTransfer {
public:
    explicit CParamTransfer(DriveSession& session);
    virtual ~CParamTransfer();
    CParamTransfer(const CParamTransfer&) = delete;
    CParamTransfer& operator=(const CParamTransfer&) = delete;

    bool ReadGroup00(int station);
    bool ReadGroup01(int station);
    bool ReadGroup02(int station);
    bool ReadGroup03(int station);
    bool ReadGroup04(int station);
    bool ReadGroup05(int station);
    bool ReadGroup06(int station);
    bool ReadGroup07(int station);
    bool ReadGroup08(int station);
    bool ReadGroup09(int station);
    // Groups 10 and 12 refresh 01-02 first; group 10 leaves the decimals of
    // 10-46 (10-34) in the drive state.
    bool ReadGroup10(int station);
    bool ReadGroup11(int station);
    bool ReadGroup12(int station);
    bool ReadGroup13(int station);
    bool ReadGroup14(int station);
    bool ReadGroup15(int station);
    bool ReadGroup16(int station);
    // 17-09 is made from the read values of 02-01 and 02-09; while 17-02 reads
    // 0.1 the group shows the motor's group 02 values (ReadGroup02Texts).
    bool ReadGroup17(int station);
    bool ReadGroup18(int station);
    bool ReadGroup20(int station);
    bool ReadGroup21(int station);
    bool ReadGroup22(int station);
    // Refreshes 01-02 first and leaves 23-20 (0 below firmware 1.503) in the drive state.
    bool ReadGroup23(int station);
    bool ReadGroup24(int station);
    // 02-01, 02-03 to 02-07 and 02-19 as texts, appended to `texts`.
    bool ReadGroup02Texts(int station, std::vector<std::string>& texts);

    // Writes 00-00 first and sets the drive state's control mode to it, so
    // that the later groups of a write-all dispatch on the mode just written.
    bool WriteGroup00(const GroupValues& values, int station);
    // Groups with a dispatch pick their variant by the control mode (0, 2 or
    // 5); any other mode sends nothing and succeeds.
    bool WriteGroup01(const GroupValues& values, int station);
    bool WriteGroup01Ctrl0(const GroupValues& values, int station);
    bool WriteGroup01Ctrl2(const GroupValues& values, int station);
    bool WriteGroup01Ctrl5(const GroupValues& values, int station);
    bool WriteGroup02(const GroupValues& values, int station);
    bool WriteGroup02Ctrl0(const GroupValues& values, int station);
    bool WriteGroup02Ctrl2(const GroupValues& values, int station);
    bool WriteGroup03(const GroupValues& values, int station);
    bool WriteGroup03Ctrl0(const GroupValues& values, int station);
    bool WriteGroup03Ctrl2(const GroupValues& values, int station);
    bool WriteGroup03Ctrl5(const GroupValues& values, int station);
    bool WriteGroup04(const GroupValues& values, int station);
    // Frequencies outside the drive state's limits are listed there, not sent.
    bool WriteGroup05(const GroupValues& values, int station);
    bool WriteGroup06(const GroupValues& values, int station);
    bool WriteGroup06Ctrl0(const GroupValues& values, int station);
    bool WriteGroup06Ctrl2(const GroupValues& values, int station);
    bool WriteGroup06Ctrl5(const GroupValues& values, int station);
    bool WriteGroup07(const GroupValues& values, int station);
    bool WriteGroup07Ctrl0(const GroupValues& values, int station);
    bool WriteGroup07Ctrl2(const GroupValues& values, int station);
    bool WriteGroup07Ctrl5(const GroupValues& values, int station);
    bool WriteGroup08(const GroupValues& values, int station);
    bool WriteGroup08Ctrl0(const GroupValues& values, int station);
    bool WriteGroup08Ctrl2(const GroupValues& values, int station);
    bool WriteGroup09(const GroupValues& values, int station);
    bool WriteGroup10(const GroupValues& values, int station);
    bool WriteGroup11(const GroupValues& values, int station);
    bool WriteGroup11Ctrl0(const GroupValues& values, int station);
    bool WriteGroup11Ctrl2(const GroupValues& values, int station);
    bool WriteGroup11Ctrl5(const GroupValues& values, int station);
    bool WriteGroup12(const GroupValues& values, int station);
    // 13-06 is not part of it: a write of all groups sends it last, on its own.
    bool WriteGroup13(const GroupValues& values, int station);
    // The group 13 page's write: one register a request, with 13-08.
    bool WriteBlock(const GroupValues& values, int station);
    bool WriteGroup16(const GroupValues& values, int station);
    bool WriteGroup17(const GroupValues& values, int station);
    bool WriteGroup17Ctrl0(const GroupValues& values, int station);
    bool WriteGroup17Ctrl2(const GroupValues& values, int station);
    bool WriteGroup18(const GroupValues& values, int station);
    bool WriteGroup18Ctrl0(const GroupValues& values, int station);
    bool WriteGroup18Ctrl2(const GroupValues& values, int station);
    bool WriteGroup20(const GroupValues& values, int station);
    bool WriteGroup20Ctrl2(const GroupValues& values, int station);
    bool WriteGroup20Ctrl5(const GroupValues& values, int station);
    bool WriteGroup21(const GroupValues& values, int station);
    bool WriteGroup21Ctrl2(const GroupValues& values, int station);
    bool WriteGroup22(const GroupValues& values, int station);
    bool WriteGroup22Ctrl5(const GroupValues& values, int station);
    // Refreshes 01-02 before it dispatches (whatever the control mode).
    bool WriteGroup23(const GroupValues& values, int station);
    bool WriteGroup23Ctrl0(const GroupValues& values, int station);
    bool WriteGroup23Ctrl2(const GroupValues& values, int station);
    bool WriteGroup24(const GroupValues& values, int station);
    // The variant of a control mode that writes nothing.
    bool WriteNothing(const GroupValues& values, int station);

private:
    bool Dispatch(const GroupTransfer& transfer, const GroupValues& values, int station);
    bool Write(const WritePlan* plan, const GroupTransfer& transfer, const GroupValues& values, int station);

    DriveSession& m_session;
};

}  // namespace q730
