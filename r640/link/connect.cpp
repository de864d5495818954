/*
 * Opens the serial or TCP connection for the chosen settings and then hands over to LinkStations.
 * The inputs are checked before the port is reopened, and a refusal up to that point ends in one
 * shared cleanup.
 */
#include "r640/link/connect.h"

#include "r640/link/link_procedure.h"
#include "r640/link/station_rules.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/link_settings.h"

namespace r640 {

namespace {

constexpr const char* kTextNoModule = "no gx04!";
constexpr const char* kTextCannotOpen = "Can't Open the Port!";

// Leaves the session unlinked, without stations and with the port closed; returning false lets
// callers return the call itself.
bool RefuseAndClose(DriveSession& session, CTransportHolder& transport, const std::string& message) {
    Ui().ShowMessage(message, MessageKind::Error);
    transport.Close();
    session.Fields().m_bLinked = 0;
    session.Fields().m_stations.clear();
    return false;
}

}  // namespace

bool Connect(DriveSession& session, CTransportHolder& transport, const ConnectChoice& choice,
             const std::function<void()>& stopAutoRefresh) {
    // Runs before the stations are cleared and the port is closed. The function may be empty, and
    // calling an empty one would throw.
    if (stopAutoRefresh) stopAutoRefresh();
    LinkFields& fields = session.Fields();
    fields.m_stations.clear();
    if (choice.stationText.empty()) return RefuseAndClose(session, transport, LoadString(kStrStationEmpty));
    std::string fault;
    if (ParseStationList(choice.stationText, fields.m_stations, kStationRules, &fault) != 0)
        return RefuseAndClose(session, transport, fault);
    const LinkOpenArguments args = MapLinkSettings(choice.settings, kR640BaudRates);
    const bool tcp = args.port == "TCPIP";
    if (tcp && !choice.module) return RefuseAndClose(session, transport, kTextNoModule);
    // The address must be in place before InitComm opens the connection.
    if (tcp) transport.m_remoteAddress = choice.module->address;
    transport.Close();
    if (!transport.InitComm(args.port.c_str(), args.baud, args.dataBits, args.parity, args.stopBits, kPortQueueSize,
                            kPortQueueSize))
        return RefuseAndClose(session, transport, std::string(kTextCannotOpen) + "\n" + transport.LastOpenError());
    // Set only once the port is open, so a refused attempt does not alter it.
    fields.m_bTcpIp = tcp ? 1 : 0;
    return LinkStations(session, transport);
}

}  // namespace r640
