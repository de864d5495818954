#include "shared/trend/ui/trend_monitor_dlg.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <memory>

#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/monitor/live_helpers.h"
#include "shared/trend/trend_bitmap.h"
#include "shared/trend/trend_span.h"
#include "shared/trend/ui/curve_settings_dlg.h"
#include "shared/trend/ui/time_span_dlg.h"
#include "shared/ui/file_dialog.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace {

std::string FileName(const std::string& path) {
    return Std(wxFileName(Wx(path)).GetFullName());
}

// "4, 6, 9" for the first lines of a list, "..." after ten.
std::string LineList(const std::vector<int>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < 10; ++i) text += (i ? ", " : "") + std::to_string(lines[i]);
    return lines.size() > 10 ? text + ", ..." : text;
}

// The first curve whose maximum lies below its minimum; -1 when none.
int FirstInvertedCurve(const TrendCurves& curves) {
    for (size_t k = 0; k < curves.size(); ++k) {
        if (curves[k].scale < 0.0) return static_cast<int>(k);
    }
    return -1;
}

// Where the tools of a tool bar are on the screen, from its left edge to the
// last tool (not the empty rest of the bar).
wxRect ToolsOnScreen(const wxWindow& control) {
    const auto& bar = static_cast<const wxAuiToolBar&>(control);
    wxRect tools = bar.GetScreenRect();
    const int count = static_cast<int>(bar.GetToolCount());
    if (count > 0)
        tools.width =
            std::min(tools.width, bar.GetToolRect(bar.FindToolByIndex(count - 1)->GetId()).GetRight() + 1);
    return tools;
}

// Where the chart's scale (the labels left of its plot) is on the screen.
wxRect ScaleOnScreen(const wxWindow& control) {
    const auto& chart = static_cast<const CTrendChart&>(control);
    wxRect scale = chart.GetScreenRect();
    scale.width = std::min(scale.width, chart.Layout().plot.left);
    return scale;
}

const wxSize kReadableSize(540, 440);
// The least the window may be made beside live windows on a screen too small
// for them all, a strip beside or under them: the tools, the chart with its
// scale, time axis and value boxes still whole (the chart lays itself out for
// a narrow strip, the band of maxima and minima gives way).
const wxSize kSmallestReadable(280, 300);

}  // namespace

CTrendMonitorDlg::CTrendMonitorDlg(wxWindow* parent, TrendMonitorSetup setup, TrendReadPlan plan,
                                   bool modeless)
    : m_setup(std::move(setup)),
      m_recorder(m_setup.items, m_setup.spanMs),
      m_modeless(modeless),
      m_sampler(m_recorder, std::move(plan)) {
    wxXmlResource::Get()->LoadDialog(this, parent, m_setup.names.resource);
    // The smallest the window may get, by its placement or the user: the
    // curves, the time axis and the maximum and minimum boxes still readable,
    // and narrow enough to stand beside a whole monitor status window on a
    // screen 1280 pixels wide.
    SetMinSize(FromDIP(kReadableSize));
    LetShrinkBeside(*this, FromDIP(kSmallestReadable));
    m_recorder.StartRecording(TrendClocks::System().clockMsOfDay());
    m_chart = new CTrendChart(this, wxID_ANY, m_recorder, m_setup.style, m_setup.chartTexts);
    wxXmlResource::Get()->AttachUnknownControl(m_setup.names.chart, m_chart, this);
    KeepPartInSight(*m_chart, [](const wxWindow& control) { return ScaleOnScreen(control); });
    m_band = dynamic_cast<wxPanel*>(FindWindow(XRCID(m_setup.names.band)));
    if (m_band) {
        m_band->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_band->SetMinSize(wxSize(-1, m_setup.bandHeight));
        m_band->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(m_band);
            PaintBand(dc, m_band->GetClientSize());
        });
        m_band->Bind(wxEVT_RIGHT_DOWN,
                     [this](wxMouseEvent& e) { OnContextMenu(m_band->ClientToScreen(e.GetPosition())); });
    }
    // In a narrow strip the band lays itself out narrow, as high as its rows
    // need, and shows where the chart's plot keeps room for its scale; else
    // it gives way to the chart.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        if (m_band) {
            const wxSize client = GetClientSize();
            wxClientDC dc(m_band);
            const int height =
                client.x < FromDIP(kTrendNarrowWidth)
                    ? std::max(m_setup.bandHeight,
                               TrendExtremesNarrowHeight(TrendExtremesRowHeight(dc, m_recorder)))
                    : m_setup.bandHeight;
            if (m_band->GetMinSize().y != height) m_band->SetMinSize(wxSize(-1, height));
            const bool fits = TrendBandShows(client.x, client.y - m_chart->GetPosition().y, height);
            if (m_band->IsShown() != fits) m_band->Show(fits);
        }
        event.Skip();
    });
    m_chart->spanChanged = [this](int) { Refresh(); };
    m_chart->contextMenu = [this](wxPoint at) { OnContextMenu(at); };
    m_chart->keyDown = [this](wxKeyEvent& e) { OnChartKey(e); };
    m_sampler.SetChanged([this] { m_chart->OnSample(); });
    m_sampler.SetStopped([this] { OnSamplingStopped(); });
    // The timer is its own owner, so its ticks come to this handler; a timer
    // owned by the dialog would send them to the dialog, where none waits.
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
        // Escape closes the window as its close box does (the dialog has no
        // Cancel button for the toolkit to press): modeless, it hides.
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
            Close();
            return;
        }
        event.Skip();
    });
}

CTrendMonitorDlg::~CTrendMonitorDlg() {
    // Ended already (EndWork) by its modal run or its opener: nothing runs.
    if (m_group) m_group->Leave(m_groupMember);
    StopSampling();
}

int CTrendMonitorDlg::ShowModal() {
    const int result = wxDialog::ShowModal();
    EndWork();
    return result;
}

void CTrendMonitorDlg::EndWork() {
    if (m_group) m_group->Leave(m_groupMember);
    m_group.reset();
    StopSampling();
}

void CTrendMonitorDlg::JoinGroup(std::shared_ptr<LiveGroup> group) {
    if (m_group || !group) return;
    m_group = std::move(group);
    m_groupMember = m_group->Join({[this] {
                                       StopSampling();
                                       Refresh();
                                       return false;
                                   },
                                   [this](const StationList& stations) { FollowStations(stations); },
                                   {},
                                   [this] { return IsRecording(); }});
    m_sampler.SetFailed([group = m_group](const std::string& failure) { group->LineFailed(failure); });
}

void CTrendMonitorDlg::StopSampling() {
    m_sampler.Stop();
    m_bandTimer.Stop();
    if (m_chart) m_chart->SetSampling(false);
}

void CTrendMonitorDlg::BindCommand(int id, std::function<void()> handler, bool needsLink) {
    const auto run = [handler = std::move(handler)](wxCommandEvent&) { handler(); };
    Bind(wxEVT_MENU, run, id);
    Bind(wxEVT_TOOL, run, id);
    if (needsLink)
        Bind(
            wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(Linked()); }, id);
}

void CTrendMonitorDlg::SetToolbar(wxAuiToolBar* toolbar) {
    m_toolbar = toolbar;
    if (GetSizer()) GetSizer()->Insert(0, m_toolbar, 0, wxEXPAND);
    // The least the window may be made beside others keeps every tool: a
    // strip narrower than its tools would leave the last ones out.
    const int tools = m_toolbar->GetBestSize().x + (GetSize() - GetClientSize()).x;
    const wxSize floor = FromDIP(kSmallestReadable);
    LetShrinkBeside(*this, wxSize(std::max(floor.x, tools), floor.y));
    // A window opened beside this one leaves its tools (Start and Pause
    // first among them) in sight.
    KeepPartInSight(*m_toolbar, [](const wxWindow& control) { return ToolsOnScreen(control); });
}

void CTrendMonitorDlg::ChooseStation(int saved, const StationList& stations, int fallback) {
    m_nStationIndex = std::max(0, TrendStationIndex(saved, stations));
    m_station = stations.empty() ? fallback : stations[static_cast<size_t>(m_nStationIndex)];
    m_kept = WindowStation(stations, m_station.load());
}

void CTrendMonitorDlg::FollowStations(const StationList& stations) {
    if (stations.empty()) return;
    m_kept.TakeStations(stations);
    if (m_kept.Dropped()) return;
    const auto kept = std::find(stations.begin(), stations.end(), m_kept.Station());
    m_nStationIndex = static_cast<int>(kept - stations.begin());
}

void CTrendMonitorDlg::OnStart() {
    if (!Linked()) return;
    StartPressed(m_group.get(), [this] {
        BeforeStart();
        if (m_kept.Dropped()) {
            Ui().ShowMessage(m_kept.DroppedText(), MessageKind::Warning);
            return;
        }
        m_sampler.Start();
        m_chart->SetSampling(true);
        m_bandTimer.Start(100);
        Refresh();
    });
}

void CTrendMonitorDlg::OnPause() {
    if (!Linked()) return;
    StopSampling();
    Refresh();
}

void CTrendMonitorDlg::OnChartKey(wxKeyEvent& event) {
    // The Pause key stops the sampling only; the band keeps refreshing.
    if (event.GetKeyCode() == WXK_PAUSE && (!m_setup.pauseKeyNeedsLink || Linked())) {
        m_sampler.Stop();
        m_chart->SetSampling(false);
    }
}

void CTrendMonitorDlg::OnSamplingStopped() {
    m_bandTimer.Stop();
    m_chart->SetSampling(false);
    AfterFailure();
    Refresh();
}

void CTrendMonitorDlg::ApplyRanges() {
    ApplyCurveRanges(m_recorder.Curves());
    m_chart->Refresh(false);
    Refresh();
}

bool CTrendMonitorDlg::EditCurves(CCurveSettingsDlg& dialog, const std::function<int(size_t)>& entryOf,
                                  const std::function<std::string(int, const std::string&)>& itemOf) {
    dialog.m_nStationIndex = m_nStationIndex;
    // A dropped station is none of the dialog's: it shows none until one is chosen.
    dialog.m_nStation = m_kept.Dropped() ? -1 : m_kept.Station();
    for (size_t k = 0; k < kTrendCurves; ++k) {
        const TrendCurve& curve = m_recorder.Curves()[k];
        dialog.m_strItem[k] = curve.item;
        dialog.m_nItem[k] = entryOf(k);
        dialog.m_strMax[k] = curve.maxText;
        dialog.m_strMin[k] = curve.minText;
    }
    if (dialog.DoModal() != wxID_OK) return false;
    if (dialog.m_nStation >= 0) {
        m_nStationIndex = dialog.m_nStationIndex;
        m_station = dialog.m_nStation;
        m_kept.Choose(dialog.m_nStation);
    }
    for (size_t k = 0; k < kTrendCurves; ++k) {
        TrendCurve& curve = m_recorder.Curves()[k];
        curve.item = itemOf(dialog.m_nItem[k], dialog.m_strItem[k]);
        curve.maxText = dialog.m_strMax[k];
        curve.minText = dialog.m_strMin[k];
    }
    ApplyRanges();
    return true;
}

bool CTrendMonitorDlg::EditSpan(CTimeSpanDlg& dialog) {
    const TrendAxisTime axis = AxisTimeOfSpan(m_recorder.SpanMs());
    dialog.m_nMinutes = axis.minutes;
    dialog.m_nSeconds = axis.seconds;
    m_sampler.SetHold(true);
    const int result = dialog.DoModal();
    m_sampler.SetHold(false);
    if (result != wxID_OK) return false;
    const std::optional<int> span = SpanOfAxisTime({dialog.m_nMinutes, dialog.m_nSeconds});
    if (!span) return false;
    m_recorder.SetSpanMs(*span);
    m_chart->Refresh(false);
    return true;
}

bool CTrendMonitorDlg::AskOverwrite(const std::string& path) {
    return !wxFileName::Exists(Wx(path)) ||
           Ui().AskYesNo(FillText(LoadString(m_setup.texts.replace), {path}), false);
}

void CTrendMonitorDlg::ExportChosen(const wxString& chosen, bool workbook) {
    wxFileName name(chosen);
    if (!name.HasExt()) name.SetExt(workbook ? "xlsx" : "csv");
    const std::string path = Std(name.GetFullPath());
    if (AskOverwrite(path)) ExportFile(path, workbook);
}

void CTrendMonitorDlg::OnImport() {
    if (Linked()) OnPause();
    CFileDialog dialog(
        this, BundleFilter(m_setup.texts.importFilter, {"*.xlsx;*.xls", "*.xlsx;*.xls", "*.csv", "*.csv"}),
        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    ImportFile(Std(dialog.GetPath()));
}

bool CTrendMonitorDlg::ExportFile(const std::string& path, bool workbook) {
    std::string reason;
    if (!WriteTrendFile(path, workbook, m_recorder.Curves(), m_recorder.Store(), m_setup.timeText, &reason)) {
        Ui().ShowMessage(FillText(LoadString(m_setup.texts.cannotSave), {reason}), MessageKind::Error);
        return false;
    }
    if (workbook) Ui().ShowMessage(LoadString(m_setup.texts.exported), MessageKind::Information);
    return true;
}

bool CTrendMonitorDlg::ImportFile(const std::string& path) {
    TrendRecording recording;
    TrendFileError error;
    bool read = ReadTrendFile(path, recording, error);
    if (!read && error.kind == TrendFileError::None) return false;
    const int inverted = read && m_setup.refuseInverted ? FirstInvertedCurve(recording.curves) : -1;
    if (inverted >= 0) {
        read = false;
        error = {};
        error.kind = TrendFileError::BadRange;
        error.line = 3;
        error.curve = inverted + 1;
    }
    if (read) {
        m_recorder.TakeRecording(std::move(recording));
        m_chart->SetSampling(false);
        m_chart->Refresh(false);
        Refresh();
        const bool workbook = wxFileName(Wx(path)).GetExt().Lower() == "xlsx";
        if (error.kind == TrendFileError::None && workbook && m_setup.texts.importedWorkbook)
            Ui().ShowMessage(LoadString(m_setup.texts.importedWorkbook), MessageKind::Information);
    }
    if (error.kind != TrendFileError::None) ShowImportError(path, error);
    return read;
}

void CTrendMonitorDlg::ShowImportError(const std::string& path, const TrendFileError& error) {
    const TrendMonitorTexts& t = m_setup.texts;
    const std::string name = FileName(path);
    std::string text = t.importTitle ? LoadString(t.importTitle) + "\n" : std::string();
    switch (error.kind) {
        case TrendFileError::BadHeader:
            text += FillText(LoadString(t.badLine), {name, std::to_string(error.line)});
            break;
        case TrendFileError::BadRange:
            text += FillText(LoadString(t.badLine), {name, std::to_string(error.line)}) + "\n" +
                    FillText(LoadString(t.flatRange), {std::to_string(error.curve)});
            break;
        case TrendFileError::BadLines:
            text += FillText(LoadString(t.linesLeftOut), {LineList(error.lines), name});
            break;
        case TrendFileError::OldWorkbook:
            text += FillText(LoadString(t.oldWorkbook), {name});
            break;
        case TrendFileError::NoSheet:
            text += FillText(LoadString(t.noSheet), {name});
            break;
        default:
            text += FillText(LoadString(t.cannotRead), {name, error.detail.empty() ? "-" : error.detail});
            break;
    }
    Ui().ShowMessage(text, MessageKind::Warning);
}

wxImage CTrendMonitorDlg::Picture() {
    const wxSize size = GetClientSize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        PaintToolbar(dc);
        const wxPoint chartAt = m_chart->GetPosition();
        dc.SetDeviceOrigin(chartAt.x, chartAt.y);
        TrendChartState state = m_chart->State();
        PaintTrendChart(dc, m_chart->GetClientSize(), m_recorder, m_setup.style, m_setup.chartTexts, state);
        if (m_band && m_band->IsShown()) {
            const wxPoint bandAt = m_band->GetPosition();
            dc.SetDeviceOrigin(bandAt.x, bandAt.y);
            PaintBand(dc, m_band->GetClientSize());
        }
    }
    return bitmap.ConvertToImage();
}

void CTrendMonitorDlg::OnSaveBitmap() {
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
        Ui().ShowMessage(FillText(LoadString(m_setup.texts.pictureFailed), {reason}), MessageKind::Error);
    }
}

void CTrendMonitorDlg::OnContextMenu(wxPoint screen) {
    std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu(m_setup.names.popupMenu));
    if (menu) PopupMenu(menu.get(), ScreenToClient(screen));
}

void CTrendMonitorDlg::PaintBand(wxDC& dc, wxSize size) {
    PaintTrendExtremes(dc, size, m_recorder, m_setup.band);
}
