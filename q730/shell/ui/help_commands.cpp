#include "q730/shell/ui/help_commands.h"

#include <wx/filename.h>

#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/help_topics.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/ui/about_dlg.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/program_folder.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/url_opener.h"
#include "shared/ui/wx_text.h"

namespace q730 {

HelpCommands::HelpCommands(CMainFrame& frame) : CommandController(frame), m_frame(frame) {
    OnCommand(cmd::Help, &HelpCommands::OnContextHelp);
    OnCommand(cmd::About, &HelpCommands::OnAbout);
}

bool HelpCommands::OpenHelp(const std::string& topic) {
    const std::string folder = HelpFolder(ProgramFolder(), LoadString(kStrHelpName));
    const HelpPage page = HelpPageForTopic(topic);
    const std::string path = folder + page.file;
    const bool opened = wxFileExists(Wx(path)) && UrlOpener() && UrlOpener()(Wx(FileUrl(path, page.anchor)));
    // A topic that does not open is not reported; the whole help is.
    if (!opened && topic.empty()) {
        CErrorDlg dlg;
        dlg.m_strText = BundleText(kStrHelpMissing);
        dlg.DoModal();
    }
    return opened;
}

void HelpCommands::OnContextHelp(wxCommandEvent&) {
    std::string topic;
    CPlcView* view = m_frame.GetPlcView();
    const bool ladderShown = view && m_frame.Shell().viewKind == kLadderViewKind && m_frame.Document();
    if (ladderShown) {
        if (const auto cell = view->FirstSelectedCell())
            topic = HelpTopicForElement(HelpElementAt(m_frame.Document()->Core().Ladder(), *cell));
    }
    OpenHelp(topic);
}

void HelpCommands::OnAbout(wxCommandEvent&) {
    CAboutDlg dlg(&m_frame);
    dlg.ShowModal();
}

}  // namespace q730
