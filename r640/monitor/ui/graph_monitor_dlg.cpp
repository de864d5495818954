#include "r640/monitor/ui/graph_monitor_dlg.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/xrc/xmlres.h>

#include "r640/document/r640_doc.h"
#include "r640/monitor/trend_items.h"
#include "shared/base/string_table.h"
#include "shared/link/transport_holder.h"
#include "shared/trend/ui/curve_settings_dlg.h"
#include "shared/ui/file_dialog.h"
#include "shared/ui/modal_opener_dlg.h"
#include "shared/ui/resource_bundle.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

constexpr int kStrIntervalZero = 61577;  // "The interval time must be more than 0s !"
constexpr int kStrExportFilter = 61565;  // "Export File(%s)|%s||"

// The commands, by their menu and toolbar names in the bundle.
constexpr const char* kStart = "ID_GRAPH_START";
constexpr const char* kPause = "ID_GRAPH_PAUSE";
constexpr const char* kStop = "ID_GRAPH_STOP";
constexpr const char* kSet = "ID_GRAPH_SET";
constexpr const char* kDimTime = "ID_GRAPH_DIM_TIME";
constexpr const char* kSave = "ID_GRAPH_SAVE";
constexpr const char* kExport = "ID_GRAPH_EXPORT";
constexpr const char* kImport = "ID_GRAPH_IMPORT";

// The toolbar's pictures (20 x 20 pixels a button), drawn by
// r640/monitor/tools/draw_graph_bitmaps.py, and their greyed forms for the
// tools that wait for the link.
constexpr const char* kToolbarPictures = "129.png";
constexpr const char* kToolbarGreyed = "129-disabled.png";
constexpr int kToolbarButton = 20;

TrendMonitorSetup Setup() {
    TrendMonitorSetup setup;
    setup.items = R640TrendItems();
    setup.spanMs = kTrendSpanMs;
    setup.style = R640TrendChartStyle();
    setup.chartTexts = {LoadString(kStrTrendValueCaption), LoadString(kStrTrendRightCaption),
                        LoadString(kStrNoDisplay)};
    // "Max:" and "Min:" beside the boxes.
    setup.band = {LoadString(61624), LoadString(61625), 10};
    setup.timeText = kTrendTimeText;
    // Saving a file or a picture fails ("Opening the file is fail." and the
    // reason), "Export success.", "Import success.",
    // "Import file error." over every refusal, the refusals, the question
    // before a file is replaced, the import filter.
    setup.texts = {64512, 64512, 61561, 61560, 61570, 64503, 64504, 64505, 64506, 64507, 64508, 64509, 64511};
    setup.names = {CGraphMonitorDlg::kResource, "IDC_CHART", "IDC_BAND", "IDR_GRAPH_POPUP"};
    setup.refuseInverted = true;
    return setup;
}

}  // namespace

CSetTimeDlg::CSetTimeDlg(wxWindow* parent)
    : CTimeSpanDlg(parent, kResource, {kStrIntervalZero, 64502, 64501, 0}) {}

int CGraphMonitorDlg::CommandId(const char* name) {
    return wxXmlResource::GetXRCID(name);
}

CGraphMonitorDlg::CGraphMonitorDlg(wxWindow* parent, GraphMonitorContext context, bool modeless)
    : CTrendMonitorDlg(
          parent, Setup(), [this] { return ReadR640TrendBlock(*m_context.transport, m_station.load()); },
          modeless),
      m_context(std::move(context)) {
    // With no project open the curves are a new project's (no item shown,
    // the default scale): the chart shows its scale and the curve names
    // while it samples, as with a project.
    m_recorder.Curves() = CurvesOfSettings(m_context.project ? *m_context.project : ProjectValues{});
    // The station the curve settings show: the project's, else the first linked one.
    ChooseStation(m_context.project ? m_context.project->m_nTrendStation : 0, LinkedStations(), 1);
    JoinGroup(m_context.group);
    BuildToolbar();
    BindCommands();
    SetSize(wxSize(900, 620));
    Layout();
    if (!modeless) CentreOnScreen();
}

bool CGraphMonitorDlg::Linked() const {
    return m_context.fields && m_context.fields->m_bLinked && m_context.transport;
}

StationList CGraphMonitorDlg::LinkedStations() const {
    return m_context.fields ? m_context.fields->m_stations : StationList{};
}

void CGraphMonitorDlg::BeforeStart() {
    // The link may have dropped stations since the window opened.
    FollowStations(LinkedStations());
}

void CGraphMonitorDlg::BuildToolbar() {
    auto* toolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT);
    toolbar->SetName("IDC_GRAPH_TOOLBAR");
    // The strip's pictures in the toolbar's order, each with its tooltip.
    struct Tool {
        const char* name;
        int tip;
        bool separatorBefore;
    } tools[] = {
        {kStart, 64513, false},   {kPause, 64514, false},  {kSave, 64515, true},    {kSet, 64516, false},
        {kDimTime, 64517, false}, {kExport, 64518, false}, {kImport, 64519, false},
    };
    const std::vector<wxBitmap> pictures = LoadBitmapStrip(kToolbarPictures, kToolbarButton);
    const std::vector<wxBitmap> greyed = LoadBitmapStrip(kToolbarGreyed, kToolbarButton);
    for (size_t i = 0; i < std::size(tools); ++i) {
        if (tools[i].separatorBefore) toolbar->AddSeparator();
        const wxString tip = Wx(LoadString(tools[i].tip));
        // A missing picture leaves the stock one: the command still works.
        const wxBitmap picture =
            i < pictures.size() ? pictures[i] : wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_TOOLBAR);
        toolbar->AddTool(CommandId(tools[i].name), tip, picture, i < greyed.size() ? greyed[i] : wxNullBitmap,
                         wxITEM_NORMAL, tip, tip, nullptr);
    }
    toolbar->Realize();
    SetToolbar(toolbar);
}

void CGraphMonitorDlg::BindCommands() {
    // Set, Start, the toolbar's Stop and Dim Time need the link; the menu's
    // Stop does not (it does nothing without one).
    const struct {
        const char* name;
        void (CGraphMonitorDlg::*handler)();
        bool needsLink;
    } commands[] = {
        {kStart, &CGraphMonitorDlg::OnStart, true},     {kPause, &CGraphMonitorDlg::OnPause, true},
        {kStop, &CGraphMonitorDlg::OnPause, false},     {kSet, &CGraphMonitorDlg::OnSetCurves, true},
        {kDimTime, &CGraphMonitorDlg::OnDimTime, true}, {kSave, &CGraphMonitorDlg::OnSaveBitmap, false},
        {kExport, &CGraphMonitorDlg::OnExport, false},  {kImport, &CGraphMonitorDlg::OnImport, false}};
    for (const auto& command : commands) {
        BindCommand(
            CommandId(command.name), [this, handler = command.handler] { (this->*handler)(); },
            command.needsLink);
    }
    // Enter and Esc hide the modeless window too.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (!IsModal() && (key == WXK_ESCAPE || key == WXK_RETURN)) {
            Hide();
            return;
        }
        event.Skip();
    });
}

void CGraphMonitorDlg::OnSetCurves() {
    if (!Linked()) return;
    FollowStations(LinkedStations());
    CCurveSettingsDlg dialog(this, CurveListTexts(), m_context.fields->m_stations, kStrRangeRefused);
    // Entries by index: entry 0 ("No Display") hides the curve.
    if (!EditCurves(
            dialog, [this](size_t k) { return EntryOfTrendItem(m_recorder.Curves()[k].item); },
            [this](int entry, const std::string&) { return TrendItemOfEntry(entry); }))
        return;
    if (m_context.project) {
        StoreCurveSettings(m_recorder.Curves(), *m_context.project);
        m_context.project->m_nTrendStation = StationIndex();
    }
    if (m_context.projectModified) m_context.projectModified();
}

void CGraphMonitorDlg::OnDimTime() {
    if (!Linked()) return;
    CSetTimeDlg dialog(this);
    EditSpan(dialog);
}

void CGraphMonitorDlg::OnExport() {
    if (Linked()) OnPause();
    // The filter chooses the format: a workbook first, as the format choice has it.
    CFileDialog dialog(this,
                       BundleFilter(kStrExportFilter, {"*.xlsx", "*.xlsx"}) + "|" +
                           BundleFilter(kStrExportFilter, {"*.csv", "*.csv"}),
                       wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxFileName name(dialog.GetPath());
    ExportChosen(dialog.GetPath(),
                 name.HasExt() ? name.GetExt().Lower() != "csv" : dialog.GetFilterIndex() == 0);
}

int ShowGraphMonitor(wxWindow* parent, const GraphMonitorContext& context) {
    CGraphMonitorDlg dialog(parent, context);
    return dialog.ShowModal();
}

CGraphMonitorDlg* ShowGraphMonitorBeside(wxWindow* opener, const GraphMonitorContext& context) {
    // Beside the opener, on its right, whole on the screen.
    return ShowOnceBeside<CGraphMonitorDlg>(
        *opener,
        [&context](wxWindow* parent) {
            auto* dialog = new CGraphMonitorDlg(parent, context, true);
            dialog->SetName(CGraphMonitorDlg::kResource);
            return dialog;
        },
        wxPoint(8, 0));
}

}  // namespace r640
