// The pages of groups 05 to 13 as the group dialog knows them until their
// rows are built: template and first entry. A page without rows makes its
// group unopenable (group_tables.h: GroupPagesBuilt).
#include "r640/pages/page_tables.h"

namespace r640 {

namespace {

constexpr PageTable Unbuilt(const char* name, int dialogId, int group, int firstRow) {
    // The rows are left at their default, an empty span, and that emptiness is what marks the page
    // as not built. The group number fills both group fields, as in R640Page.
    return {
        .name = name, .dialogId = dialogId, .groupIndex = group, .groupNumber = group, .firstRow = firstRow};
}

}  // namespace

// First entries go up in tens: the three pages of this group start at entries 0, 10 and 20.
const PageTable kPara05Page1 = Unbuilt("CPara05Page1", 262, 5, 0);
const PageTable kPara05Page2 = Unbuilt("CPara05Page2", 264, 5, 10);
const PageTable kPara05Page3 = Unbuilt("CPara05Page3", 265, 5, 20);
const PageTable kPara06Page1 = Unbuilt("CPara06Page1", 266, 6, 0);
const PageTable kPara06Page2 = Unbuilt("CPara06Page2", 267, 6, 10);
const PageTable kPara06Page3 = Unbuilt("CPara06Page3", 268, 6, 20);
const PageTable kPara07Page1 = Unbuilt("CPara07Page1", 269, 7, 0);
// Two pairs of pages, A and B. Both pairs start at entries 0 and 10 and differ in their templates.
const PageTable kPara08Page1A = Unbuilt("CPara08Page1A", 270, 8, 0);
const PageTable kPara08Page2A = Unbuilt("CPara08Page2A", 5793, 8, 10);
const PageTable kPara08Page1B = Unbuilt("CPara08Page1B", 5790, 8, 0);
const PageTable kPara08Page2B = Unbuilt("CPara08Page2B", 5787, 8, 10);
const PageTable kPara09Page1 = Unbuilt("CPara09Page1", 271, 9, 0);
const PageTable kPara09Page2B = Unbuilt("CPara09Page2B", 5788, 9, 10);
// Two alternatives for the first page, both from entry 0; the second and third pages exist once.
const PageTable kPara10Page1A = Unbuilt("CPara10Page1A", 272, 10, 0);
const PageTable kPara10Page1B = Unbuilt("CPara10Page1B", 5792, 10, 0);
const PageTable kPara10Page2 = Unbuilt("CPara10Page2", 273, 10, 10);
const PageTable kPara10Page3 = Unbuilt("CPara10Page3", 274, 10, 20);
// Here the split comes at the second page, where both alternatives start at entry 10.
const PageTable kPara11Page1 = Unbuilt("CPara11Page1", 275, 11, 0);
const PageTable kPara11Page2A = Unbuilt("CPara11Page2A", 276, 11, 10);
const PageTable kPara11Page2B = Unbuilt("CPara11Page2B", 5789, 11, 10);
const PageTable kPara12Page1 = Unbuilt("CPara12Page1", 277, 12, 0);
const PageTable kPara13Page1 = Unbuilt("CPara13Page1", 278, 13, 0);

}  // namespace r640
