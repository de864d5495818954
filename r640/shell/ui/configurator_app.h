// The application object of the R640 configurator "M7-6300 Ferrowen":
// start-up (bundle, profile, main frame, command line, hand-over from the
// launcher, port settings), the recent projects and the one transport object.
#pragma once

#include <wx/app.h>

#include <memory>
#include <string>

#include "shared/base/handover_file.h"
#include "shared/base/port_settings.h"
#include "shared/base/recent_files.h"
#include "shared/link/transport_holder.h"

class WxUiServices;

namespace r640 {

class CMainFrame;

// The program file's name, which also names its profile.
inline constexpr const char* kProgramName = "M7-6300 Ferrowen";

// The bundle's strings, dialogs and menus, with the command names; false
// with the reason when the bundle cannot serve.
bool LoadShellBundle(const std::string& folder, std::string* error);

class CConfiguratorApp : public wxApp {
public:
    CConfiguratorApp();
    ~CConfiguratorApp() override;

    bool OnInit() override;
    int OnExit() override;

    CMainFrame* MainFrame() const { return m_pMainFrame; }
    CTransportHolder& Transport() { return m_transport; }
    PortSettings& LinkSettings() { return m_linkSettings; }
    RecentFileList& RecentFiles() { return m_recent; }

    void SavePortSettings();
    void LoadPortSettings();
    // Acts on a hand-over record: mode 1 opens the project, mode 2 links.
    void RunHandover(const HandoverRecord& record);

private:
    bool LoadBundle();
    void OpenProfile();
    void ReadRecentFiles();
    void WriteRecentFiles();
    void ProcessCommandLine();
    void StartupLink(const HandoverLink& link);

    CTransportHolder m_transport;
    PortSettings m_linkSettings;
    RecentFileList m_recent{8};
    CMainFrame* m_pMainFrame = nullptr;
    std::unique_ptr<WxUiServices> m_ui;
};

}  // namespace r640
