/*
 * Sets the process-wide wxConfigBase object and moves the recent-file list between it and memory.
 * OpenProgramProfile has to run before the others, since it fixes both the settings folder and the
 * profile they work on. StoreRecentFiles changes the profile in memory only, while
 * WriteRecentFiles goes on to save it through SaveProfileOrTell.
 */
#include "shared/ui/program_profile.h"

#include <wx/config.h>
#include <wx/filename.h>

#include "shared/base/port_settings.h"
#include "shared/base/program_folder.h"
#include "shared/base/settings_files.h"
#include "shared/base/ui_services.h"
#include "shared/profile/profile_file.h"
#include "shared/ui/wx_text.h"

void OpenProgramProfile(wxApp& app, const wxString& name, const wxString& vendor) {
    app.SetAppName(name);
    app.SetVendorName(vendor);
    // The port-settings and device-list files live beside the profile.
    SetUserSettingsFolder(UserConfigFolderFor(Std(name)));
    // The folder must be set before it is made, and the path of the profile is then built from it.
    MakeUserSettingsFolder();
    const wxFileName file(Wx(UserSettingsFolder()), name + ".conf");
    wxConfigBase::Set(OpenProfileFile(Std(file.GetFullPath())));
}
void ReadRecentFiles(RecentFileList& list, const wxString& section, const wxString& entry) {
    wxConfigBase* config = wxConfigBase::Get();
    std::vector<std::string> paths;
    // Entries are numbered from 1, and a missing one is skipped: with only 1 and 3 present,
    // `paths` holds two names with no gap.
    for (size_t i = 1; i <= list.Capacity(); ++i) {
        wxString path;
        if (config->Read(section + "/" + wxString::Format(entry, static_cast<int>(i)), &path))
            paths.push_back(Std(path));
    }
    list.Assign(paths);
}

void StoreRecentFiles(const RecentFileList& list, const wxString& section, const wxString& entry) {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config) return;
    // The whole group goes first, or a list shrunk from four names to two would leave entries 3
    // and 4 behind. Nothing else can therefore be kept in this section.
    config->DeleteGroup(section);
    const auto& entries = list.Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        config->Write(section + "/" + wxString::Format(entry, static_cast<int>(i + 1)), Wx(entries[i]));
}

void WriteRecentFiles(const RecentFileList& list, const wxString& section, const wxString& entry) {
    StoreRecentFiles(list, section, entry);
    // To the file now (through a temporary file): the profile is otherwise
    // written only at a normal exit.
    if (wxConfigBase* config = wxConfigBase::Get(false)) SaveProfileOrTell(*config);
}

void SaveProfileOrTell(wxConfigBase& profile) {
    std::string problem;
    if (!SaveProgramProfile(profile, &problem)) TellSettingsNotSaved(problem);
}

void TellUnreadableSettingsFiles(std::initializer_list<const char*> fileNames) {
    std::string text;
    // The text itself is not used; the files are read so that the message below can cover them.
    for (const char* fileName : fileNames) LoadSettingsText(text, fileName);
    const std::string message = UnreadableSettingsMessage();
    if (!message.empty()) Ui().ShowMessage(message, MessageKind::Warning);
}
