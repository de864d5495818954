/*
 * Turns a topic into a page file and an anchor, checks that the file exists and hands its file URL
 * to the browser opener.
 */
#include "q730/shell/ui/help_opener.h"

#include <wx/filefn.h>

#include "q730/shell/help_topics.h"
#include "q730/shell/shell_strings.h"
#include "shared/base/hyperlink_errors.h"
#include "shared/base/program_folder.h"
#include "shared/base/ui_services.h"
#include "shared/ui/url_opener.h"
#include "shared/ui/wx_text.h"

namespace q730 {

bool OpenHelpTopic(const std::string& topic) {
    const std::string folder = HelpFolder(ProgramFolder(), LoadString(kStrHelpName));
    const HelpPage page = HelpPageForTopic(topic);
    const std::string path = folder + page.file;
    if (!wxFileExists(Wx(path))) {
        if (topic.empty()) Ui().ShowMessage(LoadString(kStrHelpMissing), MessageKind::Error);
        return false;
    }
    // The opener may be unset, so it is tested before the call. Unset or failing, it leads to the
    // message below.
    if (UrlOpener() && UrlOpener()(Wx(FileUrl(path, page.anchor)))) return true;
    Ui().ShowMessage(std::string("The help cannot be shown.\n") + kNoBrowserText, MessageKind::Error);
    return false;
}

}  // namespace q730
