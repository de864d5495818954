// What the monitor control windows of both programs share: the station
// choice, a poller that reads the drive every 100 ms while the window shows,
// buttons whose presses are jobs of that poller (so no command interleaves
// with a poll and no press waits on the wire), Show Status opening the
// program's monitor status window beside this one, and Graph opening the
// program's graph monitor. A failed poll is the window group's failure
// (shared/monitor/live_group.h); the station choice follows the stations the
// link keeps.
#pragma once

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "shared/link/station_list.h"
#include "shared/monitor/live_group.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/ui/live_window.h"

class CMonitorControlBase : public CLiveDialog {
public:
    static constexpr const char* kResource = "IDD_MONITOR_CONTROL";
    static constexpr const char* kStationControl = "IDC_STATION";
    static constexpr const char* kShowStatusButton = "IDC_SHOW_STATUS";
    static constexpr const char* kGraphButton = "IDC_GRAPH";
    static constexpr const char* kRunButton = "IDC_RUN";
    // The button whose command is the poller's stop command.
    static constexpr const char* kStopButton = "IDC_STOP";
    static constexpr const char* kFrequencyField = "IDC_FREQUENCY";

    ~CMonitorControlBase() override;

    // The station (by its number); a modeless owner sets it before showing
    // the window again.
    void SetStation(int station) override;
    // The station the window addresses, kept by its number (dropped: none).
    const WindowStation& Station() const { return m_kept; }
    wxButton* OpenerButton() const override { return m_showStatus; }
    wxButton* ShowStatusButton() const { return m_showStatus; }
    bool PollFailed() const { return m_poller.Failed(); }
    // The windows opened beside it end first, then it leaves its group and
    // its poller stops.
    void EndWork() override;

protected:
    // `textsOf` gives the station choice's entries; `showGraph` opens the
    // graph monitor beside this window, in its group (empty: the Graph
    // button is disabled); `group` is the window group it joins (none: a
    // group of its own).
    // `station`: the station it starts on.
    CMonitorControlBase(wxWindow* parent, StationList stations, int station, StationTextsOf textsOf,
                        GraphOpener showGraph, std::shared_ptr<LiveGroup> group);

    const std::shared_ptr<LiveGroup>& Group() const { return m_group; }
    // The stations the link keeps (a window opened from here gets these).
    const StationList& Stations() const { return m_stations; }
    // A failed poll: the poller stops and the group is told.
    PollOutcome PollFailure(std::string failure) const {
        return GroupFailureOutcome(m_group, std::move(failure));
    }
    // One read of the drive on the poller's worker.
    virtual PollOutcome PollTick() = 0;
    // The text a failed poll gives for an exchange that ended so (on the
    // poller's worker): a press that found the line lost is told with it.
    virtual std::string LineFailureText(const ExchangeResult& lost) const = 0;
    // Makes the program's monitor status window with the parent given.
    virtual CLiveDialog* NewStatusDialog(wxWindow* parent, int station) = 0;
    CLiveDialog* StatusWindow() const { return m_pStatusDlg; }

    // The button `name` posts `job` to the poller (the Stop button as its
    // stop command); its message, if any, is shown and the polling goes on.
    // `command`: what the texts call the command, for a message about it
    // (null: the button's label when it is pressed).
    void BindJob(const char* name, std::function<std::string()> job, const char* command = nullptr);
    // Once the link has kept no station (it ended), a press sends nothing
    // and shows UnlinkedText instead; once it dropped the window's station,
    // a press sends nothing and says which station was lost. `command`: as for BindJob (empty: none).
    void Post(std::function<std::string()> job, CommandKind kind = CommandKind::Ordinary,
              std::string command = {});
    // What a press says once the link has ended (empty: the program never
    // ends the link under an open window, and the press goes to the poller).
    virtual std::string UnlinkedText() const { return {}; }
    // Ends and destroys the status window and the other windows opened from here.
    void CloseChildren();

    std::atomic<int> m_nStation{1};
    LivePoller m_poller{std::chrono::milliseconds(100)};

private:
    void OnShow(wxShowEvent& event);
    void TakeStations(const StationList& stations);
    void ShowStation();

    StationList m_stations;
    StationTextsOf m_textsOf;
    std::vector<std::string> m_entries;
    WindowStation m_kept;
    std::shared_ptr<LiveGroup> m_group;
    int m_groupMember = -1;
    GraphOpener m_showGraph;
    wxChoice* m_station = nullptr;
    wxButton* m_showStatus = nullptr;
    CLiveDialog* m_pStatusDlg = nullptr;  // a child window: destroyed with this one
};
