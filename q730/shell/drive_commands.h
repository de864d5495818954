// When the drive commands of the main frame are enabled.
#pragma once

namespace q730 {

// What decides whether Read, Write and the password commands are enabled.
struct DriveCommandContext {
    bool ladderFrame = false;
    bool parameterFrame = false;
    bool ladderMonitoring = false;  // the ladder view monitors the drive online
    bool connected = false;
    bool readBusy = false;
    bool writeBusy = false;
};

// With the ladder frame: connected, not monitoring, neither busy. With the
// parameter frame the same without the monitoring condition, and that
// decision stands when both frames are open. With neither frame: disabled.
bool DriveCommandEnabled(const DriveCommandContext& context);

// The auto-refresh command: enabled while connected and neither busy.
inline bool AutoRefreshEnabled(bool connected, bool readBusy, bool writeBusy) {
    return connected && !readBusy && !writeBusy;
}

}  // namespace q730
