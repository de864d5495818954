// The R640 main frame's own command controllers: the project commands, the
// drive commands and the view, group, monitor and help commands.
#pragma once

#include <wx/event.h>

#include <functional>
#include <string>

#include "r640/link/ui/connect_dlg.h"
#include "r640/shell/drive_commands.h"
#include "r640/shell/ui/command_controller.h"
#include "shared/ui/kept_dialog.h"

namespace r640 {

class CMainFrame;

class ProjectCommands : public CommandController {
public:
    explicit ProjectCommands(CMainFrame& frame);

    // The save question of a modified project: wxYES once saved, wxNO, or
    // wxCANCEL (also when the save failed or no path was chosen).
    int AskSaveChanges();
    // Saves to the project's path, asking for one when it has none.
    bool SaveProject();

private:
    bool RefuseWhileAutoRefresh();
    // The save question before a project goes; false: the user kept it.
    bool MayDropProject();
    std::string AskSavePath();
    void OnFileNew(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);
    void OnFileClose(wxCommandEvent& event);
    void OnFileSave(wxCommandEvent& event);
    void OnFileSaveAs(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnUpdateNeedsProject(wxUpdateUIEvent& event);

    CMainFrame& m_frame;
};

class LinkCommands : public CommandController {
public:
    explicit LinkCommands(CMainFrame& frame);

private:
    void OnConnect(wxCommandEvent& event);
    void OnRead(wxCommandEvent& event);
    void OnWrite(wxCommandEvent& event);
    void OnAutoRefresh(wxCommandEvent& event);
    void OnParamPassword(wxCommandEvent& event);
    void OnParamPasswordClear(wxCommandEvent& event);
    void OnCompare(wxCommandEvent& event);
    void OnUpdateRead(wxUpdateUIEvent& event);
    void OnUpdateWrite(wxUpdateUIEvent& event);
    void OnUpdateAutoRefresh(wxUpdateUIEvent& event);
    void OnUpdateLinked(wxUpdateUIEvent& event);
    void OnUpdateCompare(wxUpdateUIEvent& event);
    // The station of the Station Select dialog; -1 when cancelled.
    int AskStation();
    // Station, poller held, lock state read, then the command's own steps.
    void RunPasswordCommand(const std::function<void(ShellLink&, int station, bool locked)>& body);
    void ShowLinked();

    CMainFrame& m_frame;
    KeptDialog<CConnectDlg> m_connectDlg;
};

class ViewCommands : public CommandController {
public:
    explicit ViewCommands(CMainFrame& frame);

private:
    void OnToggleProjectBar(wxCommandEvent& event);
    void OnUpdateProjectBar(wxUpdateUIEvent& event);
    void OnGroup(wxCommandEvent& event);
    void OnUpdateGroup(wxUpdateUIEvent& event);
    void OnMonitor(wxCommandEvent& event);
    void OnUpdateMonitor(wxUpdateUIEvent& event);
    void OnHelp(wxCommandEvent& event);

    CMainFrame& m_frame;
};

}  // namespace r640
