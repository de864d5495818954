// What the launcher does, without its windows: the start commands with their
// hand-over file, the project route, the two link commands that read the
// drive's model and start its configurator, and the port settings file. The
// window side hands in how it hides and shows itself and how it posts work to
// after the current event. The configurators lie in folders of ProgramFolder().
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "launcher/configurators.h"
#include "launcher/launcher_link.h"
#include "launcher/model_read.h"
#include "launcher/process_runner.h"

class CTransportHolder;

namespace launcher {

struct LauncherWindow {
    std::function<void()> hide;
    std::function<void()> show;
    // Runs work after the current event (a click's start runs once it returned).
    std::function<void(std::function<void()>)> post;
};

class LauncherCore {
public:
    explicit LauncherCore(CTransportHolder& transport, ConfiguratorTable table = DefaultConfigurators());

    void SetWindow(LauncherWindow window) { m_window = std::move(window); }

    // A start command (144 to 147) posted to run after the current event. A
    // start while one is posted or a configurator runs is ignored: false.
    bool PostStart(int command);
    // Start command 144 to 147 now: the hand-over file (mode 2 when a link is
    // pending, else mode 0), then the program, the window hidden while it
    // runs. A program that does not start leaves no hand-over.
    void OnStart(int command);
    // The project route: a path whose type names a program and whose file
    // exists starts that program with the hand-over in mode 1. True when it started.
    bool OpenProjectFile(const std::string& path);

    // Command 32776 once its connection dialog has ended: with the port the
    // dialog opened, the model read, then the dialog's settings (its station
    // too) kept and saved and the model's configurator started. When the
    // dialog was closed or the drive did not answer, the dialog's settings are
    // kept for the dialog alone: the kept and saved settings stay those of the
    // last link.
    void LinkFromDialog(bool portOpened, const LauncherLinkSettings& dialogSettings);
    // What the connection dialog opens on: after a dialog closed or a link
    // whose drive did not answer, what the user chose in the dialog then, so
    // that Link tries that drive again; else the kept settings.
    const LauncherLinkSettings& DialogSettings() const { return m_tried ? *m_tried : m_settings; }
    // Command 32777: the same with the kept settings, nothing saved.
    void LinkWithSavedSettings();

    void LoadPortSettings();
    void SavePortSettings() const;

    // True while a start is posted or a configurator runs.
    bool Busy() const { return m_startPosted || m_runner.Running(); }

    LauncherLinkSettings m_settings;
    bool m_bHandoverPending = false;
    int m_nModelCode = -1;

private:
    void HandOver(int mode, const std::string& projectPath, bool* refused);
    bool Spawn(const ConfiguratorEntry& entry, std::string* reason);
    void StartForModel(const ModelReadResult& read);

    CTransportHolder& m_transport;
    ConfiguratorTable m_table;
    LauncherWindow m_window;
    ProcessRunner m_runner;
    bool m_startPosted = false;
    std::optional<LauncherLinkSettings> m_tried;
};

}  // namespace launcher
