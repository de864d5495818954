/*
 * Points the session's read target at a copy of the table while the groups are read, so that
 * ReadGroup needs no knowledge of the copy.
 */
#include "r640/link/read_all.h"

#include "r640/link/link_texts.h"
#include "shared/link/line_doubt.h"

namespace r640 {

bool ReadAllGroups(CParamTransfer& transfer, DriveSession& session, std::vector<ParamGroup>& table,
                   int station, const std::function<bool()>& first) {
    std::vector<ParamGroup> scratch = table;
    std::vector<ParamGroup>* previous = session.ReadGroups();
    session.SetReadTarget(&scratch);
    const ReadCheck check = ReadBeyondDoubt(session.Transport(), [&](int) {
        bool read = !first || first();
        // Stops at the first group that fails, which leaves that group's error text standing.
        for (int group = 0; read && group < kGroupCount; ++group) read = transfer.ReadGroup(group, station);
        return read;
    });
    // Must happen before returning, as the target would otherwise point at a destroyed local.
    session.SetReadTarget(previous);
    if (check == ReadCheck::InDoubt) session.Fields().m_strLastError = kTextRepliesInDoubt;
    if (check == ReadCheck::Clean) table = std::move(scratch);
    return check == ReadCheck::Clean;
}

}  // namespace r640
