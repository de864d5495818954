// The project commands of the main frame: New with the model select dialog,
// Open, opening by path or from the recent list, Save and Save As. The open and
// save policy is the project session's; this controller asks the questions,
// shows the dialogs and the messages, and hands the project to the views.
#pragma once

#include <wx/string.h>

#include <string>

#include "q730/shell/ui/command_controller.h"

namespace q730 {

class CMainFrame;
class CQ730WxDoc;

class ProjectCommands : public CommandController {
public:
    explicit ProjectCommands(CMainFrame& frame);

    // Opens a project file by path (command line, recent list, desktop).
    // False when nothing was opened or the project names no known model.
    bool OpenProjectFile(const std::string& path);
    // Saves to the project's file, asking for one when it has none.
    bool SaveProject();
    // The save question: wxYES, wxNO or wxCANCEL; wxNO when nothing is to be saved.
    int AskSaveChanges();
    // The save question before the project is dropped or replaced, the project
    // saved on Yes: false when the user cancelled the question, or the save
    // failed or its file dialog was cancelled, which ends the command.
    bool SaveChangesFirst();

    void OnFileNew(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);
    void OnFileSave(wxCommandEvent& event);
    void OnFileSaveAs(wxCommandEvent& event);

private:
    void OnRecentFile(wxCommandEvent& event);
    void OnUpdateFileSave(wxUpdateUIEvent& event);

    bool RefuseWhileAutoRefresh();
    wxString StartFolder() const;
    bool ChooseOpenPath(std::string& path);
    bool ChooseSavePath(std::string& path);
    bool WriteProject(const std::string& path);
    // Reads the file into the session and shows it; false, after the message,
    // when it could not be read (the shown project then stays).
    bool ReadAndShow(const std::string& path, bool openCommand);
    void AfterProjectRead(bool openCommand);
    void ApplyProjectValues(bool withHighFrequency, int use);
    bool CheckLadderProgram();

    CMainFrame& m_frame;
};

}  // namespace q730
