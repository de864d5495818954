#include "q730/monitor/live_link.h"

#include <algorithm>

#include "shared/base/ui_services.h"

namespace q730 {

LiveLink::LiveLink(DriveSession& program)
    : m_program(program), m_state(program.State()), m_session(program.Transport(), m_state) {
    m_session.SetDocument(program.Document());
    m_session.SetCurrentDocument(program.CurrentDocument());
    DriveSession* owner = &program;
    m_session.SetLinkClosedHandler([owner] { Ui().RunOnUiThread([owner] { owner->CloseLink(); }); });
}

int ClampStationIndex(const StationList& stations, int index) {
    if (stations.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(stations.size()) - 1);
}

int StationAt(const StationList& stations, int index) {
    if (stations.empty()) return 1;
    return stations[static_cast<size_t>(ClampStationIndex(stations, index))];
}

}  // namespace q730
