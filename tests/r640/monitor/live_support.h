// What the R640 live window tests share: a simulated R640 drive on 127.0.0.1
// with the live windows' texts loaded, the paced port on its transport (its
// paced sends counted, without their pause), and the messages shown.
#pragma once

#include <string>
#include <vector>

#include "r640/monitor/live_port.h"
#include "r640_drive.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

class MessageUi : public HeadlessUiServices {
public:
    void ShowMessage(const std::string& text, MessageKind) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

class LiveDrive : public R640Drive {
public:
    LiveDrive() {
        LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-live.txt");
        transport.SetPacedPause(std::chrono::milliseconds(0));
    }
    r640::PacedRegisterPort port{transport};
};
