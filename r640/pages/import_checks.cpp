/*
 * Tries the given values on the group pages against a private copy of the project, leaving the
 * caller's project untouched.
 */
#include "r640/pages/import_checks.h"

#include "r640/document/r640_doc.h"
#include "r640/pages/group_tables.h"
#include "r640/pages/page_profile.h"
#include "r640/pages/page_seams.h"

namespace r640 {

std::map<std::pair<size_t, size_t>, std::string> ProjectValueFaults(const CR640Doc& project,
                                                                    const GivenValues& values) {
    // Declared first so that it outlives the scratch document and the drive built from it.
    CR640Doc copy = project;
    R640PageDocument scratch(copy);
    FactsDrive drive = R640FactsDrive(copy);
    // Model code 401 picks family 0, 0x1100191 family 1.
    const ProgramPages pages{GroupTableOf, R640GroupProfile(), R640PageProfile(),
                             FamilyIndexOf(copy.Project().m_nModelCode)};
    return GivenValueFaults(pages, values, scratch, drive);
}

}  // namespace r640
