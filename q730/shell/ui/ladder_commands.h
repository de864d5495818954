// The ladder program's side of the main frame: the line clipboard that
// outlives the ladder view, the element editor that the view opens on a coil,
// and the ladder steps of the Write and Read commands (download, start of the
// drive's PLC, upload). The ladder view answers its own commands; while there
// is none, they are disabled here.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "q730/ladder/ladder_editor.h"
#include "q730/link/read_all.h"
#include "q730/link/write_all.h"
#include "q730/shell/ui/command_controller.h"

namespace q730 {

class CMainFrame;
struct PlcViewContext;

class LadderCommands : public CommandController {
public:
    explicit LadderCommands(CMainFrame& frame);
    ~LadderCommands() override;

    // What the main frame hands a new ladder view.
    PlcViewContext ViewContext();
    LadderClipboard& Clipboard() { return *m_clipboard; }
    // The element editor that a coil edit opens.
    void SetCoilEditor(std::function<bool(CoilEdit&)> editor) { m_coilEditor = std::move(editor); }
    // Asks for the PLC program's password; a test may answer instead.
    void SetPasswordPrompt(std::function<std::optional<std::string>()> prompt) {
        m_askPassword = std::move(prompt);
    }

    // The ladder steps of Write and Read.
    WriteHooks WriteToDriveHooks();
    LadderUpload ReadFromDriveHook();
    // Downloads the project's program; sets plcWasRunning when it stopped the PLC.
    bool DownloadLadder(int station, bool& plcWasRunning);
    // Starts the drive's PLC: through the ladder view when there is one.
    bool StartPlc(int station);
    // No function-block coil used twice (a save checks this).
    bool CheckLadderProgram();

private:
    void OnUpdateWithoutView(wxUpdateUIEvent& event);
    // What the view's run commands need of the frame: status panes, station,
    // the reads a monitor start offers, the end of the watch.
    void AddRunHooks(PlcViewContext& context);
    // Hides or shows the three ladder toolbars.
    void OnToggleLadderBars(wxCommandEvent& event);
    void OnUpdateLadderBars(wxUpdateUIEvent& event);
    bool ReadBeforeMonitor(int station);
    std::optional<std::string> AskPassword();

    CMainFrame& m_frame;
    std::unique_ptr<LadderClipboard> m_clipboard;
    std::function<bool(CoilEdit&)> m_coilEditor;
    std::function<std::optional<std::string>()> m_askPassword;
};

}  // namespace q730
