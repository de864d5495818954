// What the monitor status windows of both programs share: a notebook of
// picture panels, each polling its own station every period on a poller of
// its own; Start and Stop for all panels; Show Control opening the program's
// monitor control window beside this one, destroyed with it. A failure of
// the line is the window group's (shared/monitor/live_group.h): every panel
// and every window of the group stops before its one message; Start pressed
// before that message has been closed does nothing. Start and Stop tell
// whether the shown panel polls, so a panel a failure stopped looks
// stopped. The station choices follow the stations the link keeps.
#pragma once

#include <wx/button.h>
#include <wx/notebook.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shared/link/station_list.h"
#include "shared/monitor/live_group.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/ui/live_window.h"
#include "shared/monitor/ui/picture_panel.h"

// A panel of a monitor status window: its picture, its station choice and its poller.
class CLivePanelBase : public CPicturePanel {
public:
    ~CLivePanelBase() override;

    // Polling starts (again); the panel is told it runs.
    void StartPolling();
    // Polling ends (safe in destructors: nothing is drawn).
    void StopPolling() { m_poller.Stop(); }
    // Stop pressed: polling ends and the panel is told it no longer runs.
    void EndRun();
    bool IsPolling() const { return m_poller.IsRunning() && !m_poller.Failed(); }
    // Shows the station the panel addresses in its choice again.
    void ShowStation();
    int Station() const { return m_nStation; }
    // The station the panel addresses, kept by its number (dropped: none).
    const WindowStation& Kept() const { return m_kept; }
    // Runs when the user chose another station (the owner keeps its number).
    void SetStationHandler(std::function<void(int)> handler) { m_onStation = std::move(handler); }
    // Takes a failure of the line on the user-interface thread (the panel
    // has stopped); without one, the failure is shown as it is.
    void SetLineFailureHandler(std::function<void(const std::string&)> handler) {
        m_onLineFailure = std::move(handler);
    }
    // The link's stations now, with their entries: the panel keeps its
    // station while the list holds it, else it has none until the user
    // chooses one.
    void TakeStations(StationList stations, std::vector<std::string> entries);
    // Runs on the user-interface thread once a failure stopped this panel,
    // after its message was answered.
    void SetFailedHandler(std::function<void()> handler) { m_poller.SetFailedHandler(std::move(handler)); }

protected:
    // `entries` are the station list's texts as the program shows them.
    CLivePanelBase(wxWindow* parent, const char* resource, const wxSize& pictureSize, StationList stations,
                   std::vector<std::string> entries, int station, std::chrono::milliseconds period);

    // One poll, on the poller's worker; what it found is drawn on the user-interface thread.
    virtual PollOutcome PollTick() = 0;
    // Start (true) or Stop (false) pressed.
    virtual void OnRunning(bool) {}
    // Stops this panel and shows `message` once; a failure of the line
    // (`lineFault`) goes to the line failure handler instead.
    PollOutcome FailureOutcome(std::string message, bool lineFault);

    std::atomic<int> m_nStation{1};

private:
    void OnStationChosen(int selection) override;

    StationList m_stations;
    std::vector<std::string> m_entries;
    WindowStation m_kept;
    std::function<void(int)> m_onStation;
    std::function<void(const std::string&)> m_onLineFailure;
    LivePoller m_poller;
};

class CMonitorStatusBase : public CLiveDialog {
public:
    static constexpr const char* kResource = "IDD_MONITOR_STATUS";
    static constexpr const char* kPanelsControl = "IDC_PANELS";
    static constexpr const char* kStartButton = "IDC_START";
    static constexpr const char* kStopButton = "IDC_STOP";
    static constexpr const char* kShowControlButton = "IDC_SHOW_CONTROL";

    ~CMonitorStatusBase() override;

    void SetStation(int station) override { m_nStation = station; }
    // The station of the panel last chosen, which a window opened beside starts on.
    int Station() const { return m_nStation; }
    wxButton* OpenerButton() const override { return m_showControl; }
    wxButton* ShowControlButton() const { return m_showControl; }
    // The control window opened beside it ends first, then it leaves its
    // group and its panels stop.
    void EndWork() override;

protected:
    // `textsOf` gives the station choices' entries; `group` the window group
    // it joins (none: a group of its own).
    CMonitorStatusBase(wxWindow* parent, StationList stations, int station, StationTextsOf textsOf,
                       std::shared_ptr<LiveGroup> group);

    const std::shared_ptr<LiveGroup>& Group() const { return m_group; }
    // The stations the link keeps (a window opened from here gets these).
    const StationList& Stations() const { return m_stations; }
    wxNotebook* Tabs() const { return m_tabs; }
    // A page of the notebook for one panel, made on it: the page scrolls the
    // panel's picture should a window manager make the window smaller than
    // the picture.
    wxWindow* NewPage();
    // Puts the panels (each made on a page of NewPage()) on the notebook under
    // their tab texts and fits the window to a whole picture, the least it
    // takes.
    void AddPanels(const std::vector<std::pair<CLivePanelBase*, std::string>>& pages,
                   const wxSize& pictureSize);
    // Makes the program's monitor control window with the parent given.
    virtual CLiveDialog* NewControlDialog(wxWindow* parent, int station) = 0;
    // What Start says once the link has ended (empty: the program never ends
    // the link under an open window, and Start polls).
    virtual std::string UnlinkedText() const { return {}; }
    CLiveDialog* ControlWindow() const { return m_pControlDlg; }

private:
    void OnStart(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnShow(wxShowEvent& event);
    void EndRun();
    // A failure of the line somewhere in the group: every panel stops.
    void StopPanels();
    bool AnyPanelPolls() const;
    void TakeStations(const StationList& stations);
    // Start and Stop show whether the panel on the shown tab polls: Start
    // while it does not (never started, stopped, or stopped by a failure),
    // Stop while it does.
    void ShowRunState();

    StationList m_stations;
    int m_nStation = 1;
    StationTextsOf m_textsOf;
    std::shared_ptr<LiveGroup> m_group;
    int m_groupMember = -1;
    bool m_bRunning = false;
    wxNotebook* m_tabs = nullptr;
    std::vector<CLivePanelBase*> m_panels;
    wxButton* m_showControl = nullptr;
    wxButton* m_start = nullptr;
    wxButton* m_stop = nullptr;
    CLiveDialog* m_pControlDlg = nullptr;  // a child window: destroyed with this one
};

// A monitor status window of a program's status panel and terminal panel,
// made on the program's live context, whose Show Control makes the program's
// monitor control window in its group. The panels and the control window are
// made with (parent, context, station).
template <class Context, class TStatusPanel, class TTerminalPanel, class TControlDlg>
class CTwoPanelStatusDlg : public CMonitorStatusBase {
public:
    TStatusPanel* StatusPanel() const { return m_status; }
    TTerminalPanel* TerminalPanel() const { return m_terminal; }
    TControlDlg* ControlDialog() const { return static_cast<TControlDlg*>(ControlWindow()); }

protected:
    CTwoPanelStatusDlg(wxWindow* parent, Context context, int station, StationTextsOf textsOf,
                       const std::string& statusTab, const std::string& terminalTab,
                       const wxSize& pictureSize)
        : CMonitorStatusBase(parent, context.stations, station, textsOf, context.group),
          m_context(std::move(context)) {
        m_context.group = Group();
        m_status = new TStatusPanel(NewPage(), m_context, Station());
        m_terminal = new TTerminalPanel(NewPage(), m_context, Station());
        AddPanels({{m_status, statusTab}, {m_terminal, terminalTab}}, pictureSize);
    }

private:
    CLiveDialog* NewControlDialog(wxWindow* parent, int station) override {
        Context context = m_context;
        context.stations = Stations();
        return new TControlDlg(parent, context, station);
    }

    Context m_context;
    TStatusPanel* m_status = nullptr;
    TTerminalPanel* m_terminal = nullptr;
};
