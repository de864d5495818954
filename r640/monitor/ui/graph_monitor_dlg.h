// The R640 graph monitor (dialog 102 "Graph"): a toolbar, the trend chart and
// a band with each curve's running maximum and minimum. Start records four
// drive values every 100 ms on a worker; Pause stops; the curve settings and
// the time span dialogs change what is recorded; a recording goes to a CSV
// file or a workbook and comes back; a picture of the chart and the band goes
// to a BMP file. Modal from the frame's Graph Watch, modeless beside the
// monitor control dialog, which reuses it and destroys it with itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "r640/document/project_values.h"
#include "r640/link/link_fields.h"
#include "shared/trend/ui/time_span_dlg.h"
#include "shared/trend/ui/trend_monitor_dlg.h"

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
    // The live windows it is opened beside (none: opened on its own).
    std::shared_ptr<LiveGroup> group;
};

// The time span dialog (dialog 302 "Set Time").
class CSetTimeDlg : public CTimeSpanDlg {
public:
    static constexpr const char* kResource = "IDD_SET_TIME";
    explicit CSetTimeDlg(wxWindow* parent);
};

class CGraphMonitorDlg : public CTrendMonitorDlg {
public:
    static constexpr const char* kResource = "IDD_GRAPH";

    CGraphMonitorDlg(wxWindow* parent, GraphMonitorContext context, bool modeless = false);

    // The commands of its own.
    void OnSetCurves();
    void OnDimTime();
    void OnExport();
    // The window id of a command (toolbar and menus).
    static int CommandId(const char* name);

private:
    bool Linked() const override;
    void BeforeStart() override;
    StationList LinkedStations() const;
    void BuildToolbar();
    void BindCommands();

    GraphMonitorContext m_context;
};

// The graph monitor run modally (the frame's Graph Watch); its result.
int ShowGraphMonitor(wxWindow* parent, const GraphMonitorContext& context);
// The graph monitor of `opener` shown modeless beside it: made on the first
// call, shown again on later ones; it closes by hiding and is destroyed with
// its opener (its sampling stopped first).
CGraphMonitorDlg* ShowGraphMonitorBeside(wxWindow* opener, const GraphMonitorContext& context);

}  // namespace r640
