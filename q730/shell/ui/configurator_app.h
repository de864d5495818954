// The application object of the Q730 configurator: start-up (bundle, profile,
// document template, main frame, command line, hand-over from the launcher,
// port settings), the recent projects, the one transport object, and the end.
#pragma once

#include <wx/app.h>
#include <wx/docview.h>

#include <memory>
#include <string>

#include "shared/base/handover_file.h"
#include "shared/base/port_settings.h"
#include "shared/base/recent_files.h"
#include "shared/link/transport_holder.h"

class WxUiServices;

namespace q730 {

class CMainFrame;
class CProjectChildFrame;

// The program file's name, which also names its profile.
inline constexpr const char* kProgramName = "M7-H4100 Ferrowen";

class CConfiguratorApp : public wxApp {
public:
    CConfiguratorApp();
    ~CConfiguratorApp() override;

    // The start-up; false ends the program. The program folder is the running
    // program's unless it was set before (tests set it).
    bool OnInit() override;
    int OnExit() override;

    CMainFrame* MainFrame() const { return m_pMainFrame; }
    // The main frame is going away.
    void ForgetMainFrame() { m_pMainFrame = nullptr; }
    wxDocTemplate* ProjectTemplate() const { return m_pProjectTemplate; }
    CTransportHolder& Transport() { return m_transport; }
    PortSettings& LinkSettings() { return m_linkSettings; }
    RecentFileList& RecentFiles() { return m_recent; }

    // Shell open and the command line come here; the main frame opens the
    // project. Returns the main frame's document, whatever the outcome.
    wxDocument* OpenDocumentFile(const std::string& path);
    void AddToRecentFileList(const std::string& path);
    // A recent project by its place in the list; an entry that no longer opens is dropped.
    void OnMruFile(int index);

    void SavePortSettings();
    void LoadPortSettings();
    // Reads the drive model code and the firmware word of a station (two
    // registers from 0x0D00). False, after 61593 in the error dialog, when the
    // drive does not answer properly.
    bool ProbeDrive(int station, std::string& model);

    // Model name of the drive found by the last Connect.
    std::string m_strDriveModel;

private:
    bool LoadBundle();
    void OpenProfile();
    void ReadRecentFiles();
    void WriteRecentFiles();
    void ProcessCommandLine();
    void RunHandover();
    void StartupLink(const HandoverLink& link);
    void ShowLinkState(int station, const std::string& model);

    CTransportHolder m_transport;
    PortSettings m_linkSettings;
    RecentFileList m_recent{8};
    wxDocManager* m_docManager = nullptr;
    wxDocTemplate* m_pProjectTemplate = nullptr;
    CMainFrame* m_pMainFrame = nullptr;
    std::unique_ptr<WxUiServices> m_ui;
};

}  // namespace q730
