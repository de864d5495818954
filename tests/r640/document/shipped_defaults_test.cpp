// The shipped definition files against the defaults the program puts in: a
// project at 50 Hz keeps every factory setting its family's file gives (the
// files carry the 50 Hz settings), while 60 Hz moves the base-frequency
// parameters only. A file that drifted from the program would show an
// engineer a factory setting the drive does not have.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "r640/document/definition_file.h"
#include "data_folder.h"
#include "r640/document/r640_doc.h"

using namespace r640;

namespace {


// The codes whose factory setting differs between the file and a document at a base frequency.
std::set<std::string> MovedCodes(int modelCode, const char* model, int baseFreq) {
    std::vector<ParamGroup> file;
    std::string error;
    const int family = modelCode > 10000 ? 2 : 1;
    EXPECT_TRUE(LoadParamDefinitions(kData + (family == 1 ? "PARAM.DAT" : "PARAMS.DAT"), family, file, error))
        << error;
    ProjectValues project;
    project.m_strProgramFolder = kData;
    project.m_nModelCode = modelCode;
    project.m_strModel = model;
    project.m_nBaseFreq = baseFreq;
    CR640Doc document(project);
    std::set<std::string> moved;
    for (size_t g = 0; g < file.size(); ++g) {
        for (size_t k = 0; k < file[g].m_entries.size(); ++k) {
            const ParamEntry& built = document.Groups().at(g).m_entries.at(k);
            if (built.m_strFactory != file[g].m_entries[k].m_strFactory)
                moved.insert(built.m_strText.substr(0, 5));
        }
    }
    return moved;
}

TEST(R640ShippedDefaults, TheFilesCarryThe50HzSettings) {
    struct Case {
        int modelCode;
        const char* model;
        std::set<std::string> at50, at60;
    };
    const Case cases[] = {
        {1205,
         "R640-2P5-Hxx",
         {"13-00"},
         {"00-11", "00-12", "01-00", "01-02", "01-04", "01-06", "01-08", "02-03", "12-03", "13-00"}},
        {17826997,
         "M7-6300-E2P5",
         {"13-00"},
         {"00-11", "00-12", "01-00", "01-02", "01-04", "01-06", "01-08", "02-03", "02-06", "12-03", "13-00"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MovedCodes(c.modelCode, c.model, 0), c.at50) << c.model;  // 13-00 takes the capacity
        EXPECT_EQ(MovedCodes(c.modelCode, c.model, 1), c.at60) << c.model;
    }
}

}  // namespace
