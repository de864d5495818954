// Comparison of two value columns of a parameter table: factory against set
// values, factory against read values, or set against read values. The
// differences are listed by group, saved as a text file and printed. Each
// program answers for its own table and names its own texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shared/base/print_sheet.h"

// The compared pair: 0 factory and set value, 1 factory and read value, 2 set and read value.
enum class CompareKind : int { FactoryAgainstSet = 0, FactoryAgainstRead = 1, SetAgainstRead = 2 };

// One parameter as the comparison reads it: its code text (code, one
// separating character, name) and its three values.
struct ComparedValues {
    std::string_view code;
    std::string_view factory;
    std::string_view set;
    std::string_view read;
};

class CompareSource {
public:
    virtual ~CompareSource() = default;
    virtual size_t GroupCount() const = 0;
    virtual std::string_view GroupName(size_t group) const = 0;
    virtual size_t EntryCount(size_t group) const = 0;
    virtual ComparedValues Entry(size_t group, size_t entry) const = 0;
};

// A differing parameter with the two compared values A and B.
struct Difference {
    std::string code;
    std::string a;
    std::string b;
};

struct DifferenceGroup {
    std::string name;
    std::vector<Difference> entries;
};

// Only the groups with a difference, in table order; their entries in entry order.
using DifferenceList = std::vector<DifferenceGroup>;

// Texts that differ in any byte differ: "1.0" and "1.00" are two values.
DifferenceList BuildDifferences(const CompareSource& source, CompareKind kind);

// A row of the comparison list: the first five characters of the code text,
// the name from its seventh character on, and the two values.
struct CompareRow {
    std::string code;
    std::string name;
    std::string a;
    std::string b;
};
std::vector<CompareRow> CompareRows(const DifferenceList& differences);

// The saved text file: per group its name and CR LF, then per parameter its
// code text padded with blanks to `codeWidth` characters (a longer one whole;
// 0 pads nothing), a tab, A, a tab, B and CR LF.
std::string CompareText(const DifferenceList& differences, size_t codeWidth = 100);

// The numbers of the texts a program gives the comparison.
struct CompareStrings {
    int codeTitle;        // list column 0
    int parameterTitle;   // list column 1 and the printed parameter heading
    int factoryTitle;     // factory value
    int setTitle;         // edited (set) value in the list
    int setPrintedTitle;  // set value on paper
    int readTitle;        // read value
    int printTitle;       // title of the printout
    int pageLine;         // page line with one "%d"
    int saveName;         // default file name of the save dialog
    int saveFilter;       // save dialog filter, "%s" for "*.txt" twice
    int saveFailed;       // the file cannot be written
};

// Titles of the two compared values in the list and on paper.
struct CompareTitles {
    std::string listA;
    std::string listB;
    std::string printedA;
    std::string printedB;
};
CompareTitles TitlesOf(CompareKind kind, const CompareStrings& strings);

// The printout in the dots of a 300 dpi page, 40 rows a page; no page for an
// empty list. `area` is the printable area in dots.
PrintSheet ComparePrintout(const std::vector<CompareRow>& rows, CompareKind kind,
                           const CompareStrings& strings, PrintArea area);

inline constexpr int kCompareRowsPerPage = 40;
