#include "r640/pages/import_checks.h"

#include "r640/document/r640_doc.h"
#include "r640/link/drive_session.h"
#include "r640/link/param_transfer.h"
#include "r640/pages/group_tables.h"
#include "r640/pages/page_profile.h"
#include "r640/pages/page_seams.h"
#include "shared/link/transport_holder.h"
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
    const ProgramPages pages{GroupTableOf, R640GroupProfile(), R640PageProfile(), FamilyIndexOf(modelCode)};
    return StoredValueFaults(pages, groups.size(), document, drive);
}

}  // namespace r640
