/*
 * Finds the given parameter values that the group pages would refuse, using a scratch document, a
 * drive made of stored facts and the page tables.
 */
#include "q730/pages/import_checks.h"

#include <memory>

#include "q730/document/q730_doc.h"
#include "q730/pages/group_tables.h"
#include "q730/pages/page_profile.h"
#include "q730/pages/page_seams.h"

namespace q730 {

std::map<std::pair<size_t, size_t>, std::string> ProjectValueFaults(const CQ730Doc& project,
                                                                    const GivenValues& values,
                                                                    const DriveState& state) {
    // Declared first, so the copy is destroyed after the document and the drive built on it.
    const std::unique_ptr<CQ730Doc> copy = project.Copy();
    Q730PageDocument scratch(*copy);
    FactsDrive drive = Q730FactsDrive(state, *copy);
    const ProgramPages pages{GroupTableOf, Q730GroupProfile(), Q730PageProfile(), -1};
    return GivenValueFaults(pages, values, scratch, drive);
}

}  // namespace q730
