// The graph monitor's core on the simulated drive: one tick's requests, the
// items' values, failures that end sampling with one message, and the
// settings the project carries.
#include "q730/monitor/graph_monitor_core.h"

#include <gtest/gtest.h>

#include <mutex>

#include "../link/link_test_support.h"
#include "shared/base/string_table.h"

using namespace std::chrono_literals;

namespace {

void LoadTrendStrings() {
    LoadLinkStrings();
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string folder = FERROWEN_SOURCE_DIR "/resources/q730/Uiskin/";
        for (const char* file : {"strings-trend.txt", "strings-document.txt"}) {
            std::string error;
            if (!LoadStringTable(folder + file, &error)) ADD_FAILURE() << file << ": " << error;
        }
    });
}

class GraphMonitorDrive : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        LoadTrendStrings();
        DriveSetup setup;
        setup.pty = GetParam();
        drive = std::make_unique<LinkedDrive>(setup);
        InstallUiServices(&drive->ui);
    }
    void TearDown() override { InstallUiServices(nullptr); }

    std::unique_ptr<LinkedDrive> drive;
};

TEST_P(GraphMonitorDrive, OneTickReadsTheBlockInFourRequests) {
    drive->sim.SetRegister(0x0102, 3000);
    drive->sim.SetRegisters(0x2523, {5000, 4990, 0, 5400, 123});
    drive->sim.SetRegister(0x0C17, 29);
    drive->sim.SetRegister(0x0C29, 41);
    drive->ClearLog();
    TrendReadResult read = ReadQ730TrendBlock(drive->transport, drive->state, 1);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ((std::vector<std::string>{"01 03 01 02 00 01 24 36", "01 03 25 23 00 05 7F 0F",
                                        "01 03 0C 13 00 0B F6 98", "01 03 0C 24 00 06 86 93"}),
              drive->Frames());
    const std::vector<TrendItem>& items = Q730TrendItems();
    ASSERT_EQ(20u, items.size());
    struct Case {
        int item;
        std::string text;
    } cases[] = {{1, "50.00"}, {2, "49.90"}, {3, "12.3"}, {5, "540.0"},
                 {8, "0.29"},  {18, "41"},   {0, "0.0"},  {19, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, ReadTrendItem(&items[static_cast<size_t>(c.item)], read.block).text)
            << items[c.item].text;
    }
    drive->sim.SetRegister(0x0102, 3001);
    read = ReadQ730TrendBlock(drive->transport, drive->state, 1);
    EXPECT_EQ("500.0", ReadTrendItem(&items[1], read.block).text);
}

TEST_P(GraphMonitorDrive, EveryFailureEndsTheTickWithItsMessage) {
    struct Case {
        std::string name;
        drivesim::Fault fault;
        int message;
    } cases[] = {
        {"silent 01-02", {drivesim::FaultKind::Silence}, 61588},
        {"silent third read", {.kind = drivesim::FaultKind::Silence, .skip = 3}, 61588},
        {"bad crc", {.kind = drivesim::FaultKind::BadCrc, .skip = 2}, 61587},
        {"exception", {.kind = drivesim::FaultKind::Exception, .exceptionCode = 2, .skip = 1}, 61586},
    };
    // Only the reply a silence withholds is waited for briefly: a busy
    // drive's spoilt reply comes late, and is still the one to judge.
    drive->ExpectTimeoutsOnlyAtFaults();
    for (const Case& c : cases) {
        drive->sim.ClearFaults();
        drive->ClearLog();
        drive->sim.InjectFault(c.fault);
        const TrendReadResult read = ReadQ730TrendBlock(drive->transport, drive->state, 1);
        EXPECT_FALSE(read.ok) << c.name;
        EXPECT_EQ(LoadString(c.message), read.message) << c.name;
        // The tick ends at the read the fault spoils. The cases repeat the
        // same requests: the drive takes this case's under this case's fault
        // before the next case's fault is injected. A busy drive may read the
        // silent read's request after the link gave up on it, and answer it,
        // word for word the reply, to the next case's same request.
        ASSERT_TRUE(drive->sim.WaitForRequests(static_cast<size_t>(c.fault.skip) + 1, kReplyPatienceMs))
            << c.name;
    }
}

// Sampling a ramp until the drive falls silent: one time-out message, the
// sampling stops, the samples so far stay, and the frame's drive state is
// untouched by the worker.
TEST_P(GraphMonitorDrive, SamplerRecordsARampUntilTheDriveFallsSilent) {
    drive->sim.SetRegister(0x0102, 3000);
    drive->sim.SetMonitorSignal(
        {.address = 0x2524, .shape = drivesim::SignalShape::Ramp, .start = 100, .step = 10});
    TrendRecorder recorder(Q730TrendItems());
    recorder.Curves()[0].item = Q730TrendItems()[2].text;
    ASSERT_EQ(-1, ApplyCurveRanges(recorder.Curves()));
    drive->state.lastError.clear();
    TrendSampler sampler(recorder, Q730TrendReadPlan(drive->transport, drive->state, 1),
                         TrendClocks::System(), 5ms);
    bool stopped = false;
    sampler.SetStopped([&] { stopped = true; });
    sampler.Start();
    ASSERT_TRUE(drive->ui.PumpUntil([&] { return recorder.Store().Samples().size() >= 5; }, 10s));
    drive->ExpectTimeouts();
    drive->sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    ASSERT_TRUE(drive->ui.PumpUntil([&] { return stopped; }, 10s));
    EXPECT_EQ(std::vector<std::string>{LoadString(61588)}, drive->ui.messages);
    const auto& samples = recorder.Store().Samples();
    ASSERT_GE(samples.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(ScaledWordText(100 + 10 * static_cast<unsigned>(i), 2), samples[i].text[0]);
    EXPECT_TRUE(drive->state.lastError.empty());
    EXPECT_DOUBLE_EQ(1.0, recorder.Extremes()[0].min);
}

INSTANTIATE_TEST_SUITE_P(Lines, GraphMonitorDrive, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& line) {
                             return line.param ? "Pty" : "Tcp";
                         });

TEST(GraphMonitorSettings, ProjectSettingsAndStation) {
    LoadTrendStrings();
    ProjectFrameState frame;
    frame.InitTrendSettings();
    frame.trendCurves[1].itemIndex = 3;
    frame.trendCurves[1].itemText = "";
    frame.trendCurves[1].maxText = "50.00";
    TrendCurves curves = CurvesOfSettings(frame);
    EXPECT_EQ(LoadString(61782), curves[0].item);
    EXPECT_EQ(LoadString(61788), curves[1].item);
    EXPECT_DOUBLE_EQ(20.0, curves[1].scale);
    curves[2].item = LoadString(61804);
    curves[2].minText = "5.00";
    StoreCurveSettings(curves, frame);
    EXPECT_EQ(18, frame.trendCurves[2].itemIndex);
    EXPECT_EQ("5.00", frame.trendCurves[2].minText);

    const StationList stations{1, 3, 5};
    struct Case {
        int saved, index;
    } cases[] = {{2, 2}, {0, 0}, {3, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.index, TrendStationIndex(c.saved, stations)) << c.saved;
    EXPECT_EQ(-1, TrendStationIndex(0, {}));
}

}  // namespace
