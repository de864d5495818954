// The items of the project tree: the project, its ladder program and its
// parameter groups, each with the number that tells the main frame what it
// stands for.
#pragma once

#include <string>
#include <vector>

namespace q730 {

// Item data of the tree items.
inline constexpr int kTreeRootData = 0;
inline constexpr int kTreeProjectData = 1;
inline constexpr int kTreeLadderData = 1000;
inline constexpr int kTreeParamsData = 1001;
inline constexpr int kTreeFirstGroupData = 1002;
inline constexpr int kTreeLastGroupData = 1025;

struct ProjectTreeItem {
    std::string text;
    int data = 0;
    int parentData = -1;  // -1 for the root
};

// The items in the order they are appended: the root (string 61899), the
// project (61900), the ladder program (61901), the parameters (61902), then
// "00-XX" to "18-XX" and "20-XX" to "24-XX" (no group 19).
std::vector<ProjectTreeItem> ProjectTreeItems();
// The items that are expanded after building: the root, the project, the parameters.
bool IsExpandedTreeItem(int data);

// Group table index of a group item (0 to 23), or -1 for any other item.
int GroupIndexOfTreeItem(int data);

}  // namespace q730
