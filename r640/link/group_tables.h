// The R640 transfer tables of groups 00 to 13: the read steps and the write
// plan of each group (group_tables_*.cpp).
#pragma once

#include <span>

#include "r640/link/transfer_types.h"

namespace r640 {

struct GroupTransfer {
    int group = 0;
    std::span<const ReadStep> read;
    const WritePlan* write = nullptr;
};

// Groups 0 to 13; the group dialog's page write of group 13 adds 13-08.
const GroupTransfer& GroupTransferOf(int group);
const WritePlan& Group13PagePlan();

// The context of a routine: the frame's model code and the document's firmware.
TransferContext TransferContextOf(const DriveSession& session);

}  // namespace r640
