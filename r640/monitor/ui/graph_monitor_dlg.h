// The R640 graph monitor (dialog 102 "Graph"): a toolbar, the trend chart and
// a band with each curve's running maximum and minimum. Start records four
// drive values every 100 ms on a worker; Pause stops; the curve settings and
// the time span dialogs change what is recorded; a recording goes to a CSV
// file or a workbook and comes back; a picture of the chart and the band goes
// to a BMP file. Modal from the frame's Graph Watch, modeless beside the
// monitor control dialog, which reuses it and destroys it with itself.
#pragma once

#include <wx/aui/auibar.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <atomic>
#include <functional>
#include <string>

#include "r640/document/project_values.h"
#include "r640/link/link_fields.h"
#include "shared/trend/trend_file.h"
#include "shared/trend/trend_recorder.h"
#include "shared/trend/ui/time_span_dlg.h"
#include "shared/trend/ui/trend_chart.h"

class CTransportHolder;

namespace r640 {

// What the graph monitor is given by the window that opens it.
struct GraphMonitorContext {
    CTransportHolder* transport = nullptr;
    // The frame's link fields: the link flag and the stations.
    const LinkFields* fields = nullptr;
    // The project's trend settings (curves and station), read at opening and
    // written by the curve settings.
    ProjectValues* project = nullptr;
    // The curve settings changed the project's trend settings.
    std::function<void()> projectModified;
};

// The time span dialog (dialog 302 "Set Time").
class CSetTimeDlg : public CTimeSpanDlg {
public:
    static constexpr const char* kResource = "IDD_SET_TIME";
    explicit CSetTimeDlg(wxWindow* parent);
};

class CGraphMonitorDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_GRAPH";
    static constexpr const char* kChartControl = "IDC_CHART";
    static constexpr const char* kBandControl = "IDC_BAND";
    static constexpr const char* kToolbarName = "IDC_GRAPH_TOOLBAR";
    static constexpr int kBandHeight = 110;

    CGraphMonitorDlg(wxWindow* parent, GraphMonitorContext context, bool modeless = false);
    ~CGraphMonitorDlg() override;

    // The commands.
    void OnStart();
    void OnPause();
    void OnSetCurves();
    void OnDimTime();
    void OnExport();
    void OnImport();
    void OnSaveBitmap();
    // Writes the recording; false after the message that says why.
    bool ExportFile(const std::string& path, bool workbook);
    // Reads a trend file into the chart; the chart stays as it was on an error.
    bool ImportFile(const std::string& path);
    // The chart and the band as the window shows them, as an image.
    wxImage Picture();

    CTrendChart* Chart() const { return m_chart; }
    wxAuiToolBar* Toolbar() const { return m_toolbar; }
    const TrendRecorder& Recorder() const { return m_recorder; }
    bool IsRecording() const { return m_sampler.IsSampling(); }
    int Station() const { return m_station.load(); }
    // Ends sampling and waits for the worker (before the link closes).
    void StopSampling();
    // The window id of a command (toolbar and menus).
    static int CommandId(const char* name);

private:
    bool Linked() const;
    void BuildToolbar();
    void BindCommands();
    void OnContextMenu(wxPoint screen);
    void OnChartKey(wxKeyEvent& event);
    void OnSamplingStopped();
    void ApplyRanges();
    void PaintBand(wxDC& dc, wxSize size);
    void ShowImportError(const std::string& path, const TrendFileError& error);
    bool AskOverwrite(const std::string& path);

    GraphMonitorContext m_context;
    bool m_modeless;
    TrendRecorder m_recorder;
    std::atomic<int> m_station{1};
    int m_nStationIndex = 0;
    TrendSampler m_sampler;
    CTrendChart* m_chart = nullptr;
    wxPanel* m_band = nullptr;
    wxAuiToolBar* m_toolbar = nullptr;
    wxTimer m_bandTimer;
};

// The graph monitor run modally (the frame's Graph Watch); its result.
int ShowGraphMonitor(wxWindow* parent, const GraphMonitorContext& context);
// The graph monitor of `opener` shown modeless beside it: made on the first
// call, shown again on later ones; it closes by hiding and is destroyed with
// its opener (its sampling stopped first).
CGraphMonitorDlg* ShowGraphMonitorBeside(wxWindow* opener, const GraphMonitorContext& context);

}  // namespace r640
