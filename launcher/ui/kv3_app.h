// The launcher "M7 Программа Ferrowen": its bundle Z7ozi, its profile with
// four recent files, its window, and the commands: the four starts, the two
// link commands, File Open and About. The work itself is LauncherCore's.
#pragma once

#include <wx/app.h>
#include <wx/filehistory.h>

#include <memory>
#include <string>

#include "launcher/kv3_doc.h"
#include "launcher/launcher_core.h"
#include "shared/link/transport_holder.h"

class WxUiServices;

namespace launcher {

class CMainFrame;

class CKV3App : public wxApp {
public:
    CKV3App();
    ~CKV3App() override;

    bool OnInit() override;
    int OnExit() override;

    // The project route: starts the project's configurator when its type names
    // one and the file exists, then opens the path in the launcher's
    // document. False when the file does not exist.
    bool OpenDocumentFile(const std::string& path);

    void OnLink();
    void OnLinkSaved();
    void OnFileOpen();
    void OnAppAbout();

    CMainFrame* MainFrame() const { return m_pMainFrame; }
    LauncherCore& Core() { return *m_core; }
    const CKV3Doc& Document() const { return m_document; }
    // The list of serial ports the connection dialog offers; tests hand in their own.
    std::function<std::vector<std::string>()> m_listPorts;

private:
    bool LoadBundle();
    void OpenProfile();
    // The recent files into the profile; with `now`, to its file at once,
    // a failure told.
    void StoreRecentFiles(bool now);
    void BindCommands();
    void ShowWindow();

    CTransportHolder m_transport;
    std::unique_ptr<LauncherCore> m_core;
    std::unique_ptr<WxUiServices> m_ui;
    CMainFrame* m_pMainFrame = nullptr;
    CKV3Doc m_document;
    wxFileHistory m_recent{4};
};

}  // namespace launcher
