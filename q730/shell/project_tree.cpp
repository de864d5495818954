/*
 * Builds the project tree as a flat list in which each item names its parent by data number,
 * parents first, and turns a group item's number back into a table index.
 */
#include "q730/shell/project_tree.h"

#include <cstdio>

#include "q730/shell/shell_strings.h"
#include "shared/base/string_table.h"

namespace q730 {

std::vector<ProjectTreeItem> ProjectTreeItems() {
    std::vector<ProjectTreeItem> items{
        {LoadString(kStrTreeRoot), kTreeRootData, -1},
        {LoadString(kStrTreeProject), kTreeProjectData, kTreeRootData},
        {LoadString(kStrTreeLadder), kTreeLadderData, kTreeProjectData},
        {LoadString(kStrTreeParams), kTreeParamsData, kTreeProjectData},
    };
    int data = kTreeFirstGroupData;
    for (int group = 0; group <= 24; ++group) {
        // Skipping before data++ keeps the numbers dense: group 18 gets 1020, group 20 gets 1021
        // and group 24 ends at 1025.
        if (group == 19) continue;
        char text[8];
        std::snprintf(text, sizeof text, "%02d-XX", group);
        items.push_back({text, data++, kTreeParamsData});
    }
    return items;
}

bool IsExpandedTreeItem(int data) {
    return data == kTreeRootData || data == kTreeProjectData || data == kTreeParamsData;
}

int GroupIndexOfTreeItem(int data) {
    // 1021 gives index 19, which stands for group 20.
    return data >= kTreeFirstGroupData && data <= kTreeLastGroupData ? data - kTreeFirstGroupData : -1;
}

}  // namespace q730
