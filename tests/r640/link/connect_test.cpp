// Connect's core: what opens a link and what refuses it before the drive is asked.
#include "r640/link/connect.h"

#include <gtest/gtest.h>

#include "r640_drive.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "support/loopback.h"

namespace {

// Checks which choices of stations, port and Ethernet module Connect accepts, and what it leaves
// behind when it refuses. The fixture closes the simulated drive's transport first, so that an
// open transport after the call is Connect's own doing. Refusals are judged by the last message
// shown, the closed transport and the empty station list; a link by the session's fields.
PortSettings PortNamed(const std::string& name, int baudIndex = 1) {
    PortSettings settings;
    settings.portName = name;
    settings.baudIndex = baudIndex;
    return settings;
}

class R640Connect : public testing::Test {
protected:
    void SetUp() override {
        InstallUiServices(&ui);
        drive.transport.Close();
        drive.transport.SetPacedPause(std::chrono::milliseconds(0));
        drive.sim.SetRegister(0x252F, 0x0100);
    }
    void TearDown() override { InstallUiServices(nullptr); }

    HeadlessUiServices ui;
    R640Drive drive{{.modelCode = 1205}};
    int stops = 0;
};

TEST_F(R640Connect, RefusalsOpenNothing) {
    struct Case {
        std::string stations;
        std::string port;
        const char* message;
    };
    const Case cases[] = {
        {"", "TCPIP", "The station num is not empty!"},
        {"5-3", "TCPIP", "The station num before'-' must be less than after '-'!"},
        {"0", "TCPIP",
         "Station 0 is the broadcast address, which no drive answers: the stations are 1 to 32."},
        {"2a", "TCPIP",
         "A station list holds station numbers from 1 to 32 and ranges such as 5-12, separated by commas: "
         "for "
         "example 1,3,5-12."},
        {"1", "TCPIP", "no gx04!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The module is null in each case, which by itself ends in "no gx04!". The station cases
        // show their own message instead, so the station list has to be checked before the module.
        ConnectChoice choice{c.stations, PortNamed(c.port), nullptr};
        EXPECT_FALSE(Connect(drive.session, drive.transport, choice, [&] { ++stops; }));
        EXPECT_EQ(ui.messages.back(), c.message);
        EXPECT_FALSE(drive.transport.IsOpen());
        EXPECT_TRUE(drive.fields.m_stations.empty());
    }
    EXPECT_EQ(stops, 5);  // auto-refresh stops first, whatever follows
}

TEST_F(R640Connect, PortThatDoesNotOpenSaysWhy) {
    ConnectChoice choice{"1", PortNamed("/dev/no-such-port"), nullptr};
    // The callback that stops auto-refresh is empty here, and Connect has to cope with that.
    EXPECT_FALSE(Connect(drive.session, drive.transport, choice, {}));
    // Just the first line is fixed; the reason after the line break depends on the system.
    EXPECT_TRUE(ui.messages.back().starts_with("Can't Open the Port!\n")) << ui.messages.back();
    EXPECT_FALSE(drive.transport.IsOpen());
}

TEST_F(R640Connect, ModuleAddressLinks) {
    // The simulated drive's address moves into the module and is then cleared in the transport, so
    // the link can be made only if Connect takes the address from the module.
    EthernetDevice module{"00-11-22-33-44-55", "127.0.0.1", "", drive.transport.m_remoteAddress};
    drive.transport.m_remoteAddress = {};
    ConnectChoice choice{"1", PortNamed("TCPIP"), &module};
    ASSERT_TRUE(Connect(drive.session, drive.transport, choice, {}))
        << (ui.messages.empty() ? "" : ui.messages.back());
    EXPECT_EQ(drive.fields.m_bLinked, 1);
    EXPECT_EQ(drive.fields.m_bTcpIp, 1);
    EXPECT_EQ(drive.fields.m_stations, StationList{1});
}

}  // namespace
