#include "r640/link/read_all.h"

namespace r640 {

bool ReadAllGroups(CParamTransfer& transfer, DriveSession& session, std::vector<ParamGroup>& table,
                   int station) {
    std::vector<ParamGroup> scratch = table;
    std::vector<ParamGroup>* previous = session.ReadGroups();
    session.SetReadTarget(&scratch);
    bool read = true;
    for (int group = 0; read && group < kGroupCount; ++group) read = transfer.ReadGroup(group, station);
    session.SetReadTarget(previous);
    if (read) table = std::move(scratch);
    return read;
}

}  // namespace r640
