// The link and drive fields that the R640 main frame holds, as a plain struct:
// the frame owns one, and the transfer routines, the link procedure and their
// tests work on it without a frame.
#pragma once

#include <string>
#include <vector>

#include "shared/link/station_list.h"

namespace r640 {

struct LinkFields {
    int m_nRunSource = 0;  // 00-02 of the station last read by ReadRunSource
    int m_bTcpIp = 1;      // the link goes over TCP/IP
    int m_nRefreshStation = -1;
    int m_bWriting = 0;
    int m_bAutoRefresh = 0;
    int m_nModelCode = 1205;       // the project's model code
    int m_nDriveModelCode = 1205;  // the drive's, found by the last link
    std::string m_strLastError;
    int m_bReading = 0;
    int m_nStation = 1;
    std::vector<int> m_stationVersions;  // firmware word of each linked station, in link order
    std::vector<int> m_stationModelCodes;
    StationList m_stations;
    int m_bLinked = 0;
    std::string m_strModelName;
    std::string m_strDriveModelName;
};

}  // namespace r640
