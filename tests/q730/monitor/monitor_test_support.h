// A linked simulated drive for the monitoring tests, with the monitoring
// windows' texts loaded.
#pragma once

#include "link_test_support.h"
#include "q730/monitor/session_port.h"

struct MonitorDrive {
    explicit MonitorDrive(const DriveSetup& setup = {});
    LinkedDrive link;
    SessionRegisterPort port{link.session};
};
