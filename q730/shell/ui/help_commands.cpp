/*
 * Connects the Help and About commands of the frame to handlers that open the help page for the
 * selected ladder cell or show the About box as a modal dialog.
 */
#include "q730/shell/ui/help_commands.h"

#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/help_topics.h"
#include "q730/shell/ui/about_dlg.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/help_opener.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"

namespace q730 {

HelpCommands::HelpCommands(CMainFrame& frame) : CommandController(frame), m_frame(frame) {
    OnCommand(cmd::Help, &HelpCommands::OnContextHelp);
    OnCommand(cmd::About, &HelpCommands::OnAbout);
}

bool HelpCommands::OpenHelp(const std::string& topic) {
    return OpenHelpTopic(topic);
}

void HelpCommands::OnContextHelp(wxCommandEvent&) {
    std::string topic;
    CPlcView* view = m_frame.GetPlcView();
    const bool ladderShown = view && m_frame.Shell().viewKind == kLadderViewKind && m_frame.Document();
    if (ladderShown) {
        if (const auto cell = view->FirstSelectedCell())
            topic = HelpTopicForElement(HelpElementAt(m_frame.Document()->Core().Ladder(), *cell));
    }
    // The topic is still empty when the ladder is not shown or no cell is selected, and then the
    // whole help opens.
    OpenHelp(topic);
}

void HelpCommands::OnAbout(wxCommandEvent&) {
    CAboutDlg dlg(&m_frame);
    dlg.ShowModal();
}

}  // namespace q730
