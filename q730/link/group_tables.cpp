/*
 * Finds the transfer tables of a parameter group by using its number as index into an array of
 * functions, where a null entry keeps 19 free so that 20 to 24 stay in place.
 */
#include "q730/link/group_tables.h"

#include <array>

namespace q730 {

namespace {

using TransferOf = const GroupTransfer& (*)();

// By group number; there is no group 19.
constexpr std::array<TransferOf, 25> kTransfers = {
    Group00Transfer, Group01Transfer, Group02Transfer, Group03Transfer, Group04Transfer,
    Group05Transfer, Group06Transfer, Group07Transfer, Group08Transfer, Group09Transfer,
    Group10Transfer, Group11Transfer, Group12Transfer, Group13Transfer, Group14Transfer,
    Group15Transfer, Group16Transfer, Group17Transfer, Group18Transfer, nullptr,
    Group20Transfer, Group21Transfer, Group22Transfer, Group23Transfer, Group24Transfer,
};

}  // namespace

const GroupTransfer* FindGroupTransfer(int group) {
    if (group < 0 || group >= static_cast<int>(kTransfers.size()) || !kTransfers[static_cast<size_t>(group)])
        return nullptr;
    // The pointer outlives this call because the group functions return references to static
    // tables.
    return &kTransfers[static_cast<size_t>(group)]();
}

}  // namespace q730
