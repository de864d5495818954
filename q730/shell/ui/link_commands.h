// The drive commands of the main frame: Connect, Read from drive, Write to
// drive, the four password commands and auto-refresh of the parameter list.
// The rules and transfers are the core's (q730/link); this controller asks
// for the station, the program choice and the passwords, keeps the busy
// flags and the status panes, and runs the auto-refresh timer.
#pragma once

#include <wx/timer.h>

#include "q730/link/auto_refresh.h"
#include "q730/link/param_transfer.h"
#include "q730/link/password_commands.h"
#include "q730/shell/ui/command_controller.h"
#include "q730/shell/ui/connect_dlg.h"
#include "shared/ui/kept_dialog.h"

namespace q730 {

class CMainFrame;

class LinkCommands : public CommandController {
public:
    // The auto-refresh timer's period (the timer that starts the next pass).
    static constexpr int kPollingPeriodMs = AutoRefresh::kTimerPeriodMs;

    explicit LinkCommands(CMainFrame& frame);
    ~LinkCommands() override;

    void OnConnect(wxCommandEvent& event);
    void OnReadFromDrive(wxCommandEvent& event);
    void OnWriteToDrive(wxCommandEvent& event);
    void OnParamPassword(wxCommandEvent& event);
    void OnParamPasswordClear(wxCommandEvent& event);
    void OnPlcLock(wxCommandEvent& event);
    void OnPlcUnlock(wxCommandEvent& event);
    void OnAutoRefresh(wxCommandEvent& event);

    // Auto-refresh of `station` on, filling the shown project.
    void StartPolling(int station);
    // Auto-refresh off: waits for a running pass and drops it.
    void StopPolling();
    bool IsPolling() const { return m_refresh.IsOn(); }
    // After a pass: the parameter list's set values of every listed group.
    void OnPollingData();

    // The unlock step before a single parameter write (pages, group transmit).
    bool UnlockParameters(int station);
    // The station question of a command that addresses one drive; the answer
    // becomes the drive state's station. False when cancelled.
    bool AskStation();

    CParamTransfer& Transfer() { return m_transfer; }
    AutoRefresh& Refresh() { return m_refresh; }

private:
    void OnUpdateLink(wxUpdateUIEvent& event);
    void OnUpdateReadWrite(wxUpdateUIEvent& event);
    void OnUpdateAutoRefresh(wxUpdateUIEvent& event);
    void OnTimer(wxTimerEvent& event);

    // The panes of no link: firmware, link state, station.
    void ShowDisconnected();
    void ShowConnected();
    // The program choice of Read and Write; false when nothing is to be done.
    bool ChooseWhatToTransfer(bool& program, bool& parameters);
    void RefreshParameterRows(bool allColumns);
    PasswordPrompts Prompts();
    PasswordFrames Frames() const;

    CMainFrame& m_frame;
    CParamTransfer m_transfer;
    AutoRefresh m_refresh;
    wxTimer m_timer;
    KeptDialog<CConnectDlg> m_connectDlg;
};

}  // namespace q730
