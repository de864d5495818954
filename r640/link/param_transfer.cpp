/*
 * Runs each group's table through the shared transfer walk and supplies the hooks that the walk
 * calls for this session. A read gathers its texts aside and stores them in the session's target
 * table after the last request has succeeded. A write checks the plan, prepares its steps and then
 * sends them, all between BeginGroupWrite and EndGroupWrite. NoteUnsent later compares what the
 * plan could write with what was really sent.
 */
#include "r640/link/param_transfer.h"

#include <cstdio>
#include <vector>

#include "r640/link/group_tables.h"
#include "r640/link/link_texts.h"
#include "shared/base/unwritten_codes.h"
#include "shared/link/transfer_walk.h"

namespace r640 {

bool TransferRefuse(DriveSession& session, const std::string& text, int group, int, int reg) {
    // The low byte of a register is its parameter number: 0x0D08 in group 13 is reported as
    // "13-08".
    session.Fields().m_strLastError = ValueRefusedText(text, ParamCodeText(group, reg & 0xFF));
    return false;
}

// The R640 tables address their texts by position only.
int TransferTextPosition(const DriveSession&, int, const WriteStep&, int) {
    return -1;
}

// The R640 tables send every step as one block.
bool TransferSendSpecial(DriveSession&, int, int,
                         const transfer_walk::PreparedStep<TransferContext, DriveSession>&) {
    return false;
}

bool CParamTransfer::ReadGroup(int group, int station) {
    std::vector<ParamGroup>* groups = m_session.ReadGroups();
    // The sign is tested before the cast, because a negative group would turn into a huge index.
    if (!groups || group < 0 || static_cast<size_t>(group) >= groups->size())
        return m_session.ReportMissingEntry(group, 0);
    ParamGroup& target = (*groups)[static_cast<size_t>(group)];
    const GroupTransfer& transfer = GroupTransferOf(group);
    TransferContext context = TransferContextOf(m_session);
    const int have = static_cast<int>(target.m_entries.size());
    // Checked before the first request, so that the unchecked indexing below stays inside the
    // table.
    if (const int missing = transfer_walk::FirstMissingPosition(have, transfer.read, context); missing >= 0)
        return m_session.ReportMissingEntry(group, missing);
    // Lets the walk look up the set text of an entry while it reads.
    const auto setValue = [&target](int p) -> const std::string& {
        return target.m_entries[static_cast<size_t>(p)].m_strSet;
    };
    ReadTexts texts;
    // A failure returns here with the texts still local, so no entry holds a half-read group.
    if (!transfer_walk::ReadSteps(m_session, station, transfer.read, context, setValue, texts)) return false;
    for (auto& [position, text] : texts)
        target.m_entries[static_cast<size_t>(position)].m_strRead = std::move(text);
    return true;
}

bool CParamTransfer::Write(int group, const WritePlan& plan, const GroupValues& values, int station) {
    m_session.BeginGroupWrite(group, station);
    const TransferContext context = TransferContextOf(m_session);
    std::vector<transfer_walk::PreparedStep<TransferContext, DriveSession>> prepared;
    // The order matters: the plan's own check comes first, then every step is prepared, and only
    // then does the first frame go out. A bad text in the last step therefore stops the whole
    // group.
    const bool written = (!plan.check || plan.check(m_session, values)) &&
                         transfer_walk::PrepareWrite(m_session, group, GroupTransferOf(group).read,
                                                     &NoRequest, plan, values, context, prepared) &&
                         transfer_walk::SendPrepared(m_session, group, station, prepared, values);
    // Reached after a refusal or a failed send too, so each BeginGroupWrite has its end.
    m_session.EndGroupWrite();
    return written;
}

namespace {

std::vector<int> WritableByPlan(const DriveSession& session, int group, const WritePlan& plan,
                                const GroupValues& values) {
    const TransferContext context = TransferContextOf(session);
    // A gated step counts when some firmware word up to 65535 would open it, not just the version
    // of the linked drive.
    return transfer_walk::WritablePositions(session, group, plan, values, [&context](Gate gate) {
        return transfer_walk::HoldsAtSomeVersion(gate, context, 65535);
    });
}

}  // namespace

std::vector<int> CParamTransfer::WritablePositions(int group, const GroupValues& values) const {
    return WritableByPlan(m_session, group, *GroupTransferOf(group).write, values);
}

void CParamTransfer::NoteUnsent(int group, const GroupValues& values,
                                std::span<const std::pair<int, int>> sent,
                                const std::vector<ParamGroup>& groups, std::vector<std::string>& unwritten,
                                bool groupPage) const {
    if (group < 0 || static_cast<size_t>(group) >= groups.size()) return;
    std::vector<std::string> codes;
    for (const ParamEntry& entry : groups[static_cast<size_t>(group)].m_entries)
        codes.push_back(entry.m_strText.substr(0, 5));
    std::vector<int> sentHere;
    for (const auto& [sentGroup, position] : sent) {
        // The sent list may mix groups, and positions repeat from one group to the next.
        if (sentGroup == group) sentHere.push_back(position);
    }
    const WritePlan& plan = groupPage && group == 13 ? Group13PagePlan() : *GroupTransferOf(group).write;
    const std::vector<int> writable = WritableByPlan(m_session, group, plan, values);
    NoteUnwritten({codes, writable, sentHere}, {}, unwritten);
}

bool CParamTransfer::WriteGroup(int group, const GroupValues& values, int station) {
    return Write(group, *GroupTransferOf(group).write, values, station);
}

bool CParamTransfer::WriteGroup13Page(const GroupValues& values, int station) {
    return Write(13, Group13PagePlan(), values, station);
}

bool CParamTransfer::WriteRegisters(std::span<const uint16_t> values, int station, int group, int first,
                                    int count) {
    // With 10 values, first 4 and count 6 just fit; count 7 is refused before anything is sent.
    if (first < 0 || count < 1 || static_cast<size_t>(first + count) > values.size()) return false;
    std::vector<int64_t> registers(values.begin() + first, values.begin() + first + count);
    m_session.BeginGroupWrite(group, station);
    uint8_t reply[8];
    const int kind =
        m_session.ExchangeWrite(station, static_cast<uint16_t>(group * 256 + first), registers, reply);
    const bool written = m_session.CheckWriteReply(kind, reply[1], reply[2], transfer_walk::kFnWriteMany);
    m_session.EndGroupWrite();
    return written;
}

}  // namespace r640
