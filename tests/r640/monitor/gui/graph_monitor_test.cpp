// The R640 graph monitor as the user meets it: shown modally from the test
// host with the R640 bundle, sampling a ramp of the simulated drive, the
// cursor, Pause, both file formats out and back in (also through openpyxl),
// the picture, the toolbar's own pictures and their greyed forms without a
// link, and a drive that falls silent mid-run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "dialog_host.h"
#include "r640/document/r640_doc.h"
#include "r640/monitor/trend_items.h"
#include "r640/monitor/ui/graph_bundle.h"
#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "r640_drive.h"
#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/trend/trend_bitmap.h"
#include "shared/trend/ui/curve_settings_dlg.h"
#include "support/gui/user_input.h"
#include "support/python_tool.h"
#include "support/test_folder.h"

using namespace r640;

namespace {

// Messages and questions answered by the test; work for the user-interface
// thread goes to the event loop.
class RecordingUi : public HeadlessUiServices {
public:
    void RunOnUiThread(std::function<void()> work) override { wxTheApp->CallAfter(std::move(work)); }
};

// Runs the event loop until `done` holds or the user's patience ran out.
bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + user_input::kPatience;
    while (!done() && std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// The tests' openpyxl helper: dumps a workbook as text, builds one from such a text.
const std::string kOpenpyxlTool = FERROWEN_SOURCE_DIR "/tests/q730/exchange/openpyxl_tool.py";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pixels a toolbar shows (not transparent), and those of them that are not grey.
int OpaquePixels(const wxImage& image) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) count += !image.HasAlpha() || image.GetAlpha(x, y) > 0;
    return count;
}

int ColouredPixels(const wxImage& image) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) == 0) continue;
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            count += r != g || g != b;
        }
    }
    return count;
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    const size_t bytes = size_t(a.GetWidth()) * a.GetHeight() * 3;
    return a.GetSize() == b.GetSize() && std::equal(a.GetData(), a.GetData() + bytes, b.GetData());
}

class R640GraphMonitor : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static std::once_flag once;
        std::call_once(once, [] {
            // The bundle's pictures come from the program folder's Uiskin.
            SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/r640/");
            const std::string folder = FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/";
            ASSERT_TRUE(wxXmlResource::Get()->Load(folder + "graph-dialogs.xrc"));
            for (const char* table : {"strings-graph.txt", "strings-files.txt", "strings-document.txt"})
                ASSERT_TRUE(LoadStringTable(folder + table));
        });
    }
    void SetUp() override {
        InstallUiServices(&ui);
        drive.transport.SetPacedPause(std::chrono::milliseconds(0));
        fields.m_bLinked = 1;
        fields.m_stations = {1};
        InitTrendSettings(project);
        project.m_curves[0] = {2, LoadString(61493), "60.00", "0.00"};
        project.m_curves[1] = {1, LoadString(61492), "60.00", "0.00"};
    }
    void TearDown() override { InstallUiServices(nullptr); }

    GraphMonitorContext Context() {
        return {&drive.transport, &fields, &project, [this] { ++modified; }, {}};
    }

    RecordingUi ui;
    R640Drive drive;
    LinkFields fields;
    ProjectValues project;
    TestFolder folder;
    int modified = 0;
};

TEST_F(R640GraphMonitor, EveryDialogHasTheControlsTheCodeUses) {
    for (const BundleDialog& dialog : GraphBundleDialogs()) {
        wxDialog* window = wxXmlResource::Get()->LoadDialog(nullptr, dialog.resource);
        ASSERT_NE(window, nullptr) << dialog.resource;
        for (const char* control : dialog.controls)
            EXPECT_NE(window->FindWindow(XRCID(control)), nullptr) << dialog.resource << ": " << control;
        window->Destroy();
    }
}

// A never-started chart exports its headings only, as the frame's settings
// have them; with four hidden curves the file is exactly the three lines.
TEST_F(R640GraphMonitor, ANeverStartedChartExportsItsHeadings) {
    InitTrendSettings(project);
    CGraphMonitorDlg dialog(nullptr, Context());
    const std::string path = folder.File("empty.csv");
    ASSERT_TRUE(dialog.ExportFile(path, false));
    EXPECT_EQ(
        ",No display,No display,No display,No display\r\nMin,0.00,0.00,0.00,0.00\r\n"
        "Max,10.00,10.00,10.00,10.00",
        ReadAll(path));
    EXPECT_TRUE(ui.messages.empty());
}

// Start on a ramp, the cursor, Pause; the recording goes out as CSV and as a
// workbook and comes back with its texts; the picture is 54 + 4wh bytes and
// loads as an image.
TEST_F(R640GraphMonitor, RecordsARampReadsItWithTheCursorAndTakesItOutAndBack) {
    drive.sim.SetMonitorSignal(
        {.address = 0x2524, .shape = drivesim::SignalShape::Ramp, .start = 1000, .step = 25});
    drive.sim.SetRegister(0x2523, 5000);
    CGraphMonitorDlg dialog(nullptr, Context());
    EXPECT_EQ(
        RunModal(dialog,
                 [&] {
                     dialog.OnStart();
                     ASSERT_TRUE(dialog.IsRecording());
                     ASSERT_TRUE(PumpUntil([&] { return dialog.Recorder().Store().Samples().size() >= 12; }));
                     CTrendChart* chart = dialog.Chart();
                     const TrendRect plot = chart->Layout().plot;
                     wxMouseEvent move(wxEVT_MOTION);
                     move.SetPosition(wxPoint(plot.left, plot.top + plot.Height() / 2));
                     chart->GetEventHandler()->ProcessEvent(move);
                     chart->Update();
                     dialog.OnPause();
                     EXPECT_FALSE(dialog.IsRecording());
                     user_input::HandleEventsSent();
                     Screenshot(dialog, "r640_graph_monitor");
                     EXPECT_EQ("10.00", chart->State().cursorText[0]);
                     EXPECT_EQ("50.00", chart->State().cursorText[1]);
                 }),
        wxID_ABORT);
    const auto& samples = dialog.Recorder().Store().Samples();
    ASSERT_GE(samples.size(), 12u);
    EXPECT_EQ("10.00", samples[0].text[0]);
    EXPECT_EQ("10.25", samples[1].text[0]);
    EXPECT_EQ("50.00", samples[0].text[1]);
    EXPECT_DOUBLE_EQ(10.0, dialog.Recorder().Extremes()[0].min);
    const size_t count = samples.size();

    for (const char* name : {"ramp.csv", "ramp.xlsx"}) {
        const std::string path = folder.File(name);
        ASSERT_TRUE(dialog.ExportFile(path, std::string(name).ends_with("xlsx"))) << name;
        CGraphMonitorDlg back(nullptr, Context());
        ASSERT_TRUE(back.ImportFile(path)) << name;
        ASSERT_EQ(count, back.Recorder().Store().Samples().size()) << name;
        EXPECT_EQ(samples.back().text[0], back.Recorder().Store().Samples().back().text[0]) << name;
        EXPECT_EQ(LoadString(61493), back.Recorder().Curves()[0].item) << name;
        // The sample times come back to the millisecond.
        EXPECT_NEAR(samples.back().time - samples.front().time, back.Recorder().Store().Samples().back().time,
                    0.0015)
            << name;
    }
    const std::string csv = ReadAll(folder.File("ramp.csv"));
    EXPECT_EQ(std::string::npos, csv.find('\0'));
    EXPECT_NE(std::string::npos, csv.find("\r\n0,10.00,50.00,0.0,0.0,"));

    const wxImage picture = dialog.Picture();
    const std::string bmp = folder.File("graph.bmp");
    std::string reason;
    ASSERT_TRUE(WriteBmp32(bmp, picture.GetWidth(), picture.GetHeight(),
                           {picture.GetData(), size_t(picture.GetWidth()) * picture.GetHeight() * 3},
                           &reason))
        << reason;
    EXPECT_EQ(54u + 4u * picture.GetWidth() * picture.GetHeight(), ReadAll(bmp).size());
    wxImage loaded;
    EXPECT_TRUE(loaded.LoadFile(bmp, wxBITMAP_TYPE_BMP));
}

// Bad files leave the chart as it was, with one message naming file and line.
TEST_F(R640GraphMonitor, BadTrendFilesLeaveTheChartAsItWas) {
    CGraphMonitorDlg dialog(nullptr, Context());
    const std::string good = folder.Write("good.csv",
                                          ",Set Frequency,No display,No display,No display\r\nMin,0,0,0,0\r\n"
                                          "Max,60,10,10,10\n0,12.50,0.0,0.0,0.0,12:34:56.789\n");
    ASSERT_TRUE(dialog.ImportFile(good));
    ASSERT_EQ(1u, dialog.Recorder().Store().Samples().size());
    EXPECT_EQ(12 * 3600 + 34 * 60 + 56789 / 1000, dialog.Recorder().Store().StartClockMs() / 1000);
    struct Case {
        std::string name, bytes, message;
    } cases[] = {
        {"five.csv", ",a,b,c,d,e\r\nMin,0,0,0,0\r\nMax,1,1,1,1", "five.csv, line 1"},
        {"flat.csv", ",a,b,c,d\r\nMin,0,0,5,0\r\nMax,1,1,5,1", "curve 3"},
        {"inverted.csv", ",a,b,c,d\r\nMin,0,2,0,0\r\nMax,1,1,1,1", "curve 2"},
        {"short.csv", ",a,b,c,d\r\nMin,0,0,0,0", "short.csv, line 3"},
        {"old.xls", "whatever", "old.xls"},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        EXPECT_FALSE(dialog.ImportFile(folder.Write(c.name, c.bytes))) << c.name;
        ASSERT_EQ(1u, ui.messages.size()) << c.name;
        EXPECT_NE(std::string::npos, ui.messages[0].find(c.message)) << ui.messages[0];
        EXPECT_EQ(1u, dialog.Recorder().Store().Samples().size()) << c.name;
        EXPECT_EQ("Set Frequency", dialog.Recorder().Curves()[0].item) << c.name;
    }
    // A sample line ending in "," is left out and reported once.
    ui.messages.clear();
    EXPECT_TRUE(dialog.ImportFile(folder.Write(
        "comma.csv", ",a,b,c,d\r\nMin,0,0,0,0\r\nMax,1,1,1,1\r\n0,1,1,1,1,00:00:01.000\r\n1,1,1,1,1,\r\n")));
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_NE(std::string::npos, ui.messages[0].find("Lines 5 of comma.csv"));
    EXPECT_EQ(1u, dialog.Recorder().Store().Samples().size());
}

// openpyxl, as a spreadsheet program, reads the exported workbook as the
// sheet "GraphData" laid out for it: row 1 empty, the items between "Index"
// and "Time", the "Min" and "Max" rows with nothing in column F, then the
// samples from index 0, and the sheet's table under the name "GraphData".
TEST_F(R640GraphMonitor, OpenpyxlReadsTheExportedWorkbook) {
    CGraphMonitorDlg dialog(nullptr, Context());
    ASSERT_TRUE(dialog.ImportFile(folder.Write("two.csv",
                                               ",Set Frequency,Output Frequency,No display,No display\r\n"
                                               "Min,0,-5,0.00,0.00\r\nMax,60,5,10.00,10.00\r\n"
                                               "0,12.50,-1.25,0.0,0.0,12:34:56.789\r\n"
                                               "1,12.75,4.99,0.0,0.0,12:34:56.889\r\n")));
    const std::string book = folder.File("graph.xlsx");
    ASSERT_TRUE(dialog.ExportFile(book, true));
    EXPECT_EQ(std::vector<std::string>{"Export success."}, ui.messages);
    ASSERT_EQ(0, RunPython(kOpenpyxlTool, {"dump", book, folder.File("dump.txt")}));
    EXPECT_EQ(
        "== GraphData\n"
        "\t\t\t\t\t\n"
        "Index\tSet Frequency\tOutput Frequency\tNo display\tNo display\tTime\n"
        "Min\t0\t-5\t0.00\t0.00\t\n"
        "Max\t60\t5\t10.00\t10.00\t\n"
        "0\t12.50\t-1.25\t0.0\t0.0\t12:34:56.789\n"
        "1\t12.75\t4.99\t0.0\t0.0\t12:34:56.889\n",
        ReadAll(folder.File("dump.txt")));
    ASSERT_EQ(0, RunPython(kOpenpyxlTool, {"names", book, folder.File("names.txt")}));
    EXPECT_EQ("GraphData=GraphData!$A$1:$F$6\n", ReadAll(folder.File("names.txt")));
}

// A workbook openpyxl wrote, with number cells where a spreadsheet program
// keeps numbers, is imported: the items, ranges and samples arrive (the
// clock of the first sample is the recording's start), and a later export
// carries them.
TEST_F(R640GraphMonitor, AWorkbookOpenpyxlWroteIsImportedAndExportedAgain) {
    const std::string text = folder.Write("book.txt",
                                          "== Notes\n"
                                          "not the graph\n"
                                          "== GraphData\n"
                                          "\n"
                                          "Index\tPID Input\tDC Voltage\tNo display\tACI Input\tTime\n"
                                          "Min\t0\t200\t0\t0\n"
                                          "Max\t100\t800\t10\t20.5\n"
                                          "0\t12.5\t540\t0\t1.25\t23:59:59.950\n"
                                          "1\t13\t541\t0\t1.5\t00:00:00.050\n"
                                          "2\t13.5\t539\t0\t1.75\t00:00:00.150\n");
    const std::string book = folder.File("openpyxl.xlsx");
    ASSERT_EQ(0, RunPython(kOpenpyxlTool, {"build", text, book}));
    CGraphMonitorDlg dialog(nullptr, Context());
    ASSERT_TRUE(dialog.ImportFile(book));
    EXPECT_EQ(std::vector<std::string>{"Import success."}, ui.messages);
    const TrendCurves& curves = dialog.Recorder().Curves();
    const std::string items[] = {"PID Input", "DC Voltage", "No display", "ACI Input"};
    const std::string maxima[] = {"100", "800", "10", "20.5"};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(items[k], curves[k].item) << k;
        EXPECT_EQ(maxima[k], curves[k].maxText) << k;
    }
    const auto& samples = dialog.Recorder().Store().Samples();
    ASSERT_EQ(3u, samples.size());
    EXPECT_EQ("13.5", samples[2].text[0]);
    EXPECT_DOUBLE_EQ(539.0, samples[2].value[1]);
    // Past midnight the clock runs on: 200 ms after the first sample.
    EXPECT_NEAR(0.2, samples[2].time, 1e-9);
    EXPECT_EQ((23 * 3600 + 59 * 60 + 59) * 1000 + 950, dialog.Recorder().Store().StartClockMs());

    const std::string again = folder.File("again.csv");
    ASSERT_TRUE(dialog.ExportFile(again, false));
    EXPECT_EQ(
        ",PID Input,DC Voltage,No display,ACI Input\r\nMin,0,200,0,0\r\nMax,100,800,10,20.5\r\n"
        "0,12.5,540,0,1.25,23:59:59.950\r\n1,13,541,0,1.5,00:00:00.050\r\n"
        "2,13.5,539,0,1.75,00:00:00.150",
        ReadAll(again));
}

// Set as the user meets it: the lists offer "No Display" first, entry 0
// hides a curve, the ranges come back with two decimals, the project keeps
// the settings. Dim Time: 30 s is a span of 7500 ms, 0 s is refused.
TEST_F(R640GraphMonitor, SetAndDimTimeChangeTheCurvesAndTheSpan) {
    fields.m_stations = {3, 5, 7};
    CGraphMonitorDlg dialog(nullptr, Context());
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           ActOnNextDialog curves([&](wxDialog& d) {
                               auto* item1 = XRCCTRL(d, CCurveSettingsDlg::kItemControls[0], wxChoice);
                               auto* item3 = XRCCTRL(d, CCurveSettingsDlg::kItemControls[2], wxChoice);
                               auto* max3 = XRCCTRL(d, CCurveSettingsDlg::kMaxControls[2], wxTextCtrl);
                               auto* station = XRCCTRL(d, CCurveSettingsDlg::kStationControl, wxChoice);
                               ASSERT_EQ(10u, item1->GetCount());
                               EXPECT_EQ("No Display", item1->GetString(0));
                               EXPECT_EQ(2, item1->GetSelection());
                               item1->SetSelection(0);
                               item3->SetSelection(9);
                               max3->SetValue("20");
                               station->SetSelection(1);
                               Screenshot(d, "r640_graph_curve_settings");
                               EXPECT_TRUE(Press(d, wxID_OK));
                           });
                           dialog.OnSetCurves();
                           EXPECT_TRUE(curves.Done());
                           ActOnNextDialog span([&](wxDialog& d) {
                               XRCCTRL(d, CTimeSpanDlg::kMinutesControl, wxTextCtrl)->SetValue("0");
                               XRCCTRL(d, CTimeSpanDlg::kSecondsControl, wxTextCtrl)->SetValue("0");
                               Press(d, wxID_OK);
                               EXPECT_TRUE(d.IsShown());
                               XRCCTRL(d, CTimeSpanDlg::kSecondsControl, wxTextCtrl)->SetValue("30");
                               Screenshot(d, "r640_graph_set_time");
                               EXPECT_TRUE(Press(d, wxID_OK));
                           });
                           dialog.OnDimTime();
                           EXPECT_TRUE(span.Done());
                       }),
              wxID_ABORT);
    EXPECT_EQ("No display", dialog.Recorder().Curves()[0].item);
    EXPECT_EQ(LoadString(61501), dialog.Recorder().Curves()[2].item);
    EXPECT_EQ("20.00", dialog.Recorder().Curves()[2].maxText);
    EXPECT_EQ(5, dialog.Station());
    EXPECT_EQ(1, project.m_nTrendStation);
    EXPECT_EQ(9, project.m_curves[2].item);
    EXPECT_EQ("20.00", project.m_curves[2].maximum);
    EXPECT_EQ(1, modified);
    EXPECT_EQ(7500, dialog.Recorder().SpanMs());
    EXPECT_EQ(std::vector<std::string>{LoadString(61577)}, ui.messages);
}

// Opened with no project open, the chart shows what a new project's shows:
// its scale and the curves' names, also once Start (clicked on the toolbar)
// has it sampling.
TEST_F(R640GraphMonitor, WithNoProjectOpenTheChartShowsItsScaleAndCurveNames) {
    InitTrendSettings(project);
    CGraphMonitorDlg newProject(nullptr, Context());
    GraphMonitorContext noProject = Context();
    noProject.project = nullptr;
    CGraphMonitorDlg dialog(nullptr, noProject);
    const auto expectScaleAndNames = [&] {
        for (size_t k = 0; k < kTrendCurves; ++k) {
            const TrendCurve& curve = dialog.Recorder().Curves()[k];
            EXPECT_EQ(curve.item, LoadString(kStrNoDisplay)) << k;
            EXPECT_EQ(curve.labels, newProject.Recorder().Curves()[k].labels) << k;
            EXPECT_EQ(curve.labels.back(), "10.00") << k;
        }
    };
    expectScaleAndNames();
    EXPECT_EQ(
        RunModal(dialog,
                 [&] {
                     ASSERT_TRUE(user_input::ClickTool(*dialog.Toolbar(),
                                                       CGraphMonitorDlg::CommandId("ID_GRAPH_START")));
                     ASSERT_TRUE(PumpUntil([&] { return dialog.Recorder().Store().Samples().size() >= 3; }));
                     expectScaleAndNames();
                     user_input::HandleEventsSent();
                     Screenshot(dialog, "r640_graph_no_project");
                     dialog.OnPause();
                 }),
        wxID_ABORT);
    EXPECT_TRUE(ui.messages.empty());
}

// The Pause key stops the sampling; the band goes on repainting.
TEST_F(R640GraphMonitor, ThePauseKeyStopsSampling) {
    CGraphMonitorDlg dialog(nullptr, Context());
    EXPECT_EQ(
        RunModal(dialog,
                 [&] {
                     dialog.OnStart();
                     ASSERT_TRUE(PumpUntil([&] { return dialog.Recorder().Store().Samples().size() >= 2; }));
                     wxKeyEvent pause(wxEVT_KEY_DOWN);
                     pause.m_keyCode = WXK_PAUSE;
                     dialog.Chart()->GetEventHandler()->ProcessEvent(pause);
                     EXPECT_FALSE(dialog.IsRecording());
                 }),
        wxID_ABORT);
}

TEST_F(R640GraphMonitor, WithoutALinkFourToolsAreGrey) {
    fields.m_bLinked = 0;
    CGraphMonitorDlg dialog(nullptr, Context());
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
                           wxAuiToolBar* bar = dialog.Toolbar();
                           bar->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                           user_input::HandleEventsSent();
                           for (const char* name :
                                {"ID_GRAPH_START", "ID_GRAPH_PAUSE", "ID_GRAPH_SET", "ID_GRAPH_DIM_TIME"})
                               EXPECT_FALSE(bar->GetToolEnabled(CGraphMonitorDlg::CommandId(name))) << name;
                           for (const char* name : {"ID_GRAPH_SAVE", "ID_GRAPH_EXPORT", "ID_GRAPH_IMPORT"})
                               EXPECT_TRUE(bar->GetToolEnabled(CGraphMonitorDlg::CommandId(name))) << name;
                           Screenshot(dialog, "r640_graph_unlinked");
                           dialog.OnStart();
                           EXPECT_FALSE(dialog.IsRecording());
                       }),
              wxID_ABORT);
}

// The toolbar as the user meets it: Start, Stop, a separator, Save, Set, Dim
// Time, Export, Import, each with its tooltip and its own 20 x 20 picture from
// the bundle, and a grey form of it for the times the tool waits for the link.
TEST_F(R640GraphMonitor, TheToolbarShowsTheBundlesPicturesInOrder) {
    CGraphMonitorDlg dialog(nullptr, Context());
    wxAuiToolBar* bar = dialog.Toolbar();
    ASSERT_NE(nullptr, bar);
    const struct {
        const char* name;
        const char* tip;
    } tools[] = {
        {"ID_GRAPH_START", "Start"},   {"ID_GRAPH_PAUSE", "Stop"},   {nullptr, ""},
        {"ID_GRAPH_SAVE", "Save"},     {"ID_GRAPH_SET", "Set"},      {"ID_GRAPH_DIM_TIME", "Dim Time"},
        {"ID_GRAPH_EXPORT", "Export"}, {"ID_GRAPH_IMPORT", "Import"}};
    ASSERT_EQ(std::size(tools), bar->GetToolCount());
    std::vector<wxImage> seen;
    for (size_t i = 0; i < std::size(tools); ++i) {
        const wxAuiToolBarItem* item = bar->FindToolByIndex(static_cast<int>(i));
        if (!tools[i].name) {
            EXPECT_EQ(wxITEM_SEPARATOR, item->GetKind()) << i;
            continue;
        }
        EXPECT_EQ(CGraphMonitorDlg::CommandId(tools[i].name), item->GetId()) << tools[i].name;
        EXPECT_EQ(tools[i].tip, item->GetShortHelp()) << tools[i].name;
        const wxBitmap pictureBitmap = item->GetBitmapFor(bar);
        const wxBitmap greyedBitmap = item->GetDisabledBitmapFor(bar);
        ASSERT_TRUE(pictureBitmap.IsOk() && greyedBitmap.IsOk()) << tools[i].name;
        const wxImage picture = pictureBitmap.ConvertToImage();
        const wxImage greyed = greyedBitmap.ConvertToImage();
        EXPECT_EQ(wxSize(20, 20), picture.GetSize()) << tools[i].name;
        EXPECT_EQ(wxSize(20, 20), greyed.GetSize()) << tools[i].name;
        EXPECT_GT(ColouredPixels(picture), 0) << tools[i].name;
        EXPECT_EQ(0, ColouredPixels(greyed)) << tools[i].name;
        EXPECT_GT(OpaquePixels(greyed), 0) << tools[i].name;
        for (const wxImage& other : seen) EXPECT_FALSE(SamePixels(other, picture)) << tools[i].name;
        seen.push_back(picture);
    }
    // The pointer resting on Export shows its tooltip.
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           const wxRect tool =
                               bar->GetToolRect(CGraphMonitorDlg::CommandId("ID_GRAPH_EXPORT"));
                           const int popups = user_input::PopupsShown();
                           wxUIActionSimulator().MouseMove(
                               bar->ClientToScreen(tool.GetPosition() + wxPoint(10, 10)));
                           EXPECT_TRUE(PumpUntil([&] { return bar->GetToolTipText() == "Export"; }));
                           EXPECT_TRUE(user_input::WaitForPopup(popups));
                           Screenshot(dialog, "r640_graph_toolbar_tip");
                       }),
              wxID_ABORT);
}

// A drive silent mid-run: one "TimeOut!", sampling stops, the samples stay.
TEST_F(R640GraphMonitor, ADriveSilentMidRunStopsSamplingWithOneMessage) {
    CGraphMonitorDlg dialog(nullptr, Context());
    EXPECT_EQ(
        RunModal(dialog,
                 [&] {
                     dialog.OnStart();
                     ASSERT_TRUE(PumpUntil([&] { return dialog.Recorder().Store().Samples().size() >= 3; }));
                     drive.ExpectTimeouts();
                     drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
                     ASSERT_TRUE(PumpUntil([&] { return !dialog.IsRecording(); }));
                     // What the stopped run had sent on its way is shown.
                     user_input::HandleEventsSent();
                 }),
        wxID_ABORT);
    EXPECT_EQ(std::vector<std::string>{"TimeOut!"}, ui.messages);
    EXPECT_GE(dialog.Recorder().Store().Samples().size(), 3u);
}

// Beside its opener: made once, shown again, destroyed with the opener.
TEST_F(R640GraphMonitor, BesideItsOpenerItIsReusedAndGoesWithIt) {
    auto* opener = new wxDialog(nullptr, wxID_ANY, "opener", wxPoint(20, 20), wxSize(300, 200));
    opener->Show();
    CGraphMonitorDlg* first = ShowGraphMonitorBeside(opener, Context());
    ASSERT_NE(nullptr, first);
    first->OnStart();
    first->Close();
    EXPECT_FALSE(first->IsShown());
    EXPECT_TRUE(first->IsRecording());
    EXPECT_EQ(first, ShowGraphMonitorBeside(opener, Context()));
    EXPECT_GT(first->GetScreenPosition().x, opener->GetScreenRect().GetRight());
    opener->Destroy();
    user_input::HandleEventsSent();
}

}  // namespace
