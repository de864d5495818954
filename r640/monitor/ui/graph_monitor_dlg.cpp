#include "r640/monitor/ui/graph_monitor_dlg.h"

#include <wx/artprov.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "r640/document/r640_doc.h"
#include "r640/monitor/trend_items.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"
#include "shared/trend/trend_bitmap.h"
#include "shared/trend/trend_span.h"
#include "shared/trend/ui/curve_settings_dlg.h"
#include "shared/ui/file_dialog.h"
#include "shared/ui/resource_bundle.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

constexpr int kStrMaxCaption = 61624;
constexpr int kStrMinCaption = 61625;
constexpr int kStrImportSuccess = 61560;
constexpr int kStrExportSuccess = 61561;
constexpr int kStrOpenFailed = 61563;
constexpr int kStrExportFilter = 61565;
constexpr int kStrImportError = 61570;
constexpr int kStrIntervalZero = 61577;
constexpr int kStrWholeNumber = 64501;
constexpr int kStrAxisTooWide = 64502;
constexpr int kStrBadHeading = 64503;
constexpr int kStrBadRange = 64504;
constexpr int kStrLinesLeftOut = 64505;
constexpr int kStrOldWorkbook = 64506;
constexpr int kStrNoSheet = 64507;
constexpr int kStrCannotRead = 64508;
constexpr int kStrReplace = 64509;
constexpr int kStrPictureFailed = 64510;
constexpr int kStrImportFilter = 64511;
constexpr int kStrPictureFilter = 64512;

// The commands, by their menu and toolbar names in the bundle.
constexpr const char* kStart = "ID_GRAPH_START";
constexpr const char* kPause = "ID_GRAPH_PAUSE";
constexpr const char* kStop = "ID_GRAPH_STOP";
constexpr const char* kSet = "ID_GRAPH_SET";
constexpr const char* kDimTime = "ID_GRAPH_DIM_TIME";
constexpr const char* kSave = "ID_GRAPH_SAVE";
constexpr const char* kExport = "ID_GRAPH_EXPORT";
constexpr const char* kImport = "ID_GRAPH_IMPORT";

std::string FileName(const std::string& path) {
    return Std(wxFileName(Wx(path)).GetFullName());
}

// "4, 6, 9" for the first lines of a list, "..." after ten.
std::string LineList(const std::vector<int>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < 10; ++i) text += (i ? ", " : "") + std::to_string(lines[i]);
    return lines.size() > 10 ? text + ", ..." : text;
}

TrendChartTexts ChartTexts() {
    return {LoadString(kStrTrendValueCaption), LoadString(kStrTrendRightCaption), LoadString(kStrNoDisplay)};
}

// The first curve whose maximum is not above its minimum; -1 when none.
int FirstInvertedCurve(const TrendCurves& curves) {
    for (size_t k = 0; k < curves.size(); ++k) {
        if (!(curves[k].scale > 0.0)) return static_cast<int>(k);
    }
    return -1;
}

}  // namespace

CSetTimeDlg::CSetTimeDlg(wxWindow* parent)
    : CTimeSpanDlg(parent, kResource, {kStrIntervalZero, kStrAxisTooWide, kStrWholeNumber, 0}) {}

int CGraphMonitorDlg::CommandId(const char* name) {
    return wxXmlResource::GetXRCID(name);
}

CGraphMonitorDlg::CGraphMonitorDlg(wxWindow* parent, GraphMonitorContext context, bool modeless)
    : m_context(std::move(context)),
      m_modeless(modeless),
      m_recorder(R640TrendItems(), kTrendSpanMs),
      m_sampler(m_recorder, R640TrendReadPlan(*m_context.transport, [this] { return m_station.load(); })),
      m_bandTimer(this) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    if (m_context.project) {
        m_recorder.Curves() = CurvesOfSettings(*m_context.project);
        const StationList none;
        const StationList& stations = m_context.fields ? m_context.fields->m_stations : none;
        m_nStationIndex = std::max(0, TrendStationIndex(m_context.project->m_nTrendStation, stations));
        if (!stations.empty()) m_station = stations[static_cast<size_t>(m_nStationIndex)];
    }
    m_recorder.StartRecording(TrendClocks::System().clockMsOfDay());
    m_chart = new CTrendChart(this, wxID_ANY, m_recorder, R640TrendChartStyle(), ChartTexts());
    wxXmlResource::Get()->AttachUnknownControl(kChartControl, m_chart, this);
    m_band = XRCCTRL(*this, kBandControl, wxPanel);
    if (m_band) {
        m_band->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_band->SetMinSize(wxSize(-1, kBandHeight));
        m_band->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(m_band);
            PaintBand(dc, m_band->GetClientSize());
        });
        m_band->Bind(wxEVT_RIGHT_DOWN,
                     [this](wxMouseEvent& e) { OnContextMenu(m_band->ClientToScreen(e.GetPosition())); });
    }
    m_chart->spanChanged = [this](int) { Refresh(); };
    m_chart->contextMenu = [this](wxPoint at) { OnContextMenu(at); };
    m_chart->keyDown = [this](wxKeyEvent& e) { OnChartKey(e); };
    m_sampler.SetChanged([this] { m_chart->OnSample(); });
    m_sampler.SetStopped([this] { OnSamplingStopped(); });
    BuildToolbar();
    BindCommands();
    SetSize(wxSize(900, 620));
    Layout();
    if (!m_modeless) CentreOnScreen();
}

CGraphMonitorDlg::~CGraphMonitorDlg() {
    StopSampling();
}

void CGraphMonitorDlg::StopSampling() {
    m_sampler.Stop();
    m_bandTimer.Stop();
    if (m_chart) m_chart->SetSampling(false);
}

bool CGraphMonitorDlg::Linked() const {
    return m_context.fields && m_context.fields->m_bLinked && m_context.transport;
}

void CGraphMonitorDlg::BuildToolbar() {
    m_toolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT);
    m_toolbar->SetName(kToolbarName);
    struct Tool {
        const char* name;
        int tip;
        wxArtID art;
        bool separatorBefore;
    } tools[] = {
        {kStart, 64513, wxART_GO_FORWARD, false},  {kPause, 64514, wxART_CROSS_MARK, false},
        {kSave, 64515, wxART_FILE_SAVE, true},     {kSet, 64516, wxART_LIST_VIEW, false},
        {kDimTime, 64517, wxART_GOTO_LAST, false}, {kExport, 64518, wxART_FILE_SAVE_AS, false},
        {kImport, 64519, wxART_FILE_OPEN, false},
    };
    for (const Tool& tool : tools) {
        if (tool.separatorBefore) m_toolbar->AddSeparator();
        const wxString tip = Wx(LoadString(tool.tip));
        m_toolbar->AddTool(CommandId(tool.name), tip, wxArtProvider::GetBitmap(tool.art, wxART_TOOLBAR),
                           wxNullBitmap, wxITEM_NORMAL, tip, tip, nullptr);
    }
    m_toolbar->Realize();
    if (GetSizer()) GetSizer()->Insert(0, m_toolbar, 0, wxEXPAND);
}

void CGraphMonitorDlg::BindCommands() {
    const std::pair<const char*, void (CGraphMonitorDlg::*)()> handlers[] = {
        {kStart, &CGraphMonitorDlg::OnStart},     {kPause, &CGraphMonitorDlg::OnPause},
        {kStop, &CGraphMonitorDlg::OnPause},      {kSet, &CGraphMonitorDlg::OnSetCurves},
        {kDimTime, &CGraphMonitorDlg::OnDimTime}, {kSave, &CGraphMonitorDlg::OnSaveBitmap},
        {kExport, &CGraphMonitorDlg::OnExport},   {kImport, &CGraphMonitorDlg::OnImport}};
    for (const auto& [name, handler] : handlers) {
        const auto run = [this, handler = handler](wxCommandEvent&) { (this->*handler)(); };
        Bind(wxEVT_MENU, run, CommandId(name));
        Bind(wxEVT_TOOL, run, CommandId(name));
    }
    // Set, Start, the toolbar's Pause and Dim Time need the link; the menu's
    // Stop does not (it does nothing without one).
    for (const char* name : {kStart, kPause, kSet, kDimTime}) {
        Bind(
            wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(Linked()); }, CommandId(name));
    }
    m_bandTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (m_band) m_band->Refresh(false);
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
        // Enter and Esc hide the modeless window too.
        if (m_modeless && (event.GetKeyCode() == WXK_ESCAPE || event.GetKeyCode() == WXK_RETURN)) {
            Hide();
            return;
        }
        event.Skip();
    });
}

void CGraphMonitorDlg::OnStart() {
    if (!Linked()) return;
    m_sampler.Start();
    m_chart->SetSampling(true);
    m_bandTimer.Start(100);
    Refresh();
}

void CGraphMonitorDlg::OnPause() {
    if (!Linked()) return;
    StopSampling();
    Refresh();
}

void CGraphMonitorDlg::OnChartKey(wxKeyEvent& event) {
    // The Pause key stops the sampling only; the band keeps refreshing.
    if (event.GetKeyCode() == WXK_PAUSE) {
        m_sampler.Stop();
        m_chart->SetSampling(false);
    }
}

void CGraphMonitorDlg::OnSamplingStopped() {
    m_chart->SetSampling(false);
    Refresh();
}

void CGraphMonitorDlg::ApplyRanges() {
    ApplyCurveRanges(m_recorder.Curves());
    m_chart->Refresh(false);
    Refresh();
}

void CGraphMonitorDlg::OnSetCurves() {
    if (!Linked()) return;
    CCurveSettingsDlg dialog(this, CurveListTexts(), m_context.fields->m_stations, kStrRangeRefused);
    dialog.m_nStationIndex = m_nStationIndex;
    for (size_t k = 0; k < kTrendCurves; ++k) {
        const TrendCurve& curve = m_recorder.Curves()[k];
        dialog.m_strItem[k] = curve.item;
        dialog.m_nItem[k] = EntryOfTrendItem(curve.item);
        dialog.m_strMax[k] = curve.maxText;
        dialog.m_strMin[k] = curve.minText;
    }
    if (dialog.DoModal() != wxID_OK) return;
    m_nStationIndex = dialog.m_nStationIndex;
    if (dialog.m_nStation >= 0) m_station = dialog.m_nStation;
    for (size_t k = 0; k < kTrendCurves; ++k) {
        TrendCurve& curve = m_recorder.Curves()[k];
        // Entries by index: entry 0 ("No Display") hides the curve.
        if (dialog.m_nItem[k] >= 0) curve.item = TrendItemOfEntry(dialog.m_nItem[k]);
        curve.maxText = dialog.m_strMax[k];
        curve.minText = dialog.m_strMin[k];
    }
    if (m_context.project) {
        StoreCurveSettings(m_recorder.Curves(), *m_context.project);
        m_context.project->m_nTrendStation = m_nStationIndex;
    }
    ApplyRanges();
    if (m_context.projectModified) m_context.projectModified();
}

void CGraphMonitorDlg::OnDimTime() {
    if (!Linked()) return;
    CSetTimeDlg dialog(this);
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
    m_chart->Refresh(false);
}

bool CGraphMonitorDlg::AskOverwrite(const std::string& path) {
    return !wxFileName::Exists(Wx(path)) || Ui().AskYesNo(FillText(LoadString(kStrReplace), {path}), false);
}

void CGraphMonitorDlg::OnExport() {
    if (Linked()) OnPause();
    // The filter chooses the format: a workbook first, as the format choice has it.
    CFileDialog dialog(this,
                       BundleFilter(kStrExportFilter, {"*.xlsx", "*.xlsx"}) + "|" +
                           BundleFilter(kStrExportFilter, {"*.csv", "*.csv"}),
                       wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFileName name(dialog.GetPath());
    const bool workbook = name.HasExt() ? name.GetExt().Lower() != "csv" : dialog.GetFilterIndex() == 0;
    if (!name.HasExt()) name.SetExt(workbook ? "xlsx" : "csv");
    const std::string path = Std(name.GetFullPath());
    if (AskOverwrite(path)) ExportFile(path, workbook);
}

bool CGraphMonitorDlg::ExportFile(const std::string& path, bool workbook) {
    std::string reason;
    if (!WriteTrendFile(path, workbook, m_recorder.Curves(), m_recorder.Store(), kTrendTimeText, &reason)) {
        Ui().ShowMessage(LoadString(kStrOpenFailed) + "\n" + path + ": " + reason, MessageKind::Error);
        return false;
    }
    if (workbook) Ui().ShowMessage(LoadString(kStrExportSuccess), MessageKind::Information);
    return true;
}

void CGraphMonitorDlg::OnImport() {
    if (Linked()) OnPause();
    CFileDialog dialog(this,
                       BundleFilter(kStrImportFilter, {"*.xlsx;*.xls", "*.xlsx;*.xls", "*.csv", "*.csv"}),
                       wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    ImportFile(Std(dialog.GetPath()));
}

bool CGraphMonitorDlg::ImportFile(const std::string& path) {
    TrendRecording recording;
    TrendFileError error;
    bool read = ReadTrendFile(path, recording, error);
    if (!read && error.kind == TrendFileError::None) return false;
    const int inverted = read ? FirstInvertedCurve(recording.curves) : -1;
    if (inverted >= 0) {
        read = false;
        error = {};
        error.kind = TrendFileError::BadRange;
        error.line = 3;
        error.curve = inverted + 1;
    }
    if (read) {
        const bool workbook = wxFileName(Wx(path)).GetExt().Lower() == "xlsx";
        m_recorder.TakeRecording(std::move(recording));
        m_chart->SetSampling(false);
        m_chart->Refresh(false);
        Refresh();
        if (error.kind == TrendFileError::None && workbook)
            Ui().ShowMessage(LoadString(kStrImportSuccess), MessageKind::Information);
    }
    if (error.kind != TrendFileError::None) ShowImportError(path, error);
    return read;
}

void CGraphMonitorDlg::ShowImportError(const std::string& path, const TrendFileError& error) {
    const std::string name = FileName(path);
    std::string text = LoadString(kStrImportError) + "\n";
    switch (error.kind) {
        case TrendFileError::BadHeader:
            text += FillText(LoadString(kStrBadHeading), {name, std::to_string(error.line)});
            break;
        case TrendFileError::BadRange:
            text += FillText(LoadString(kStrBadRange), {name, std::to_string(error.curve)});
            break;
        case TrendFileError::BadLines:
            text += FillText(LoadString(kStrLinesLeftOut), {LineList(error.lines), name});
            break;
        case TrendFileError::OldWorkbook:
            text += FillText(LoadString(kStrOldWorkbook), {name});
            break;
        case TrendFileError::NoSheet:
            text += FillText(LoadString(kStrNoSheet), {name});
            break;
        default:
            text += FillText(LoadString(kStrCannotRead), {name, error.detail.empty() ? "-" : error.detail});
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
        const wxPoint chartAt = m_chart->GetPosition();
        dc.SetDeviceOrigin(chartAt.x, chartAt.y);
        TrendChartState state = m_chart->State();
        PaintTrendChart(dc, m_chart->GetClientSize(), m_recorder, R640TrendChartStyle(), ChartTexts(), state);
        if (m_band) {
            const wxPoint bandAt = m_band->GetPosition();
            dc.SetDeviceOrigin(bandAt.x, bandAt.y);
            PaintBand(dc, m_band->GetClientSize());
        }
    }
    return bitmap.ConvertToImage();
}

void CGraphMonitorDlg::OnSaveBitmap() {
    CFileDialog dialog(this, BundleText(kStrPictureFilter), wxFD_SAVE);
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
        Ui().ShowMessage(FillText(LoadString(kStrPictureFailed), {path, reason}), MessageKind::Error);
    }
}

void CGraphMonitorDlg::OnContextMenu(wxPoint screen) {
    std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu("IDR_GRAPH_POPUP"));
    if (menu) PopupMenu(menu.get(), ScreenToClient(screen));
}

void CGraphMonitorDlg::PaintBand(wxDC& dc, wxSize size) {
    PaintTrendExtremes(dc, size, m_recorder, {LoadString(kStrMaxCaption), LoadString(kStrMinCaption), 10});
}

int ShowGraphMonitor(wxWindow* parent, const GraphMonitorContext& context) {
    CGraphMonitorDlg dialog(parent, context);
    return dialog.ShowModal();
}

CGraphMonitorDlg* ShowGraphMonitorBeside(wxWindow* opener, const GraphMonitorContext& context) {
    auto* dialog =
        dynamic_cast<CGraphMonitorDlg*>(wxWindow::FindWindowByName(CGraphMonitorDlg::kResource, opener));
    if (!dialog) {
        dialog = new CGraphMonitorDlg(opener, context, true);
        dialog->SetName(CGraphMonitorDlg::kResource);
        // Beside the opener, on its right.
        const wxRect at = opener->GetScreenRect();
        dialog->Move(at.GetRight() + 8, at.GetTop());
    }
    dialog->Show();
    dialog->Raise();
    return dialog;
}

}  // namespace r640
