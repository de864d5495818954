// The graph monitor as a user meets it: opened from the parameter view's
// command, its toolbar (four tools grey without a link), a recording of a
// ramp from the simulated drive over TCP on 127.0.0.1, the cursor, Pause,
// both export formats and the imports, the curve and span dialogs, a picture
// and a drive that falls silent during a recording.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "q730/monitor/graph_monitor_core.h"
#include "q730/monitor/ui/graph_monitor_dlg.h"
#include "q730/monitor/ui/interval_dlg.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/string_table.h"
#include "shared/trend/ui/curve_settings_dlg.h"
#include "shared/ui/exchange_format_dlg.h"
#include "support/gui/screen_pixels.h"
#include "support/gui/user_input.h"
#include "support/loopback.h"
#include "support/python_tool.h"
#include "support/reply_timeouts.h"

using namespace q730;
using namespace std::chrono_literals;

namespace {

void Tool(CGraphMonitorDlg& dialog, int command) {
    wxCommandEvent click(wxEVT_TOOL, CommandWindowId(command));
    click.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(click);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GraphMonitorGui : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(s.StartWithProject(33)); }

    // Links the program to the simulated drive over TCP, as Connect leaves it.
    void Link() {
        drive.SetRegister(0x0102, 3000);
        drive.SetMonitorSignal(
            {.address = 0x2524, .shape = drivesim::SignalShape::Ramp, .start = 0, .step = 25});
        drive.SetMonitorSignal({.address = 0x2527,
                                .shape = drivesim::SignalShape::Sine,
                                .middle = 50,
                                .amplitude = 40,
                                .period = 40});
        CTransportHolder& transport = s.App().Transport();
        transport.SetReplyTimeout(kReplyPatienceMs);
        transport.m_remoteAddress = Loopback(drive.StartTcp());
        ASSERT_NE(0, transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048));
        s.Frame().Drive().connected = true;
        s.Frame().Drive().station = 1;
        s.Frame().Shell().stations = {1};
        ProjectFrameState& frame = s.Frame().Drive().frame;
        frame.trendCurves[0] = {2, LoadString(61787), "50.00", "0.00"};
        frame.trendCurves[1] = {3, LoadString(61788), "10.00", "0.00"};
        // A time axis of four seconds, so that a short recording fills the plot.
        frame.trendSpan = 1000;
    }

    // Opens the graph monitor from its command and runs `act` while it is on
    // screen, modal as the user meets it; then the user closes it with Escape.
    void WithGraphMonitor(const std::function<void(CGraphMonitorDlg&)>& act) {
        bool ran = false;
        s.dialogs.Expect(user_input::ActOnModalOf<CGraphMonitorDlg>(
            [&](CGraphMonitorDlg& dialog) {
                act(dialog);
                ASSERT_TRUE(user_input::PressEscape(dialog));
                user_input::WaitFor([&] { return !dialog.IsModal(); }, "the graph monitor closed by Escape");
            },
            &ran));
        s.Command(trend::Open);
        EXPECT_TRUE(ran);
    }

    bool PumpUntil(const std::function<bool()>& done) { return s.PumpUntil(done); }

    GuiSession s;
    drivesim::DriveSim drive;
};

TEST_F(GraphMonitorGui, WithoutALinkFourToolsAreGrey) {
    WithGraphMonitor([&](CGraphMonitorDlg& dialog) {
        wxAuiToolBar* toolbar = dialog.Toolbar();
        ASSERT_NE(toolbar, nullptr);
        toolbar->UpdateWindowUI();
        s.Pump(3);
        for (int command : {trend::Start, trend::Pause, trend::Curves, trend::Interval})
            EXPECT_FALSE(toolbar->GetToolEnabled(CommandWindowId(command))) << command;
        for (int command : {trend::Export, trend::Import, trend::SaveBitmap})
            EXPECT_TRUE(toolbar->GetToolEnabled(CommandWindowId(command))) << command;
        Screenshot("graph-monitor-unlinked", &dialog);
        // Start does nothing without a link.
        Tool(dialog, trend::Start);
        EXPECT_FALSE(dialog.IsRecording());
    });
}

TEST_F(GraphMonitorGui, RecordsARampReadsTheCursorAndRoundTripsBothFormats) {
    Link();
    const std::string csv = s.Work().File("ramp.csv");
    const std::string xlsx = s.Work().File("ramp.xlsx");
    const std::string picture = s.Work().File("window.bmp");
    WithGraphMonitor([&](CGraphMonitorDlg& dialog) {
        Tool(dialog, trend::Start);
        ASSERT_TRUE(dialog.IsRecording());
        ASSERT_TRUE(PumpUntil([&] { return dialog.Recorder().Store().Samples().size() >= 25; }));
        // The cursor in the middle of the plot reads the value recorded there.
        CTrendChart* chart = dialog.Chart();
        const TrendRect plot = chart->Layout().plot;
        const TrendStore& store = dialog.Recorder().Store();
        const TrendPoint first = TrendCurvePoint(plot, 0.0, dialog.Recorder().WindowSeconds(), 0.0);
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(wxPoint(first.x, (plot.top + plot.bottom) / 2));
        chart->ProcessWindowEvent(move);
        chart->Update();
        s.Pump(3);
        EXPECT_EQ(TrendCursorText(store.Samples()[0].value[0]), chart->State().cursorText[0]);
        Screenshot("graph-monitor-recording", &dialog);
        Tool(dialog, trend::Pause);
        EXPECT_FALSE(dialog.IsRecording());
        const size_t recorded = store.Samples().size();
        EXPECT_EQ("0.00", store.Samples()[0].text[0]);
        EXPECT_EQ("0.25", store.Samples()[1].text[0]);

        // CSV out through the format choice and the file dialog.
        s.dialogs.Expect(ActAndPress(
            [](wxDialog& d) { dynamic_cast<CExchangeFormatDlg&>(d).m_csv->SetValue(true); }, wxID_OK));
        s.dialogs.Expect(AnswerFileDialog(csv));
        Tool(dialog, trend::Export);
        // The workbook.
        s.dialogs.Expect(ActAndPress(
            [](wxDialog& d) { dynamic_cast<CExchangeFormatDlg&>(d).m_excel->SetValue(true); }, wxID_OK));
        s.dialogs.Expect(AnswerFileDialog(xlsx));
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Tool(dialog, trend::Export);
        ASSERT_EQ(0u, s.dialogs.Pending());
        const std::string text = ReadFile(csv);
        EXPECT_EQ(0u, text.find("," + LoadString(61787) + "," + LoadString(61788) + ","));
        EXPECT_EQ(std::string::npos, text.find('\0'));

        // The picture: 54 + 4wh bytes, and a picture wxImage reads.
        s.dialogs.Expect(AnswerFileDialog(picture));
        Tool(dialog, trend::SaveBitmap);
        const wxSize client = dialog.GetClientSize();
        EXPECT_EQ(54u + 4u * client.x * client.y, std::filesystem::file_size(picture));
        wxImage loaded;
        EXPECT_TRUE(loaded.LoadFile(picture, wxBITMAP_TYPE_BMP));
        EXPECT_EQ(client.x, loaded.GetWidth());

        // Both files come back with the same recording.
        const std::vector<std::string> lines =
            TrendCsvLines(dialog.Recorder().Curves(), store, TrendTimeText::Hundredths);
        for (const std::string& path : {csv, xlsx}) {
            EXPECT_TRUE(dialog.ImportFile(path)) << path;
            EXPECT_EQ(recorded, store.Samples().size()) << path;
            EXPECT_EQ(lines, TrendCsvLines(dialog.Recorder().Curves(), store, TrendTimeText::Hundredths))
                << path;
        }
        Screenshot("graph-monitor-imported", &dialog);
    });
    // A spreadsheet program reads the workbook: sheet and name "GraphData", captions in row 2.
    const std::string script = s.Work().Write(
        "read.py",
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb['GraphData']\n"
        "named = any(d.name == 'GraphData' for d in wb.defined_names.definedName)\n"
        "ok = named and ws['A2'].value == 'Index' and ws['F2'].value == 'Time' and ws['A5'].value == '0'\n"
        "sys.exit(0 if ok else 1)\n");
    EXPECT_EQ(0, RunPython(script, {xlsx}));
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// The band under the chart follows a recording by itself: once constant
// values have been sampled, the X server shows their maxima and minima with
// nothing else making the window paint, just as a repaint of the band then
// shows them.
TEST_F(GraphMonitorGui, TheBandShowsTheRunningMaximumAndMinimumWhileRecording) {
    Link();
    // The output frequency stays at 30.00 Hz, the current at 5.0 A.
    drive.SetMonitorSignal(
        {.address = 0x2524, .shape = drivesim::SignalShape::Ramp, .start = 3000, .step = 0});
    drive.SetMonitorSignal({.address = 0x2527, .shape = drivesim::SignalShape::Ramp, .start = 50, .step = 0});
    WithGraphMonitor([&](CGraphMonitorDlg& dialog) {
        wxWindow* band = dialog.FindWindow(XRCID(CGraphMonitorDlg::kLegendControl));
        ASSERT_NE(band, nullptr);
        ASSERT_NE(dialog.Toolbar(), nullptr);
        ASSERT_TRUE(user_input::WaitUntilReady(dialog));
        // What the X server shows of the band, as a user's screen grabber reads it.
        const wxRect shown(band->ClientToScreen(wxPoint(0, 0)), band->GetClientSize());
        const auto onScreen = [&] { return user_input::ScreenImage(shown); };
        wxImage before;
        ASSERT_TRUE(user_input::WaitFor(
            [&] {
                before = onScreen();
                return before.IsOk() && ColoursIn(before) > 2;
            },
            "the band on screen"));
        ASSERT_TRUE(user_input::ClickTool(*dialog.Toolbar(), CommandWindowId(trend::Start)));
        const TrendExtremes& output = dialog.Recorder().Extremes()[0];
        const TrendExtremes& current = dialog.Recorder().Extremes()[1];
        ASSERT_TRUE(user_input::WaitFor(
            [&] {
                return dialog.Recorder().Store().Samples().size() >= 5 && output.max == 30.0 &&
                       output.min == 30.0 && current.min == 5.0;
            },
            "samples of 30.00 Hz and 5.0 A"));
        // The band changes by itself from what it showed before the recording ...
        wxImage during;
        ASSERT_TRUE(user_input::WaitFor(
            [&] {
                during = onScreen();
                return !SamePixels(during, before);
            },
            "the band showing the recording's maxima and minima"));
        // ... to what it paints for the recording.
        user_input::HandleEventsSent();
        during = onScreen();
        band->Refresh(false);
        band->Update();
        user_input::HandleEventsSent();
        EXPECT_TRUE(SamePixels(during, onScreen()));
        EXPECT_TRUE(dialog.IsRecording());
        Screenshot("graph-monitor-band-recording", &dialog);
    });
}

TEST_F(GraphMonitorGui, BadFilesLeaveTheChartAsItWas) {
    const std::string bad = s.Work().Write("bad.csv", ",a,b,c,d\r\nMin,0,0,0,0\r\n");
    const std::string old = s.Work().Write("old.xls", "not a workbook");
    const std::string junk = s.Work().Write("junk.xlsx", "PK junk");
    WithGraphMonitor([&](CGraphMonitorDlg& dialog) {
        const std::string before = dialog.Recorder().Curves()[0].item;
        for (const std::string& path : {bad, old, junk}) {
            s.dialogs.Expect(AnswerMessageBox(wxID_OK));
            EXPECT_FALSE(dialog.ImportFile(path)) << path;
            EXPECT_EQ(before, dialog.Recorder().Curves()[0].item);
        }
        ASSERT_EQ(3u, s.dialogs.texts.size());
        EXPECT_NE(std::string::npos, s.dialogs.texts[0].find("bad.csv"));
        EXPECT_NE(std::string::npos, s.dialogs.texts[0].find("3"));
    });
}

TEST_F(GraphMonitorGui, CurveSettingsAndTimeSpanDialogs) {
    Link();
    s.Frame().Document()->Modify(false);
    WithGraphMonitor([&](CGraphMonitorDlg& dialog) {
        s.dialogs.Expect(ActAndPress(
            [](wxDialog& d) {
                auto& curves = dynamic_cast<CCurveSettingsDlg&>(d);
                Screenshot("curve-settings", &d);
                XRCCTRL(d, CCurveSettingsDlg::kItemControls[2], wxChoice)->SetSelection(18);
                XRCCTRL(d, CCurveSettingsDlg::kMaxControls[2], wxTextCtrl)->SetValue("80");
                XRCCTRL(d, CCurveSettingsDlg::kMinControls[2], wxTextCtrl)->SetValue("20");
                (void)curves;
            },
            wxID_OK));
        Tool(dialog, trend::Curves);
        ASSERT_EQ(0u, s.dialogs.Pending());
        EXPECT_EQ(LoadString(61804), dialog.Recorder().Curves()[2].item);
        EXPECT_EQ("80.00", dialog.Recorder().Curves()[2].maxText);
        EXPECT_EQ(18, s.Frame().Drive().frame.trendCurves[2].itemIndex);
        EXPECT_TRUE(s.Frame().Document()->IsModified());

        s.dialogs.Expect(ActAndPress(
            [](wxDialog& d) {
                Screenshot("time-span", &d);
                XRCCTRL(d, CIntervalDlg::kMinutesControl, wxTextCtrl)->SetValue("1");
                XRCCTRL(d, CIntervalDlg::kSecondsControl, wxTextCtrl)->SetValue("30");
            },
            wxID_OK));
        Tool(dialog, trend::Interval);
        ASSERT_EQ(0u, s.dialogs.Pending());
        EXPECT_EQ(22500, dialog.Recorder().SpanMs());
        EXPECT_EQ(22500, s.Frame().Drive().frame.trendSpan);
    });
}

TEST_F(GraphMonitorGui, ADriveFallingSilentStopsTheRecordingWithOneMessage) {
    Link();
    WithGraphMonitor([&](CGraphMonitorDlg& dialog) {
        Tool(dialog, trend::Start);
        ASSERT_TRUE(PumpUntil([&] { return dialog.Recorder().Store().Samples().size() >= 3; }));
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        s.App().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        drive.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        ASSERT_TRUE(PumpUntil([&] { return !dialog.IsRecording(); }));
        s.Pump(10);
        EXPECT_EQ(0u, s.dialogs.Pending());
        EXPECT_EQ(std::vector<std::string>{LoadString(61588)}, s.dialogs.texts);
        EXPECT_GE(dialog.Recorder().Store().Samples().size(), 3u);
        Screenshot("graph-monitor-silent", &dialog);
    });
}

// Opened modeless (as the monitor control dialog opens it), closing only
// hides the window: the recording goes on and the next showing has its data.
TEST_F(GraphMonitorGui, ModelessClosingHidesAndKeepsRecording) {
    Link();
    GraphMonitorContext context;
    context.transport = &s.App().Transport();
    context.state = &s.Frame().Drive();
    context.stations = &s.Frame().Shell().stations;
    auto* dialog = new CGraphMonitorDlg(&s.Frame(), context, true);
    dialog->Show();
    s.Pump(5);
    Tool(*dialog, trend::Start);
    ASSERT_TRUE(PumpUntil([&] { return dialog->Recorder().Store().Samples().size() >= 2; }));
    dialog->Close();
    s.Pump(5);
    EXPECT_FALSE(dialog->IsShown());
    const size_t before = dialog->Recorder().Store().Samples().size();
    EXPECT_TRUE(PumpUntil([&] { return dialog->Recorder().Store().Samples().size() > before; }));
    dialog->Show();
    EXPECT_TRUE(dialog->IsRecording());
    dialog->StopSampling();
    dialog->Destroy();
    s.Pump(5);
}

}  // namespace
