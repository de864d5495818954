/*
 * Fits the shared trend monitor to this drive: it supplies the items, texts, sampling function,
 * toolbar and commands, while the base class holds the recorder and the chart. Sampling works on a
 * copy of the drive state taken at each start. The curve and time span commands change the
 * recorder through the base class and then write the result back to the project's trend settings.
 * What touches the drive or those settings depends on Linked(), but export can also run without a
 * link.
 */
#include "q730/monitor/ui/graph_monitor_dlg.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "portwire/serial.h"
#include "q730/monitor/graph_monitor_core.h"
#include "q730/monitor/ui/interval_dlg.h"
#include "q730/shell/command_table.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/trend/trend_bitmap.h"
#include "shared/trend/trend_span.h"
#include "shared/trend/ui/curve_settings_dlg.h"
#include "shared/ui/exchange_format_dlg.h"
#include "shared/ui/file_dialog.h"
#include "shared/ui/resource_bundle.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

constexpr int kStrValueCaption = 61780;
constexpr int kStrRightCaption = 61781;
constexpr int kStrNotShown = 61782;
constexpr int kStrPictureFailed = 61783;
constexpr int kStrBadLine = 61784;
constexpr int kStrRangeRefused = 61785;
constexpr int kStrMaxCaption = 62040;
constexpr int kStrMinCaption = 62041;
constexpr int kStrCannotRead = 64201;
constexpr int kStrLinesLeftOut = 64202;
constexpr int kStrOldWorkbook = 64203;
constexpr int kStrNoSheet = 64204;
constexpr int kStrFlatRange = 64205;
constexpr int kStrReplace = 64206;
constexpr int kStrCannotSave = 64207;
constexpr int kStrExported = 64208;
constexpr int kStrExportFilter = 64209;
constexpr int kStrImportFilter = 64210;

const int kButtonWidth = 32;

int Id(int command) {
    return CommandWindowId(command);
}

// Called while the base class is being constructed, so it works from the context passed in and
// must not rely on the dialog's members. Without a drive state the span falls back to 120000 ms,
// which is 2 minutes.
TrendMonitorSetup Setup(const GraphMonitorContext& context) {
    TrendMonitorSetup setup;
    setup.items = Q730TrendItems();
    setup.spanMs = context.state ? context.state->frame.trendSpan : 120000;
    setup.chartTexts = {LoadString(kStrValueCaption), LoadString(kStrRightCaption), LoadString(kStrNotShown)};
    setup.band = {Std(BundleText(kStrMaxCaption)), Std(BundleText(kStrMinCaption)), 20};
    setup.timeText = TrendTimeText::Hundredths;
    setup.texts = {.cannotSave = kStrCannotSave,
                   .pictureFailed = kStrPictureFailed,
                   .exported = kStrExported,
                   .badLine = kStrBadLine,
                   .flatRange = kStrFlatRange,
                   .linesLeftOut = kStrLinesLeftOut,
                   .oldWorkbook = kStrOldWorkbook,
                   .noSheet = kStrNoSheet,
                   .cannotRead = kStrCannotRead,
                   .replace = kStrReplace,
                   .importFilter = kStrImportFilter};
    setup.names = {CGraphMonitorDlg::kResource, CGraphMonitorDlg::kChartControl,
                   CGraphMonitorDlg::kLegendControl, "IDR_TREND_POPUP"};
    setup.bandHeight = CGraphMonitorDlg::kLegendHeight;
    setup.pauseKeyNeedsLink = true;
    return setup;
}

}  // namespace

// The base class is built first, so Setup reads the context before it is moved into m_context. The
// sampling function captures this and uses m_context and m_sampleState, so it must not run until
// those members exist.
CGraphMonitorDlg::CGraphMonitorDlg(wxWindow* parent, GraphMonitorContext context, bool modeless)
    : CTrendMonitorDlg(
          parent, Setup(context),
          [this] { return ReadQ730TrendBlock(*m_context.transport, m_sampleState, m_station.load()); },
          modeless),
      m_context(std::move(context)) {
    // Without a state there are no project settings to take over, and the recorder keeps its own
    // curves.
    if (m_context.state) {
        m_recorder.Curves() = CurvesOfSettings(m_context.state->frame);
        // An empty list stands in for missing stations, so the call has a valid reference.
        const StationList none;
        ChooseStation(m_context.state->frame.trendStation, m_context.stations ? *m_context.stations : none,
                      m_context.state->station);
    }
    JoinGroup(m_context.group);
    BuildToolbar();
    BindCommands();
    SetSize(wxSize(1000, 700));
    Layout();
    CentreOnScreen();
}

// Commands that use m_context.state or the transport test this first; it covers null pointers as
// well as a closed connection.
bool CGraphMonitorDlg::Linked() const {
    return m_context.state && m_context.state->connected && m_context.transport;
}

void CGraphMonitorDlg::BuildToolbar() {
    // The toolkit's own toolbar warns while a new window is sized from almost
    // nothing; this one draws itself.
    auto* toolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT);
    toolbar->SetName(kToolbarControl);
    // No room between the tools beyond their own borders: all of them fit
    // the narrow strip the window takes beside monitor status on a small
    // screen.
    toolbar->SetToolPacking(0);
    const std::vector<wxBitmap> pictures =
        LoadBitmapStrip(std::to_string(kTrendToolbar) + ".png", kButtonWidth);
    std::vector<ShellCommand> commands;
    for (const ShellCommand& command : ShellCommands()) {
        if (command.toolbar == kTrendToolbar) commands.push_back(command);
    }
    // Tools appear in the order of their pictures in the strip, whatever their order in the
    // command table.
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.image < b.image; });
    for (const ShellCommand& command : commands) {
        // A negative image number turns into a very large one here, so the range test below
        // catches it too and the tool gets an empty bitmap.
        const auto image = static_cast<size_t>(command.image);
        if (command.separatorBefore) toolbar->AddSeparator();
        toolbar->AddTool(Id(command.id), Wx(CommandTip(command.id)),
                         image < pictures.size() ? pictures[image] : wxBitmap(kButtonWidth, 30), wxNullBitmap,
                         wxITEM_NORMAL, Wx(CommandTip(command.id)), Wx(CommandPrompt(command.id)), nullptr);
    }
    // wxAuiToolBar lays out its tools in Realize, so it has to follow the last AddTool.
    toolbar->Realize();
    SetToolbar(toolbar);
}

void CGraphMonitorDlg::BindCommands() {
    const std::pair<int, void (CGraphMonitorDlg::*)()> handlers[] = {
        {trend::Start, &CGraphMonitorDlg::OnStart},          {trend::Pause, &CGraphMonitorDlg::OnPause},
        {trend::Curves, &CGraphMonitorDlg::OnCurveSettings}, {trend::Interval, &CGraphMonitorDlg::OnInterval},
        {trend::Export, &CGraphMonitorDlg::OnExport},        {trend::Import, &CGraphMonitorDlg::OnImport},
        {trend::SaveBitmap, &CGraphMonitorDlg::OnSaveBitmap}};
    for (const auto& [command, handler] : handlers) {
        // Export, import and the picture work on what has already been recorded, so they are bound
        // without the need for a link.
        const bool needsLink = command == trend::Start || command == trend::Pause ||
                               command == trend::Curves || command == trend::Interval;
        // The member pointer is copied into the lambda because the handlers table ends with this
        // function, while the binding lives on.
        BindCommand(
            Id(command), [this, handler = handler] { (this->*handler)(); }, needsLink);
    }
}

void CGraphMonitorDlg::BeforeStart() {
    // The worker reads through its own copy of the drive state.
    m_sampleState = *m_context.state;
}

// A failed sample alone does not end the link. The frame is told when the port is found closed,
// and a missing callback is tolerated.
void CGraphMonitorDlg::AfterFailure() {
    if (m_context.transport && !m_context.transport->IsOpen() && m_context.linkLost) m_context.linkLost();
}

// The project is written after EditCurves succeeds, so leaving the dialog without accepting
// changes neither the stored curves nor the modified mark.
void CGraphMonitorDlg::OnCurveSettings() {
    if (!Linked()) return;
    const StationList none;
    CCurveSettingsDlg dialog(this, Q730TrendItemTexts(), m_context.stations ? *m_context.stations : none,
                             kStrRangeRefused);
    ProjectFrameState& frame = m_context.state->frame;
    if (!EditCurves(
            dialog, [&](size_t k) { return frame.trendCurves[k].itemIndex; },
            [](int, const std::string& text) { return text; }))
        return;
    frame.trendStation = StationIndex();
    StoreCurveSettings(m_recorder.Curves(), frame);
    if (m_context.projectModified) m_context.projectModified();
}

void CGraphMonitorDlg::OnInterval() {
    if (!Linked()) return;
    CIntervalDlg dialog(this);
    if (!EditSpan(dialog)) return;
    // The span is read back from the recorder, so the project stores the value in use and not the
    // dialog's minutes and seconds.
    m_context.state->frame.trendSpan = m_recorder.SpanMs();
    if (m_context.projectModified) m_context.projectModified();
}

void CGraphMonitorDlg::OnExport() {
    // Recording is paused before the first dialog opens. Cancelling either dialog returns without
    // starting it again.
    if (Linked()) OnPause();
    CExchangeFormatDlg format(this);
    if (format.ShowModal() != wxID_OK) return;
    const bool workbook = format.m_nFormat == CExchangeFormatDlg::kWorkbook;
    const wxString pattern = workbook ? "*.xlsx" : "*.csv";
    CFileDialog dialog(this, BundleFilter(kStrExportFilter, {pattern, pattern}), wxFD_SAVE);
    if (dialog.ShowModal() == wxID_OK) ExportChosen(dialog.GetPath(), workbook);
}

// Draws the strip's pictures itself, at a step of 40 pixels: the third one lands 4 + 2 * 40 = 84
// pixels right of the toolbar's corner and 3 below it.
void CGraphMonitorDlg::PaintToolbar(wxDC& dc) {
    if (!Toolbar()) return;
    const wxPoint at = Toolbar()->GetPosition();
    const std::vector<wxBitmap> pictures =
        LoadBitmapStrip(std::to_string(kTrendToolbar) + ".png", kButtonWidth);
    for (size_t i = 0; i < pictures.size(); ++i)
        dc.DrawBitmap(pictures[i], at.x + 4 + static_cast<int>(i) * (kButtonWidth + 8), at.y + 3, true);
}

}  // namespace q730
