#include "q730/pages/import_checks.h"

#include "portwire/serial.h"
#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/param_transfer.h"
#include "q730/pages/group_tables.h"
#include "q730/pages/page_profile.h"
#include "q730/pages/page_seams.h"
#include "shared/pages/stored_values.h"

namespace q730 {

std::map<std::pair<size_t, size_t>, std::string> ProjectValueFaults(const CQ730Doc& project,
                                                                    const std::vector<ParamGroup>& groups,
                                                                    bool factory, const DriveState& state) {
    // A copy of the project holding the values to check, seen through a link that is never opened.
    const std::unique_ptr<CQ730Doc> copy = project.Copy();
    CQ730Doc& scratch = *copy;
    scratch.Groups() = groups;
    if (factory) {
        for (ParamGroup& group : scratch.Groups())
            for (ParamEntry& entry : group.entries) entry.setValue = entry.factory;
    }
    DriveState offline = state;
    offline.connected = false;
    CSerial transport;
    DriveSession session(transport, offline);
    session.SetDocument(&scratch);
    CParamTransfer transfer(session);
    Q730PageDrive drive(session, transfer);
    Q730PageDocument document(scratch);
    const ProgramPages pages{GroupTableOf, Q730GroupProfile(), Q730PageProfile(), -1};
    return StoredValueFaults(pages, groups.size(), document, drive);
}

}  // namespace q730
