// The graph monitor (dialog 102): a toolbar, the trend chart and a legend
// strip with each curve's running maximum and minimum. Start records four
// drive values every 100 ms on a worker; Pause stops; the curve settings and
// time span dialogs change what is recorded; a recording goes to a CSV file
// or a workbook and comes back; a picture of the window goes to a BMP file.
// Modal from the parameter view; modeless for the monitor control dialog,
// where closing only hides it.
#pragma once

#include <wx/aui/auibar.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <atomic>
#include <functional>
#include <string>

#include "q730/link/drive_state.h"
#include "shared/link/station_list.h"
#include "shared/trend/trend_file.h"
#include "shared/trend/trend_recorder.h"
#include "shared/trend/ui/trend_chart.h"

class CSerial;

namespace q730 {

// What the graph monitor is given by the window that opens it.
struct GraphMonitorContext {
    CSerial* transport = nullptr;
    // The frame's drive state: its connected flag and its project's trend
    // settings (state->frame); copied for the worker at each start.
    DriveState* state = nullptr;
    const StationList* stations = nullptr;
    // The curve settings or the span changed the project's trend settings.
    std::function<void()> projectModified;
    // A failed sample found the link gone: the frame returns to no link.
    std::function<void()> linkLost;
};

class CGraphMonitorDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_GRAPH_MONITOR";
    static constexpr const char* kChartControl = "IDC_CHART";
    static constexpr const char* kLegendControl = "IDC_LEGEND";
    static constexpr const char* kToolbarControl = "IDC_TREND_TOOLBAR";
    static constexpr int kLegendHeight = 110;

    CGraphMonitorDlg(wxWindow* parent, GraphMonitorContext context, bool modeless = false);
    ~CGraphMonitorDlg() override;

    // The commands.
    void OnStart();
    void OnPause();
    void OnCurveSettings();
    void OnInterval();
    void OnExport();
    void OnImport();
    void OnSaveBitmap();
    // Writes the recording; false after the message that says why.
    bool ExportCsv(const std::string& path);
    bool ExportWorkbook(const std::string& path);
    // Reads a trend file into the chart; the chart stays as it was on an error.
    bool ImportFile(const std::string& path);
    // Paints the window's picture (toolbar band, chart, legend) as RGB rows.
    wxImage Picture();

    CTrendChart* Chart() const { return m_chart; }
    wxAuiToolBar* Toolbar() const { return m_toolbar; }
    const TrendRecorder& Recorder() const { return m_recorder; }
    bool IsRecording() const { return m_sampler.IsSampling(); }
    int Station() const { return m_station.load(); }
    // Ends sampling and waits for the worker (before the link closes).
    void StopSampling();

private:
    bool Connected() const;
    void BuildToolbar();
    void BindCommands();
    void OnUpdateNeedsLink(wxUpdateUIEvent& event);
    void OnContextMenu(wxPoint screen);
    void OnChartKey(wxKeyEvent& event);
    void OnSamplingStopped();
    void ApplyRanges();
    void PaintLegend(wxDC& dc, wxSize size);
    void ShowImportError(const std::string& path, const TrendFileError& error);
    bool AskOverwrite(const std::string& path);

    GraphMonitorContext m_context;
    bool m_modeless;
    TrendRecorder m_recorder;
    DriveState m_sampleState;
    std::atomic<int> m_station{0};
    int m_nStationIndex = 0;
    TrendSampler m_sampler;
    CTrendChart* m_chart = nullptr;
    wxPanel* m_legend = nullptr;
    wxAuiToolBar* m_toolbar = nullptr;
    wxTimer m_legendTimer;
};

}  // namespace q730
