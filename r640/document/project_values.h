// The project-wide values that the R640 main frame holds and the project file
// stores, as a plain struct: the frame owns one and hands it to the document.
#pragma once

#include <array>
#include <string>

namespace r640 {

// One curve of the graph dialog.
struct TrendCurveSetting {
    int item = 0;  // 0: no display
    std::string name;
    std::string maximum = "10.00";
    std::string minimum = "0.00";
};

struct ProjectValues {
    std::string m_strModel;  // the project's model text
    int m_nModelCode = 1205;
    std::string m_strProjectPath;
    std::string m_strProgramFolder;  // with its trailing slash
    int m_nBaseFreq = 0;             // 0: 50 Hz, 1: 60 Hz, else none
    bool m_bAutoRefresh = false;
    std::array<TrendCurveSetting, 4> m_curves;
    int m_nTrendStation = 0;  // the graph's station, an index into the link's stations
    // The print title block of the parameter list.
    std::string m_strTitle;
    std::string m_strName;
    std::string m_strDepartment;
};

// Every curve to no display, "10.00" to "0.00", the first station (the
// graph's starting settings).
void InitTrendSettings(ProjectValues& project);

}  // namespace r640
