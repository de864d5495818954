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

std::string FileName(const std::string& path) {
    return Std(wxFileName(Wx(path)).GetFullName());
}

// "4, 6, 9" for the first lines of a list, "..." after ten.
std::string LineList(const std::vector<int>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < 10; ++i) text += (i ? ", " : "") + std::to_string(lines[i]);
    return lines.size() > 10 ? text + ", ..." : text;
}

}  // namespace

CGraphMonitorDlg::CGraphMonitorDlg(wxWindow* parent, GraphMonitorContext context, bool modeless)
    : m_context(std::move(context)),
      m_modeless(modeless),
      m_recorder(Q730TrendItems(), m_context.state ? m_context.state->frame.trendSpan : 120000),
      m_sampler(m_recorder,
                [this] { return ReadQ730TrendBlock(*m_context.transport, m_sampleState, m_station.load()); }),
      m_legendTimer(this) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    if (m_context.state) {
        m_recorder.Curves() = CurvesOfSettings(m_context.state->frame);
        const StationList none;
        const StationList& stations = m_context.stations ? *m_context.stations : none;
        m_nStationIndex = std::max(0, TrendStationIndex(m_context.state->frame.trendStation, stations));
        m_station =
            stations.empty() ? m_context.state->station : stations[static_cast<size_t>(m_nStationIndex)];
    }
    m_recorder.StartRecording(TrendClocks::System().clockMsOfDay());
    TrendChartTexts texts{LoadString(kStrValueCaption), LoadString(kStrRightCaption),
                          LoadString(kStrNotShown)};
    m_chart = new CTrendChart(this, wxID_ANY, m_recorder, TrendChartStyle{}, texts);
    wxXmlResource::Get()->AttachUnknownControl(kChartControl, m_chart, this);
    m_legend = XRCCTRL(*this, kLegendControl, wxPanel);
    if (m_legend) {
        m_legend->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_legend->SetMinSize(wxSize(-1, kLegendHeight));
        m_legend->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(m_legend);
            PaintLegend(dc, m_legend->GetClientSize());
        });
        m_legend->Bind(wxEVT_RIGHT_DOWN,
                       [this](wxMouseEvent& e) { OnContextMenu(m_legend->ClientToScreen(e.GetPosition())); });
    }
    m_chart->spanChanged = [this](int) { Refresh(); };
    m_chart->contextMenu = [this](wxPoint at) { OnContextMenu(at); };
    m_chart->keyDown = [this](wxKeyEvent& e) { OnChartKey(e); };
    m_sampler.SetChanged([this] { m_chart->OnSample(); });
    m_sampler.SetStopped([this] { OnSamplingStopped(); });
    BuildToolbar();
    BindCommands();
    SetSize(wxSize(1000, 700));
    Layout();
    CentreOnScreen();
}

CGraphMonitorDlg::~CGraphMonitorDlg() {
    StopSampling();
}

void CGraphMonitorDlg::StopSampling() {
    m_sampler.Stop();
    m_legendTimer.Stop();
    if (m_chart) m_chart->SetSampling(false);
}

bool CGraphMonitorDlg::Connected() const {
    return m_context.state && m_context.state->connected;
}

void CGraphMonitorDlg::BuildToolbar() {
    // The toolkit's own toolbar warns while a new window is sized from almost
    // nothing; this one draws itself.
    m_toolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT);
    m_toolbar->SetName(kToolbarControl);
    const std::vector<wxBitmap> pictures =
        LoadBitmapStrip(std::to_string(kTrendToolbar) + ".png", kButtonWidth);
    std::vector<ShellCommand> commands;
    for (const ShellCommand& command : ShellCommands()) {
        if (command.toolbar == kTrendToolbar) commands.push_back(command);
    }
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.image < b.image; });
    for (const ShellCommand& command : commands) {
        const auto image = static_cast<size_t>(command.image);
        if (command.separatorBefore) m_toolbar->AddSeparator();
        m_toolbar->AddTool(Id(command.id), Wx(CommandTip(command.id)),
                           image < pictures.size() ? pictures[image] : wxBitmap(kButtonWidth, 30),
                           wxNullBitmap, wxITEM_NORMAL, Wx(CommandTip(command.id)),
                           Wx(CommandPrompt(command.id)), nullptr);
    }
    m_toolbar->Realize();
    if (GetSizer()) GetSizer()->Insert(0, m_toolbar, 0, wxEXPAND);
}

void CGraphMonitorDlg::BindCommands() {
    const std::pair<int, void (CGraphMonitorDlg::*)()> handlers[] = {
        {trend::Start, &CGraphMonitorDlg::OnStart},          {trend::Pause, &CGraphMonitorDlg::OnPause},
        {trend::Curves, &CGraphMonitorDlg::OnCurveSettings}, {trend::Interval, &CGraphMonitorDlg::OnInterval},
        {trend::Export, &CGraphMonitorDlg::OnExport},        {trend::Import, &CGraphMonitorDlg::OnImport},
        {trend::SaveBitmap, &CGraphMonitorDlg::OnSaveBitmap}};
    for (const auto& [command, handler] : handlers) {
        Bind(
            wxEVT_MENU, [this, handler = handler](wxCommandEvent&) { (this->*handler)(); }, Id(command));
        Bind(
            wxEVT_TOOL, [this, handler = handler](wxCommandEvent&) { (this->*handler)(); }, Id(command));
    }
    for (int command : {trend::Start, trend::Pause, trend::Curves, trend::Interval}) {
        Bind(wxEVT_UPDATE_UI, &CGraphMonitorDlg::OnUpdateNeedsLink, this, Id(command));
    }
    m_legendTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (m_legend) m_legend->Refresh(false);
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // Modeless, closing hides the window: the recording goes on.
        if (m_modeless && event.CanVeto()) {
            Hide();
            event.Veto();
            return;
        }
        event.Skip();
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_PAUSE) {
            OnChartKey(event);
            return;
        }
        event.Skip();
    });
}

void CGraphMonitorDlg::OnUpdateNeedsLink(wxUpdateUIEvent& event) {
    event.Enable(Connected());
}

void CGraphMonitorDlg::OnStart() {
    if (!Connected() || !m_context.transport) return;
    // The worker reads through its own copy of the drive state.
    m_sampleState = *m_context.state;
    m_sampler.Start();
    m_chart->SetSampling(true);
    m_legendTimer.Start(100);
    Refresh();
}

void CGraphMonitorDlg::OnPause() {
    if (!Connected()) return;
    StopSampling();
    Refresh();
}

void CGraphMonitorDlg::OnChartKey(wxKeyEvent& event) {
    // The Pause key stops the sampling only; the legend keeps refreshing.
    if (event.GetKeyCode() == WXK_PAUSE && Connected()) {
        m_sampler.Stop();
        m_chart->SetSampling(false);
    }
}

void CGraphMonitorDlg::OnSamplingStopped() {
    m_legendTimer.Stop();
    m_chart->SetSampling(false);
    if (m_context.transport && !m_context.transport->IsOpen() && m_context.linkLost) m_context.linkLost();
    Refresh();
}

void CGraphMonitorDlg::ApplyRanges() {
    ApplyCurveRanges(m_recorder.Curves());
    m_chart->Refresh(false);
    Refresh();
}

void CGraphMonitorDlg::OnCurveSettings() {
    if (!Connected()) return;
    const StationList none;
    CCurveSettingsDlg dialog(this, Q730TrendItemTexts(), m_context.stations ? *m_context.stations : none,
                             kStrRangeRefused);
    dialog.m_nStationIndex = m_nStationIndex;
    ProjectFrameState& frame = m_context.state->frame;
    for (size_t k = 0; k < kTrendCurves; ++k) {
        const TrendCurve& curve = m_recorder.Curves()[k];
        dialog.m_strItem[k] = curve.item;
        dialog.m_nItem[k] = frame.trendCurves[k].itemIndex;
        dialog.m_strMax[k] = curve.maxText;
        dialog.m_strMin[k] = curve.minText;
    }
    if (dialog.DoModal() != wxID_OK) return;
    m_nStationIndex = dialog.m_nStationIndex;
    frame.trendStation = m_nStationIndex;
    if (dialog.m_nStation >= 0) m_station = dialog.m_nStation;
    for (size_t k = 0; k < kTrendCurves; ++k) {
        TrendCurve& curve = m_recorder.Curves()[k];
        curve.item = dialog.m_strItem[k];
        curve.maxText = dialog.m_strMax[k];
        curve.minText = dialog.m_strMin[k];
    }
    StoreCurveSettings(m_recorder.Curves(), frame);
    ApplyRanges();
    if (m_context.projectModified) m_context.projectModified();
}

void CGraphMonitorDlg::OnInterval() {
    if (!Connected()) return;
    CIntervalDlg dialog(this);
    const TrendAxisTime axis = AxisTimeOfSpan(m_recorder.SpanMs());
    dialog.m_nMinutes = axis.minutes;
    dialog.m_nSeconds = axis.seconds;
    m_sampler.SetHold(true);
    const int result = dialog.DoModal();
    m_sampler.SetHold(false);
    if (result != wxID_OK) return;
    const std::optional<int> span = SpanOfAxisTime({dialog.m_nMinutes, dialog.m_nSeconds});
    if (!span) return;
    m_recorder.SetSpanMs(*span);
    m_context.state->frame.trendSpan = m_recorder.SpanMs();
    if (m_context.projectModified) m_context.projectModified();
    m_chart->Refresh(false);
}

bool CGraphMonitorDlg::AskOverwrite(const std::string& path) {
    return !wxFileName::Exists(Wx(path)) || Ui().AskYesNo(FillText(LoadString(kStrReplace), {path}), false);
}

void CGraphMonitorDlg::OnExport() {
    if (Connected()) OnPause();
    CExchangeFormatDlg format(this);
    if (format.ShowModal() != wxID_OK) return;
    const bool workbook = format.m_nFormat == CExchangeFormatDlg::kWorkbook;
    const wxString pattern = workbook ? "*.xlsx" : "*.csv";
    CFileDialog dialog(this, BundleFilter(kStrExportFilter, {pattern, pattern}), wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFileName name(dialog.GetPath());
    if (!name.HasExt()) name.SetExt(workbook ? "xlsx" : "csv");
    const std::string path = Std(name.GetFullPath());
    if (!AskOverwrite(path)) return;
    if (workbook) {
        ExportWorkbook(path);
    } else {
        ExportCsv(path);
    }
}

bool CGraphMonitorDlg::ExportCsv(const std::string& path) {
    std::string reason;
    if (!WriteTrendFile(path, false, m_recorder.Curves(), m_recorder.Store(), TrendTimeText::Hundredths,
                        &reason)) {
        Ui().ShowMessage(FillText(LoadString(kStrCannotSave), {reason}), MessageKind::Error);
        return false;
    }
    return true;
}

bool CGraphMonitorDlg::ExportWorkbook(const std::string& path) {
    std::string reason;
    if (!WriteTrendFile(path, true, m_recorder.Curves(), m_recorder.Store(), TrendTimeText::Hundredths,
                        &reason)) {
        Ui().ShowMessage(FillText(LoadString(kStrCannotSave), {reason}), MessageKind::Error);
        return false;
    }
    Ui().ShowMessage(LoadString(kStrExported), MessageKind::Information);
    return true;
}

void CGraphMonitorDlg::OnImport() {
    if (Connected()) OnPause();
    CFileDialog dialog(this,
                       BundleFilter(kStrImportFilter, {"*.xlsx;*.xls", "*.xlsx;*.xls", "*.csv", "*.csv"}),
                       wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    ImportFile(Std(dialog.GetPath()));
}

bool CGraphMonitorDlg::ImportFile(const std::string& path) {
    TrendRecording recording;
    TrendFileError error;
    const bool read = ReadTrendFile(path, recording, error);
    if (!read && error.kind == TrendFileError::None) return false;
    if (read) {
        m_recorder.TakeRecording(std::move(recording));
        m_chart->SetSampling(false);
        m_chart->Refresh(false);
        Refresh();
    }
    if (error.kind != TrendFileError::None) ShowImportError(path, error);
    return read;
}

void CGraphMonitorDlg::ShowImportError(const std::string& path, const TrendFileError& error) {
    const std::string name = FileName(path);
    std::string text;
    switch (error.kind) {
        case TrendFileError::BadHeader:
            text = FillText(LoadString(kStrBadLine), {name, std::to_string(error.line)});
            break;
        case TrendFileError::BadRange:
            text = FillText(LoadString(kStrBadLine), {name, std::to_string(error.line)}) + "\n" +
                   FillText(LoadString(kStrFlatRange), {std::to_string(error.curve)});
            break;
        case TrendFileError::BadLines:
            text = FillText(LoadString(kStrLinesLeftOut), {LineList(error.lines), name});
            break;
        case TrendFileError::OldWorkbook:
            text = FillText(LoadString(kStrOldWorkbook), {name});
            break;
        case TrendFileError::NoSheet:
            text = FillText(LoadString(kStrNoSheet), {name});
            break;
        default:
            text = FillText(LoadString(kStrCannotRead), {name, error.detail.empty() ? "-" : error.detail});
            break;
    }
    Ui().ShowMessage(text, MessageKind::Warning);
}

wxImage CGraphMonitorDlg::Picture() {
    const wxSize size = GetClientSize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        if (m_toolbar) {
            const wxPoint at = m_toolbar->GetPosition();
            const std::vector<wxBitmap> pictures =
                LoadBitmapStrip(std::to_string(kTrendToolbar) + ".png", kButtonWidth);
            for (size_t i = 0; i < pictures.size(); ++i) {
                dc.DrawBitmap(pictures[i], at.x + 4 + static_cast<int>(i) * (kButtonWidth + 8), at.y + 3,
                              true);
            }
        }
        const wxPoint chartAt = m_chart->GetPosition();
        dc.SetDeviceOrigin(chartAt.x, chartAt.y);
        TrendChartState state = m_chart->State();
        PaintTrendChart(dc, m_chart->GetClientSize(), m_recorder, TrendChartStyle{},
                        TrendChartTexts{LoadString(kStrValueCaption), LoadString(kStrRightCaption),
                                        LoadString(kStrNotShown)},
                        state);
        if (m_legend) {
            const wxPoint legendAt = m_legend->GetPosition();
            dc.SetDeviceOrigin(legendAt.x, legendAt.y);
            PaintLegend(dc, m_legend->GetClientSize());
        }
    }
    return bitmap.ConvertToImage();
}

void CGraphMonitorDlg::OnSaveBitmap() {
    CFileDialog dialog(this, "(*.bmp)|*.bmp", wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFileName name(dialog.GetPath());
    if (!name.HasExt()) name.SetExt("bmp");
    const std::string path = Std(name.GetFullPath());
    if (!AskOverwrite(path)) return;
    const wxImage image = Picture();
    std::string reason;
    const std::span<const uint8_t> rgb(image.GetData(),
                                       static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3);
    if (!WriteBmp32(path, image.GetWidth(), image.GetHeight(), rgb, &reason)) {
        Ui().ShowMessage(FillText(LoadString(kStrPictureFailed), {reason}), MessageKind::Error);
    }
}

void CGraphMonitorDlg::OnContextMenu(wxPoint screen) {
    std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu("IDR_TREND_POPUP"));
    if (menu) PopupMenu(menu.get(), ScreenToClient(screen));
}

void CGraphMonitorDlg::PaintLegend(wxDC& dc, wxSize size) {
    PaintTrendExtremes(dc, size, m_recorder,
                       {Std(BundleText(kStrMaxCaption)), Std(BundleText(kStrMinCaption)), 20});
}

}  // namespace q730
