// What the main frame needs of the application: the project document template
// and the recent projects. Handed to the frame when it is made, so that the
// frame and its controllers never reach for the application object.
#pragma once

#include <wx/docview.h>

#include <functional>
#include <string>

#include "shared/base/port_settings.h"
#include "shared/base/recent_files.h"
#include "shared/link/transport_holder.h"

namespace q730 {

struct ShellServices {
    wxDocTemplate* projectTemplate = nullptr;
    RecentFileList* recentFiles = nullptr;
    // A project was opened or saved: it goes first in the recent list.
    std::function<void(const std::string&)> addRecentFile;
    // A recent project was chosen by its place in the list.
    std::function<void(int)> openRecentFile;
    // The frame is going away.
    std::function<void()> frameDestroyed;
    // The program's transport object and its link settings, for the
    // connection dialog; the settings are written to their file after a
    // successful Connect.
    CTransportHolder* transport = nullptr;
    PortSettings* linkSettings = nullptr;
    std::function<void()> savePortSettings;
    // The model name of the drive Connect found.
    std::function<void(const std::string&)> setDriveModel;
};

}  // namespace q730
