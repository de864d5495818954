// The port-settings files (the configurators' and the launcher's
// comfile.ini), the Ethernet device list file and the model list file on any text: no crash, and settings
// that were read write back to text that reads the same. The programs'
// profile reader on the same text: no check of the toolkit fails and its log
// reports nothing (either would reach the user in a box), and every group
// and entry that was kept reads and writes.
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/launcher_link.h"
#include "q730/document/model_list_file.h"
#include "shared/base/port_settings.h"
#include "shared/link/device_list_file.h"
#include "shared/profile/profile_file.h"

using namespace q730;

namespace {

// A warning or an error of the toolkit's log ends the run.
class AbortingLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override {
        if (level <= wxLOG_Warning) {
            std::fprintf(stderr, "wx log: %s\n", static_cast<const char*>(text.utf8_str()));
            std::abort();
        }
        wxLog::DoLogRecord(level, text, info);
    }
};

void AbortOnCheck(const wxString& file, int line, const wxString&, const wxString& condition,
                  const wxString& message) {
    std::fprintf(stderr, "wx check failed: %s(%d): %s %s\n", static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(condition.utf8_str()),
                 static_cast<const char*>(message.utf8_str()));
    std::abort();
}

void WalkGroup(wxConfigBase& profile) {
    wxString name;
    long index = 0;
    for (bool more = profile.GetFirstEntry(name, index); more; more = profile.GetNextEntry(name, index)) {
        wxString value;
        if (!profile.Read(name, &value)) std::abort();
        profile.Write(name, value + "x");
    }
    std::vector<wxString> groups;
    for (bool more = profile.GetFirstGroup(name, index); more; more = profile.GetNextGroup(name, index))
        groups.push_back(name);
    for (const wxString& group : groups) {
        const wxString path = profile.GetPath();
        profile.SetPath(group);
        WalkGroup(profile);
        profile.SetPath(path);
    }
}

void ReadProfile(const std::string& text) {
    static const bool installed = [] {
        delete wxLog::SetActiveTarget(new AbortingLog);
        wxSetAssertHandler(AbortOnCheck);
        return true;
    }();
    (void)installed;
    std::unique_ptr<wxConfigBase> profile(NewProgramProfile(text, std::string(), false));
    WalkGroup(*profile);
    profile->DeleteGroup("/My File List");
    profile->Write("/My File List/MyFile1", "/tmp/a b.qpc");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PortSettings settings;
    ParsePortSettings(text, settings);
    PortSettings again;
    ParsePortSettings(FormatPortSettings(settings), again);
    if (FormatPortSettings(again) != FormatPortSettings(settings)) std::abort();

    launcher::LauncherLinkSettings link;
    launcher::ParseComfile(text, link);
    launcher::LauncherLinkSettings linkAgain = link;
    launcher::ParseComfile(launcher::FormatComfile(link), linkAgain);
    if (launcher::FormatComfile(linkAgain) != launcher::FormatComfile(link)) std::abort();

    const std::string devices = FormatDeviceList(ParseDeviceList(text));
    if (FormatDeviceList(ParseDeviceList(devices)) != devices) std::abort();

    std::istringstream in(text);
    (void)ParseModelList(in);

    ReadProfile(text);
    return 0;
}
