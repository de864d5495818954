// The R640 table as the shared comparison reads it.
#pragma once

#include <vector>

#include "r640/document/param_types.h"
#include "shared/base/param_compare.h"

namespace r640 {

// Presents the parameter table to the shared comparison by group and entry index. It keeps only a
// reference, so the table must outlive it and changes show through at once. Indexes are not
// checked: callers stay below GroupCount and EntryCount.
class TableCompareSource : public CompareSource {
public:
    explicit TableCompareSource(const std::vector<ParamGroup>& groups) : m_groups(groups) {}
    size_t GroupCount() const override { return m_groups.size(); }
    std::string_view GroupName(size_t group) const override { return m_groups[group].m_strName; }
    size_t EntryCount(size_t group) const override { return m_groups[group].m_entries.size(); }
    ComparedValues Entry(size_t group, size_t entry) const override {
        const ParamEntry& e = m_groups[group].m_entries[entry];
        return {e.m_strText, e.m_strFactory, e.m_strSet, e.m_strRead};
    }

private:
    const std::vector<ParamGroup>& m_groups;
};

}  // namespace r640
