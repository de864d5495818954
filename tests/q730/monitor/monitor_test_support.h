// A linked simulated drive for the monitoring tests, with the monitoring
// windows' texts loaded.
#pragma once

#include "link_test_support.h"
#include "q730/monitor/session_port.h"

struct MonitorDrive {
    explicit MonitorDrive(const DriveSetup& setup = {});
    // Lets the link time one read of `reg` as promptly answered, then clears
    // the log. A write of one register whose frame came far sooner than the
    // drive's fastest timed reply may be the request heard back, and the link
    // reads it back (LineEvidence); on a busy machine the replies timed before
    // it may all have been slowed by the load. A test that counts the frames a
    // write costs calls this first, with the register its command reads.
    void KnowThePromptDrive(uint16_t reg);
    LinkedDrive link;
    SessionRegisterPort port{link.session};
};
