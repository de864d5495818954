// The R640 parameter transfer: the reads and writes of groups 00 to 13, each a
// thin entry over its group's table run by the shared walk.
//
// A read stores the read values of its group only when every request of the
// group succeeded; on failure the session's last-error text says why and the
// table is unchanged. A write refuses its group, nothing sent, when a text is
// no number of its form or does not fit 16 bits; a failed block ends it with
// "Station Num <s>:write parameter group <g> <reason>"; checks made before a
// block leave their message alone.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "r640/link/drive_session.h"
#include "r640/link/transfer_types.h"
#include "shared/link/transfer_walk.h"

namespace r640 {

class CParamTransfer {
public:
    explicit CParamTransfer(DriveSession& session) : m_session(session) {}
    virtual ~CParamTransfer() = default;

    bool ReadGroup00(int station) { return ReadGroup(0, station); }
    bool ReadGroup01(int station) { return ReadGroup(1, station); }
    bool ReadGroup02(int station) { return ReadGroup(2, station); }
    bool ReadGroup03(int station) { return ReadGroup(3, station); }
    bool ReadGroup04(int station) { return ReadGroup(4, station); }
    bool ReadGroup05(int station) { return ReadGroup(5, station); }
    bool ReadGroup06(int station) { return ReadGroup(6, station); }
    bool ReadGroup07(int station) { return ReadGroup(7, station); }
    bool ReadGroup08(int station) { return ReadGroup(8, station); }
    bool ReadGroup09(int station) { return ReadGroup(9, station); }
    bool ReadGroup10(int station) { return ReadGroup(10, station); }
    bool ReadGroup11(int station) { return ReadGroup(11, station); }
    bool ReadGroup12(int station) { return ReadGroup(12, station); }
    bool ReadGroup13(int station) { return ReadGroup(13, station); }
    // Group 0 to 13 by number.
    bool ReadGroup(int group, int station);

    bool WriteGroup00(const GroupValues& values, int station) { return WriteGroup(0, values, station); }
    bool WriteGroup01(const GroupValues& values, int station) { return WriteGroup(1, values, station); }
    bool WriteGroup02(const GroupValues& values, int station) { return WriteGroup(2, values, station); }
    bool WriteGroup03(const GroupValues& values, int station) { return WriteGroup(3, values, station); }
    bool WriteGroup04(const GroupValues& values, int station) { return WriteGroup(4, values, station); }
    bool WriteGroup05(const GroupValues& values, int station) { return WriteGroup(5, values, station); }
    bool WriteGroup06(const GroupValues& values, int station) { return WriteGroup(6, values, station); }
    bool WriteGroup07(const GroupValues& values, int station) { return WriteGroup(7, values, station); }
    bool WriteGroup08(const GroupValues& values, int station) { return WriteGroup(8, values, station); }
    bool WriteGroup09(const GroupValues& values, int station) { return WriteGroup(9, values, station); }
    bool WriteGroup10(const GroupValues& values, int station) { return WriteGroup(10, values, station); }
    bool WriteGroup11(const GroupValues& values, int station) { return WriteGroup(11, values, station); }
    bool WriteGroup12(const GroupValues& values, int station) { return WriteGroup(12, values, station); }
    bool WriteGroup13(const GroupValues& values, int station) { return WriteGroup(13, values, station); }
    // Group 13 as the group dialog writes it: 13-03 to 13-06, then 13-08.
    bool WriteGroup13Page(const GroupValues& values, int station);
    // Group 0 to 13 by number (13 as the Write command writes it).
    bool WriteGroup(int group, const GroupValues& values, int station);
    // The entries of a group that the Write command's plan sends to a drive
    // of this model at some firmware version (0 to 65.535), whatever the
    // drive answers to a step that asks it first.
    std::vector<int> WritablePositions(int group, const GroupValues& values) const;
    // Appends to `unwritten` the codes (from the project's `groups`) of the
    // entries of `group` that its plan (the Write command's, or with
    // `groupPage` the group dialog's) writes to a drive of this model at some
    // version but that this write did not send (`sent`: group, position).
    void NoteUnsent(int group, const GroupValues& values, std::span<const std::pair<int, int>> sent,
                    const std::vector<ParamGroup>& groups, std::vector<std::string>& unwritten,
                    bool groupPage = false) const;
    // Values indexed by parameter number: `count` of them from `first` on, in
    // one frame to registers group x 256 + first onward.
    bool WriteRegisters(std::span<const uint16_t> values, int station, int group, int first, int count);

private:
    bool Write(int group, const WritePlan& plan, const GroupValues& values, int station);

    DriveSession& m_session;
};

// The walk's hooks for the R640 session.
bool TransferRefuse(DriveSession& session, const std::string& text, int group, int position, int reg);
int TransferTextPosition(const DriveSession& session, int group, const WriteStep& step, int i);
bool TransferSendSpecial(DriveSession& session, int group, int station,
                         const transfer_walk::PreparedStep<TransferContext, DriveSession>& ready);

}  // namespace r640
