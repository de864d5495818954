// What the R640 live window tests share: a simulated R640 drive on 127.0.0.1
// with the live windows' texts loaded, the paced port on its transport (the
// pause recorded, not slept), and the messages shown.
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
        transport.m_pacedSleep = [this](std::chrono::milliseconds pause) { pauses.push_back(pause); };
    }
    r640::PacedRegisterPort port{transport};
    std::vector<std::chrono::milliseconds> pauses;
};
