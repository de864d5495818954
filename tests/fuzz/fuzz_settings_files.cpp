// The port-settings files (the configurators' and the launcher's
// comfile.ini), the Ethernet device list file and the model list file on any text: no crash, and settings
// that were read write back to text that reads the same. The programs'
// profile reader on the same text: no check of the toolkit fails and its log
// reports nothing (either would reach the user in a box), and every entry
// that was kept, changed and written reads again as it was written.
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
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

using Values = std::map<std::string, std::string>;

// Every entry under the profile's current group, by its path.
void CollectValues(wxConfigBase& profile, Values& values) {
    wxString name;
    long index = 0;
    for (bool more = profile.GetFirstEntry(name, index); more; more = profile.GetNextEntry(name, index)) {
        wxString value;
        if (!profile.Read(name, &value)) std::abort();
        values[std::string((profile.GetPath() + "/" + name).utf8_str())] = std::string(value.utf8_str());
    }
    std::vector<wxString> groups;
    for (bool more = profile.GetFirstGroup(name, index); more; more = profile.GetNextGroup(name, index))
        groups.push_back(name);
    for (const wxString& group : groups) {
        const wxString path = profile.GetPath();
        profile.SetPath(group);
        CollectValues(profile, values);
        profile.SetPath(path);
    }
}

// Each value changed once: every other one to a form the writer must quote
// and escape (a blank first, quotes, a backslash and a tab).
void ChangeValues(wxConfigBase& profile, Values& values) {
    bool quoted = false;
    for (auto& [path, value] : values) {
        value = quoted ? " \"" + value + "\" \\\t" : value + "x";
        quoted = !quoted;
        profile.Write(wxString::FromUTF8(path), wxString::FromUTF8(value));
    }
}

// What the profile writes to its file when flushed.
std::string SavedText(wxConfigBase& profile) {
    wxMemoryOutputStream out;
    if (!dynamic_cast<wxFileConfig&>(profile).Save(out, wxConvUTF8)) std::abort();
    std::string text(out.GetLength(), '\0');
    out.CopyTo(text.data(), text.size());
    return text;
}

// The profile read as the programs read it, each value changed, a group
// written anew as the recent projects are, written and read again: every
// value as it was written.
void ReadProfile(const std::string& text) {
    static const bool installed = [] {
        delete wxLog::SetActiveTarget(new AbortingLog);
        wxSetAssertHandler(AbortOnCheck);
        return true;
    }();
    (void)installed;
    std::unique_ptr<wxConfigBase> profile(NewProgramProfile(text, std::string(), false));
    Values values;
    CollectValues(*profile, values);
    ChangeValues(*profile, values);
    profile->DeleteGroup("/My File List");
    // The toolkit finds groups and entries without regard to case: the group
    // deleted may be spelt "[My file list]" in the text.
    std::erase_if(values, [](const auto& entry) {
        return wxString::FromUTF8(entry.first).Lower().StartsWith("/my file list/");
    });
    profile->Write("/My File List/MyFile1", "/tmp/a \"b\".qpc");
    values["/My File List/MyFile1"] = "/tmp/a \"b\".qpc";
    std::unique_ptr<wxConfigBase> again(NewProgramProfile(SavedText(*profile), std::string(), false));
    Values read;
    CollectValues(*again, read);
    if (read != values) std::abort();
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
