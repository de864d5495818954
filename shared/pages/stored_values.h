// Whether the project can hold a text as a parameter's value: the text has the
// form of the page row that shows the parameter (a number with at most the
// row's decimals, a whole number, an item of its list, a digit field, a
// parameter code, a time or a date) and passes the checks the page's group
// dialog runs on OK for the project's model. Imports take only such values;
// the page's own checks are the ones its OK runs (ParaPageCore), so a value
// an import takes is one the dialog keeps.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GroupCore;
class PageDocument;
class PageDrive;
struct GroupProfile;
struct GroupTable;
struct PageProfile;

// Why a value cannot be held; the profile's texts follow this order.
enum class ValueFault : uint8_t {
    Empty,
    NotANumber,
    NotWhole,
    TooManyDecimals,  // detail: the row's decimals
    NotAListItem,     // detail: the values the list takes
    NotACode,
    NotHex,
    NotDigits,  // detail: the number of digits
    NotATime,
    NotADate,
    OutOfRange,  // detail: the range
};

struct StoredFault {
    ValueFault fault = ValueFault::Empty;
    std::string detail;
};

// Why the project cannot hold the value of each entry of the group (entry
// position -> the text to show: the code, the value and why). The group's
// pages are filled from its document, whose values are the ones to check;
// every entry of the group is checked, an entry that no page shows only for
// being empty.
std::map<int, std::string> StoredValueFaults(GroupCore& group, const PageProfile& profile);

// The same for groups 0 to groupCount - 1 of a program, by (group index,
// entry position): each group with the pages of its table for the family
// (a group without a table is checked for empty values alone).
struct ProgramPages {
    const GroupTable* (*tableOf)(int groupIndex) = nullptr;
    const GroupProfile& groupProfile;
    const PageProfile& pageProfile;
    int family = -1;
};
std::map<std::pair<size_t, size_t>, std::string> StoredValueFaults(const ProgramPages& program,
                                                                   size_t groupCount, PageDocument& document,
                                                                   PageDrive& drive);

// Values given for a project's entries (an import's): by group index, then
// entry position.
using GivenValues = std::vector<std::vector<std::string>>;

// The same for given values: they go into `scratch`, a document seam over a
// copy of the project, whose groups are then checked on `drive` (a FactsDrive
// where nothing may ask a drive).
std::map<std::pair<size_t, size_t>, std::string> GivenValueFaults(const ProgramPages& program,
                                                                  const GivenValues& values,
                                                                  PageDocument& scratch, PageDrive& drive);

// The text of a fault: "<code> "<value>": <why>" in the profile's texts, which
// start at `firstText` (the pattern, then one text a fault).
std::string StoredFaultText(int firstText, const std::string& code, const std::string& value,
                            const StoredFault& fault);
