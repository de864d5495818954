// The graph monitor (dialog 102): a toolbar, the trend chart and a legend
// strip with each curve's running maximum and minimum. Start records four
// drive values every 100 ms on a worker; Pause stops; the curve settings and
// time span dialogs change what is recorded; a recording goes to a CSV file
// or a workbook and comes back; a picture of the window goes to a BMP file.
// Modal from the parameter view; modeless for the monitor control dialog,
// where closing only hides it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "q730/link/drive_state.h"
#include "shared/link/station_list.h"
#include "shared/trend/ui/trend_monitor_dlg.h"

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
    // The live windows it is opened beside (none: opened on its own).
    std::shared_ptr<LiveGroup> group;
};

class CGraphMonitorDlg : public CTrendMonitorDlg {
public:
    static constexpr const char* kResource = "IDD_GRAPH_MONITOR";
    static constexpr const char* kChartControl = "IDC_CHART";
    static constexpr const char* kLegendControl = "IDC_LEGEND";
    static constexpr const char* kToolbarControl = "IDC_TREND_TOOLBAR";
    static constexpr int kLegendHeight = 110;

    CGraphMonitorDlg(wxWindow* parent, GraphMonitorContext context, bool modeless = false);

    // The commands of its own.
    void OnCurveSettings();
    void OnInterval();
    void OnExport();
    bool ExportCsv(const std::string& path) { return ExportFile(path, false); }
    bool ExportWorkbook(const std::string& path) { return ExportFile(path, true); }

private:
    bool Linked() const override;
    void BeforeStart() override;
    void AfterFailure() override;
    void PaintToolbar(wxDC& dc) override;
    void BuildToolbar();
    void BindCommands();

    GraphMonitorContext m_context;
    DriveState m_sampleState;
};

}  // namespace q730
