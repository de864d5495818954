// Moves whole parameter groups between one drive and the project. Each
// routine is a thin entry point that hands its group's tables
// (group_tables.h) to the transfer engine. Read routines fill the read values
// of the session's current document; write routines send a group value array
// (100 texts by entry position). Result true: every request sent succeeded
// (and a read stored its texts); false: the last-error text of the drive state
// says why, and a read changed nothing in the document.
#pragma once

#include "q730/link/transfer_types.h"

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
    // The variant of a control mode that writes nothing.
    bool WriteNothing(const GroupValues& values, int station);

private:
    bool Dispatch(const GroupTransfer& transfer, const GroupValues& values, int station);
    bool Write(const WritePlan* plan, const GroupTransfer& transfer, const GroupValues& values, int station);

    DriveSession& m_session;
};
