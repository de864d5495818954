// What both programs' graph monitors share: a dialog from the bundle with the
// trend chart and, under it, the band of each curve's running maximum and
// minimum; sampling on a worker (Start, Pause, the Pause key), the curve
// settings and time span dialogs, trend files out and in, a picture of the
// window as a BMP file, the context menu, and closing by hiding when the
// window is modeless. A program derives its dialog, gives its items, read
// plan, texts and toolbar, and keeps its trend settings.
#pragma once

#include <wx/aui/auibar.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "shared/link/station_list.h"
#include "shared/monitor/live_group.h"
#include "shared/monitor/live_helpers.h"
#include "shared/trend/trend_file.h"
#include "shared/trend/trend_recorder.h"
#include "shared/trend/ui/trend_chart.h"
#include "shared/ui/modal_opener_dlg.h"

class CCurveSettingsDlg;
class CTimeSpanDlg;

// The program's texts (string numbers) of the files and the picture.
struct TrendMonitorTexts {
    int cannotSave = 0;        // a trend file not written: "%s" the reason
    int pictureFailed = 0;     // a picture not written: "%s" the reason
    int exported = 0;          // after a workbook export
    int importedWorkbook = 0;  // after a workbook import; 0 none
    int importTitle = 0;       // the first line of every import refusal; 0 none
    int badLine = 0;           // "%s" the file, "%s" the line
    int flatRange = 0;         // "%s" the curve, after badLine
    int linesLeftOut = 0;      // "%s" the lines, "%s" the file
    int oldWorkbook = 0;       // "%s" the file
    int noSheet = 0;           // "%s" the file
    int cannotRead = 0;        // "%s" the file, "%s" the reason
    int replace = 0;           // "%s" the file that exists
    int importFilter = 0;      // the open dialog's filter: workbooks, then CSV files
};

// How a program's graph monitor is made.
struct TrendMonitorSetup {
    std::span<const TrendItem> items;
    int spanMs = 120000;
    TrendChartStyle style;
    TrendChartTexts chartTexts;
    TrendExtremesStyle band;
    TrendTimeText timeText = TrendTimeText::Hundredths;
    TrendMonitorTexts texts;
    // The bundle's dialog, its chart place, its band panel and the context menu.
    struct Names {
        const char* resource = "";
        const char* chart = "";
        const char* band = "";
        const char* popupMenu = "";
    } names;
    int bandHeight = 110;
    // A file whose maximum of a curve lies below its minimum is refused too.
    bool refuseInverted = false;
    // The Pause key stops sampling only while linked.
    bool pauseKeyNeedsLink = false;
};

// Its recording (whose reads reach into the program's dialog) ends when its
// modal run ends, or when the window it was opened beside ends it, while the
// whole window stands; modeless, hiding it does not end it.
class CTrendMonitorDlg : public wxDialog, public CWindowWork {
public:
    CTrendMonitorDlg(wxWindow* parent, TrendMonitorSetup setup, TrendReadPlan plan, bool modeless);
    ~CTrendMonitorDlg() override;

    // As the dialog's, then the recording ends: the window goes after.
    int ShowModal() override;
    // Leaves the group of live windows and ends the sampling.
    void EndWork() override;

    // The commands every graph monitor has.
    void OnStart();
    void OnPause();
    void OnSaveBitmap();
    // Pauses (when linked), asks for a trend file and reads it.
    void OnImport();
    // Writes the recording; false after the message that says why.
    bool ExportFile(const std::string& path, bool workbook);
    // Reads a trend file into the chart; the chart stays as it was on an error.
    bool ImportFile(const std::string& path);
    // The window's picture (toolbar band, chart, extremes band) as RGB rows.
    wxImage Picture();

    CTrendChart* Chart() const { return m_chart; }
    wxAuiToolBar* Toolbar() const { return m_toolbar; }
    const TrendRecorder& Recorder() const { return m_recorder; }
    bool IsRecording() const { return m_sampler.IsSampling(); }
    int Station() const { return m_station.load(); }
    // Ends sampling and waits for the worker (before the link closes).
    void StopSampling();
    // Joins the group of the live windows it is opened beside (none: it
    // stays on its own): a failed sample is the group's failure, told once
    // for all its windows; another window's failure ends the sampling as
    // its own would; Start pressed before the group's failure has been told
    // does nothing; the chart follows the stations the link keeps.
    void JoinGroup(std::shared_ptr<LiveGroup> group);

protected:
    // Whether the drive link is up (Start, Pause and the settings need it).
    virtual bool Linked() const = 0;
    // Just before sampling starts (on the user-interface thread).
    virtual void BeforeStart() {}
    // Sampling stopped by itself (a failed tick; its message was shown).
    virtual void AfterFailure() {}
    // Paints the toolbar's pictures for the window's picture.
    virtual void PaintToolbar(wxDC&) {}

    // Runs `handler` for the command `id` from a menu or the toolbar; with
    // `needsLink` the command is grey without a link.
    void BindCommand(int id, std::function<void()> handler, bool needsLink);
    // The toolbar, above the chart.
    void SetToolbar(wxAuiToolBar* toolbar);
    // The curve settings dialog over the chart's curves: `entryOf` gives the
    // list entry of a curve (by its index), `itemOf` the chart item of a
    // chosen entry. On OK the curves, the station and the ranges are taken;
    // false on Cancel.
    bool EditCurves(CCurveSettingsDlg& dialog, const std::function<int(size_t)>& entryOf,
                    const std::function<std::string(int entry, const std::string& text)>& itemOf);
    // The entry of the chart's station in the link's list as last seen
    // (as a project keeps it).
    int StationIndex() const { return m_nStationIndex; }
    // The station the chart samples: the saved index when the list holds it, else the first.
    void ChooseStation(int saved, const StationList& stations, int fallback);
    // After the link's stations changed: the chart keeps its station, by its
    // number, while the list holds it. Once the link dropped it, the chart
    // has no station: Start samples nothing and says which station was lost
    // until the user chooses one in the curve settings.
    void FollowStations(const StationList& stations);
    // The time span dialog over the chart's span, sampling held while it is
    // open; true when the span changed.
    bool EditSpan(CTimeSpanDlg& dialog);
    // A question before an existing file is replaced.
    bool AskOverwrite(const std::string& path);
    // Exports to the path a save dialog gave: without an extension it gets
    // the format's; an existing file is replaced only when the user agrees.
    void ExportChosen(const wxString& chosen, bool workbook);
    void ApplyRanges();

    TrendMonitorSetup m_setup;
    TrendRecorder m_recorder;
    std::atomic<int> m_station{1};

private:
    void OnContextMenu(wxPoint screen);
    void OnChartKey(wxKeyEvent& event);
    void OnSamplingStopped();
    void PaintBand(wxDC& dc, wxSize size);
    void ShowImportError(const std::string& path, const TrendFileError& error);

    bool m_modeless;
    std::shared_ptr<LiveGroup> m_group;
    int m_groupMember = -1;
    int m_nStationIndex = 0;
    WindowStation m_kept{{}, 1};
    TrendSampler m_sampler;
    CTrendChart* m_chart = nullptr;
    wxPanel* m_band = nullptr;
    wxAuiToolBar* m_toolbar = nullptr;
    wxTimer m_bandTimer;
};
