#include "r640/pages/import_checks.h"

#include "r640/document/r640_doc.h"
#include "r640/link/drive_session.h"
#include "r640/link/param_transfer.h"
#include "r640/pages/group_tables.h"
#include "r640/pages/page_profile.h"
#include "r640/pages/page_seams.h"
#include "shared/link/transport_holder.h"
#include "shared/pages/group_core.h"
#include "shared/pages/stored_values.h"

namespace r640 {

std::map<std::pair<size_t, size_t>, std::string> ProjectValueFaults(const CR640Doc& project,
                                                                    const std::vector<ParamGroup>& groups,
                                                                    bool factory) {
    // A copy of the project holding the values to check, seen through a link that is never opened.
    CR640Doc scratch = project;
    scratch.Groups() = groups;
    if (factory) {
        for (ParamGroup& group : scratch.Groups())
            for (ParamEntry& entry : group.m_entries) entry.m_strSet = entry.m_strFactory;
    }
    const int modelCode = scratch.Project().m_nModelCode;
    LinkFields fields;
    fields.m_nModelCode = modelCode;
    CTransportHolder transport;
    DriveSession session(transport, fields);
    CParamTransfer transfer(session);
    R640PageDrive drive(transport, session, transfer, scratch);
    R640PageDocument document(scratch);
    std::map<std::pair<size_t, size_t>, std::string> faults;
    for (size_t g = 0; g < groups.size(); ++g) {
        // A group without pages is checked for empty values alone.
        GroupTable none;
        none.groupIndex = static_cast<int>(g);
        const GroupTable* table = GroupTableOf(static_cast<int>(g));
        GroupCore group(table ? *table : none, R640GroupProfile(), R640PageProfile(), document, drive,
                        FamilyIndexOf(modelCode));
        for (auto& [entry, why] : StoredValueFaults(group, R640PageProfile()))
            faults.emplace(std::pair(g, static_cast<size_t>(entry)), std::move(why));
    }
    return faults;
}

}  // namespace r640
