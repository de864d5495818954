// The R640 graph monitor's core: one tick's request on the simulated drive,
// the items' values and texts, failures that end sampling with one message,
// the curve lists and the trend settings of the project.
#include "r640/monitor/trend_items.h"

#include <gtest/gtest.h>

#include <mutex>

#include "r640_drive.h"
#include "shared/base/string_table.h"
#include "support/queued_ui.h"

using namespace std::chrono_literals;

namespace {

void LoadGraphStrings() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string folder = FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/";
        for (const char* file : {"strings-graph.txt", "strings-files.txt", "strings-document.txt"}) {
            std::string error;
            if (!LoadStringTable(folder + file, &error)) ADD_FAILURE() << file << ": " << error;
        }
    });
}

std::string Text(int string) {
    return LoadString(string);
}

class GraphTick : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        LoadGraphStrings();
        R640Setup setup;
        setup.pty = GetParam();
        drive = std::make_unique<R640Drive>(setup);
        InstallUiServices(&ui);
    }
    void TearDown() override { InstallUiServices(nullptr); }

    QueuedUi ui;
    std::unique_ptr<R640Drive> drive;
};

TEST_P(GraphTick, OneTickIsOnePacedReadOfElevenRegisters) {
    drive->sim.SetRegisters(0x2523, {5000, 4999, 2201, 311, 123, 7, 65535, 40, 29, 1000, 201});
    drive->transport.SetPacedPause(std::chrono::milliseconds(0));
    drive->ClearLog();
    const TrendReadResult read = ReadR640TrendBlock(drive->transport, 1);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(std::vector<std::string>{"01 03 25 23 00 0B FE CB"}, drive->Frames());
    EXPECT_EQ(1, drive->transport.pacedSends);
    const std::vector<TrendItem>& items = R640TrendItems();
    ASSERT_EQ(11u, items.size());
    // Item by item: its text, value, and whether the extremes track it.
    struct Case {
        int item;
        std::string text;
        double value;
        bool counts;
    } cases[] = {{0, "0.0", 0.0, true},      {1, "50.00", 50.0, true}, {2, "49.99", 49.99, true},
                 {3, "220.1", 220.1, true},  {4, "311", 311.0, true},  {5, "12.3", 12.3, true},
                 {6, "65535", 65535, false}, {7, "40", 40.0, true},    {8, "2.9", 2.9, true},
                 {9, "10.00", 10.0, true},   {10, "4.02", 4.02, true}};
    for (const Case& c : cases) {
        const TrendReading reading = ReadTrendItem(&items[size_t(c.item)], read.block);
        EXPECT_EQ(c.text, reading.text) << items[size_t(c.item)].text;
        EXPECT_DOUBLE_EQ(c.value, reading.value) << items[size_t(c.item)].text;
        EXPECT_EQ(c.counts, reading.counts) << items[size_t(c.item)].text;
    }
    // An item the table does not know reads 0 with no text and no extremes.
    const TrendReading unknown = ReadTrendItem(FindTrendItem(items, "No Display"), read.block);
    EXPECT_EQ("", unknown.text);
    EXPECT_FALSE(unknown.counts);
}

TEST_P(GraphTick, EveryFailureEndsTheTickWithItsText) {
    struct Case {
        std::string name;
        drivesim::Fault fault;
        std::string message;
    } cases[] = {
        {"silent", {drivesim::FaultKind::Silence}, "TimeOut!"},
        {"bad crc", {.kind = drivesim::FaultKind::BadCrc}, "CRC parity error!"},
        {"exception", {.kind = drivesim::FaultKind::Exception, .exceptionCode = 2}, "Communication error!"},
    };
    drive->transport.SetPacedPause(std::chrono::milliseconds(0));
    // Only the reply the silence withholds is waited for briefly: a busy
    // drive's spoilt reply comes late, and is still the one to judge.
    drive->ExpectTimeoutsOnlyAtFaults();
    for (const Case& c : cases) {
        drive->sim.ClearFaults();
        drive->ClearLog();
        drive->sim.InjectFault(c.fault);
        const TrendReadResult read = ReadR640TrendBlock(drive->transport, 1);
        EXPECT_FALSE(read.ok) << c.name;
        EXPECT_EQ(c.message, read.message) << c.name;
        // Every case sends the same request: the drive takes this case's under
        // this case's fault before the next case's fault is injected. A busy
        // drive may read the silent case's request after the link gave up on
        // it, and answer it, word for word the reply, to the next request.
        ASSERT_TRUE(drive->sim.WaitForRequests(1, kReplyPatienceMs)) << c.name;
    }
}

// Sampling a ramp until the drive falls silent: one "TimeOut!", the sampling
// stops, the samples so far stay with their texts.
TEST_P(GraphTick, SamplerRecordsARampUntilTheDriveFallsSilent) {
    drive->sim.SetMonitorSignal(
        {.address = 0x2524, .shape = drivesim::SignalShape::Ramp, .start = 100, .step = 10});
    drive->transport.SetPacedPause(std::chrono::milliseconds(0));
    TrendRecorder recorder(R640TrendItems(), kTrendSpanMs);
    ProjectValues project;
    InitTrendSettings(project);
    project.m_curves[0].name = Text(61493);
    recorder.Curves() = CurvesOfSettings(project);
    TrendSampler sampler(recorder, R640TrendReadPlan(drive->transport, [] { return 1; }),
                         TrendClocks::System(), 5ms);
    bool stopped = false;
    sampler.SetStopped([&] { stopped = true; });
    sampler.Start();
    ASSERT_TRUE(ui.PumpUntil([&] { return recorder.Store().Samples().size() >= 5; }, 10s));
    drive->ExpectTimeouts();
    drive->sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    ASSERT_TRUE(ui.PumpUntil([&] { return stopped; }, 10s));
    EXPECT_EQ(std::vector<std::string>{"TimeOut!"}, ui.messages);
    const auto& samples = recorder.Store().Samples();
    ASSERT_GE(samples.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(ScaledWordText(100 + 10 * unsigned(i), 2), samples[i].text[0]);
        EXPECT_EQ("0.0", samples[i].text[1]);
    }
    EXPECT_DOUBLE_EQ(1.0, recorder.Extremes()[0].min);
}

INSTANTIATE_TEST_SUITE_P(Lines, GraphTick, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& line) {
                             return line.param ? "Pty" : "Tcp";
                         });

TEST(GraphCurveLists, EntryZeroHidesTheCurveAndTorqueIsNotOffered) {
    LoadGraphStrings();
    const std::vector<std::string> entries = CurveListTexts();
    ASSERT_EQ(10u, entries.size());
    EXPECT_EQ("No Display", entries[0]);
    EXPECT_EQ(Text(61498), entries[6]);  // PID Feedback follows Output Current
    struct Case {
        int entry;
        std::string item;
    } cases[] = {{0, "No display"}, {1, Text(61492)},   {5, Text(61496)},  {6, Text(61498)},
                 {9, Text(61501)},  {10, "No display"}, {-1, "No display"}};
    for (const Case& c : cases) EXPECT_EQ(c.item, TrendItemOfEntry(c.entry)) << c.entry;
    EXPECT_EQ(0, EntryOfTrendItem("No display"));
    EXPECT_EQ(-1, EntryOfTrendItem(Text(61497)));
}

TEST(GraphSettings, ProjectSettingsGiveTheCurvesAndTakeThemBack) {
    LoadGraphStrings();
    ProjectValues project;
    InitTrendSettings(project);
    TrendCurves curves = CurvesOfSettings(project);
    for (const TrendCurve& curve : curves) {
        EXPECT_EQ("No display", curve.item);
        EXPECT_EQ((std::array<std::string, 5>{"0.00", "2.50", "5.00", "7.50", "10.00"}), curve.labels);
    }
    // An entry without a text takes the entry's item; "-5" to "5" is 100 units a unit.
    project.m_curves[1] = {3, "", "5", "-5"};
    curves = CurvesOfSettings(project);
    EXPECT_EQ(Text(61494), curves[1].item);
    EXPECT_DOUBLE_EQ(100.0, curves[1].scale);
    EXPECT_EQ((std::array<std::string, 5>{"-5", "-2.50", "0.00", "2.50", "5"}), curves[1].labels);
    // A flat range anywhere shows the default range.
    project.m_curves[2].maximum = project.m_curves[2].minimum;
    EXPECT_EQ("10.00", CurvesOfSettings(project)[1].maxText);

    curves[3].item = Text(61500);
    curves[3].maxText = "20.00";
    curves[2].item = Text(61497);
    StoreCurveSettings(curves, project);
    EXPECT_EQ(8, project.m_curves[3].item);
    EXPECT_EQ(Text(61500), project.m_curves[3].name);
    EXPECT_EQ("20.00", project.m_curves[3].maximum);
    EXPECT_EQ(0, project.m_curves[2].item);  // not offered by the lists
    EXPECT_EQ(Text(61497), project.m_curves[2].name);
}

}  // namespace
