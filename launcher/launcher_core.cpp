#include "launcher/launcher_core.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "launcher/launcher_strings.h"
#include "shared/base/handover_file.h"
#include "shared/base/handover_writer.h"
#include "shared/base/port_settings.h"
#include "shared/base/program_folder.h"
#include "shared/base/settings_files.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"

namespace launcher {

namespace {

enum HandoverModeNumber { kPlainStart = 0, kOpenProject = 1, kOpenLink = 2 };

void Tell(int id, const std::string& detail, MessageKind kind) {
    Ui().ShowMessage(detail.empty() ? LoadString(id) : LoadString(id) + "\n" + detail, kind);
}

bool IsExistingFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec);
}

}  // namespace

LauncherCore::LauncherCore(CTransportHolder& transport, ConfiguratorTable table)
    : m_transport(transport), m_table(std::move(table)) {}

bool LauncherCore::PostStart(int command) {
    if (Busy()) return false;
    m_startPosted = true;
    auto start = [this, command] {
        m_startPosted = false;
        OnStart(command);
    };
    if (m_window.post) {
        m_window.post(start);
    } else {
        start();
    }
    return true;
}

void LauncherCore::OnStart(int command) {
    const ConfiguratorEntry* entry = FindConfigurator(m_table, command);
    if (!entry || m_runner.Running()) return;
    if (m_bHandoverPending) {
        HandOver(kOpenLink, {}, nullptr);
        m_bHandoverPending = false;
    } else {
        HandOver(kPlainStart, {}, nullptr);
    }
    std::string reason;
    if (!Spawn(*entry, &reason))
        Tell(kStrProgramNotStarted, ProgramPathOf(ProgramFolder(), *entry) + ": " + reason,
             MessageKind::Error);
}

bool LauncherCore::OpenProjectFile(const std::string& path) {
    const ConfiguratorEntry* entry = RouteProjectPath(m_table, path);
    if (!entry || !IsExistingFile(path) || m_runner.Running()) return false;
    // The configurator starts in the launcher's folder: a relative path would not lead there.
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    bool refused = false;
    HandOver(kOpenProject, ec ? path : absolute, &refused);
    if (refused) return false;
    std::string reason;
    if (Spawn(*entry, &reason)) return true;
    Tell(kStrCreateProcessFailed, ProgramPathOf(ProgramFolder(), *entry) + ": " + reason, MessageKind::Plain);
    return false;
}

// Writes the hand-over file. A failed write is told, and the caller starts the
// program all the same; a project path that no hand-over can carry is refused.
void LauncherCore::HandOver(int mode, const std::string& projectPath, bool* refused) {
    std::string text;
    if (mode == kOpenProject && !FormatProjectHandover(projectPath, text)) {
        Tell(kStrProjectPathLineBreak, {}, MessageKind::Warning);
        if (refused) *refused = true;
        return;
    }
    if (mode == kPlainStart) text = FormatPlainHandover();
    std::string reason;
    if (mode == kOpenLink && !FormatLinkHandover(m_settings, text)) {
        reason = m_settings.portName + ": not a serial device path";
    } else if (WriteHandoverFile(HandoverFilePath(), text, &reason)) {
        return;
    }
    Tell(mode == kOpenProject ? kStrHandoverOpenFailed : kStrHandoverWriteFailed, reason,
         mode == kOpenProject ? MessageKind::Plain : MessageKind::Warning);
}

bool LauncherCore::Spawn(const ConfiguratorEntry& entry, std::string* reason) {
    const bool started = m_runner.Start(
        ProgramPathOf(ProgramFolder(), entry),
        [this](int) {
            if (m_window.show) m_window.show();
        },
        reason);
    // A hand-over that no program will take is not left for a later start.
    if (!started) ::unlink(HandoverFilePath().c_str());
    if (started && m_window.hide) m_window.hide();
    return started;
}

void LauncherCore::LinkFromDialog(bool portOpened, const LauncherLinkSettings& dialogSettings) {
    // Until a drive has answered, what the dialog ended with is for the dialog
    // alone: a link with the saved settings keeps to the last link that worked.
    if (!portOpened) {
        // Closed: a station typed there is offered again, the rest is as it was.
        if (m_tried || dialogSettings.station != m_settings.station) m_tried = dialogSettings;
        return;
    }
    m_tried = dialogSettings;
    const ModelReadResult read = ReadModelAndClose(m_transport, dialogSettings.station);
    if (!read.answered) {
        Tell(kStrNoModelReply, {}, MessageKind::Error);
        return;
    }
    m_tried.reset();
    m_settings = dialogSettings;
    SavePortSettings();
    StartForModel(read);
}

void LauncherCore::LinkWithSavedSettings() {
    // A settings file without its station line gives station 0, which no drive answers.
    if (const int refused = CheckStationText(std::to_string(m_settings.station))) {
        Tell(refused, {}, MessageKind::Plain);
        return;
    }
    std::string message;
    if (!OpenLinkPort(m_transport, m_settings, &message)) {
        Ui().ShowMessage(message, MessageKind::Error);
        return;
    }
    const ModelReadResult read = ReadModelAndClose(m_transport, m_settings.station);
    if (!read.answered) {
        Tell(kStrNoModelReply, {}, MessageKind::Error);
        return;
    }
    StartForModel(read);
}

// A code of no known series starts the R640 configurator, so that no hand-over
// is left pending for a later start.
void LauncherCore::StartForModel(const ModelReadResult& read) {
    m_nModelCode = read.modelCode;
    m_bHandoverPending = true;
    const int command = CommandForModel(read.modelCode);
    OnStart(command != 0 ? command : kCmdStartR640);
}

void LauncherCore::LoadPortSettings() {
    m_tried.reset();
    std::string text;
    if (LoadSettingsText(text, kPortSettingsFile)) ParseComfile(text, m_settings);
}

void LauncherCore::SavePortSettings() const {
    // A file that cannot be written is told; the settings stay for this run.
    std::string problem;
    if (!SaveSettingsText(FormatComfile(m_settings), kPortSettingsFile, &problem))
        TellSettingsNotSaved(problem);
}

}  // namespace launcher
