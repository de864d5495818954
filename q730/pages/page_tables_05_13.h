// The page tables of the Q730's parameter groups 05 to 13 (see page_tables.h
// for what makes a page).
#pragma once

#include "shared/pages/page_table.h"

namespace q730 {

// Makes the page tables of these groups reachable from other translation units, one constant
// object per settings page. The extern matters: a const object at namespace scope has internal
// linkage by default, so a source file that defines a table has to include this header first, or
// its table stays private to it and users fail to link. The direction lists at the end are shared
// data of another kind: eight control numbers indexed by a row's place on its page, so index 6
// gives 1009, and a ninth direction row would need a ninth entry.
extern const PageTable kPara05Page1;
extern const PageTable kPara05Page2;
extern const PageTable kPara05Page3;
extern const PageTable kPara05Page4;
extern const PageTable kPara05Page5;
extern const PageTable kPara06Page1;
extern const PageTable kPara06Page2;
extern const PageTable kPara06Page3;
extern const PageTable kPara06Page4;
extern const PageTable kPara06Page5;
extern const PageTable kPara07Page1;
extern const PageTable kPara07Page2;
extern const PageTable kPara07Page3;
extern const PageTable kPara07Page4;
extern const PageTable kPara08Page1;
extern const PageTable kPara08Page2;
extern const PageTable kPara08Page3;
extern const PageTable kPara08Page4;
extern const PageTable kPara09Page1;
extern const PageTable kPara09Page2;
extern const PageTable kPara10Page1;
extern const PageTable kPara10Page2;
extern const PageTable kPara10Page3;
extern const PageTable kPara10Page4;
extern const PageTable kPara10Page5;
extern const PageTable kPara11Page1;
extern const PageTable kPara11Page2;
extern const PageTable kPara11Page3;
extern const PageTable kPara11Page4;
extern const PageTable kPara11Page5;
extern const PageTable kPara11Page6;
extern const PageTable kPara11Page7;
extern const PageTable kPara12Page1;
extern const PageTable kPara12Page2;
extern const PageTable kPara12Page3;
extern const PageTable kPara12Page4;
extern const PageTable kPara12Page5;
extern const PageTable kPara12Page6;
extern const PageTable kPara12Page7;
extern const PageTable kPara13Page1;
extern const PageTable kPara13Page2;
extern const PageTable kPara13Page3;
extern const PageTable kPara13Page4;
extern const PageTable kPara13Page5;

// The direction list of each program step's page (05-xx), step by step.
inline constexpr int kDirectionLists[] = {1002, 1003, 1004, 1005, 1006, 1007, 1009, 1023};

}  // namespace q730
