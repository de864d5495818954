// The help commands of the main frame: the help pages (F1, with the topic of
// the ladder element under the cursor) and the About box.
#pragma once

#include <string>

#include "q730/shell/ui/command_controller.h"

namespace q730 {

class CMainFrame;

class HelpCommands : public CommandController {
public:
    explicit HelpCommands(CMainFrame& frame);

    // Opens the help page of a topic, or the whole help for an empty topic;
    // only the whole help reports that it cannot be opened.
    bool OpenHelp(const std::string& topic);

private:
    void OnContextHelp(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    CMainFrame& m_frame;
};

}  // namespace q730
