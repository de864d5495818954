// The R640 frequency entry: the command value of a typed frequency, the
// range edit in hundredths only, and its write to the simulated drive.
#include "r640/link/frequency_entry.h"

#include <gtest/gtest.h>

#include "live_support.h"
#include "r640/monitor/keypad_core.h"
#include "shared/base/ui_services.h"
#include "shared/pages/range_edit_core.h"

using namespace r640;

namespace {

TEST(FrequencyEntry, CommandValueInHundredths) {
    const struct {
        const char* text;
        std::optional<uint16_t> value;
    } cases[] = {
        {"50.00", 5000},          {"0.29", 29},          {"50.01", 5001}, {"655.35", 65535},
        {"655.36", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FrequencyCommandValue(c.text), c.value) << c.text;
}

class FrequencyEdit : public ::testing::Test {
protected:
    void SetUp() override {
        InstallUiServices(&ui);
        host.station = 1;
        host.lower = 0;
        host.upper = 6000;
        host.p0102 = 4000;  // a Q730 setting that must not change the R640's scale
        host.hundredthsOnly = true;
        host.frequencyEntry = true;
        // As the keypad's: the write shows its own message once it has run.
        host.write = [this](int station, uint16_t, uint16_t value) {
            const std::string message = WriteFrequencyField(drive.transport, station, value);
            if (!message.empty()) Ui().ShowMessage(message, MessageKind::Error);
            return true;
        };
    }
    void TearDown() override { InstallUiServices(nullptr); }

    MessageUi ui;
    LiveDrive drive;
    RangeEditHost host;
    RangeEditCore edit{host, {kStrFrequencyOutOfRange, kStrFrequencySourceError, kStrSetFrequencyError}};
};

TEST_F(FrequencyEdit, EnterWritesPacedAndMarksSent) {
    edit.OnEnter("50.00");
    EXPECT_EQ(drive.Frames(), std::vector<std::string>{"01 06 25 02 13 88 2E 50"});
    EXPECT_EQ(drive.transport.pacedSends, 1);
    EXPECT_TRUE(edit.Sent());
    edit.ClearSent();
    EXPECT_TRUE(ui.messages.empty());

    drive.sim.InjectFault({.kind = drivesim::FaultKind::Exception, .exceptionCode = 0x54});
    edit.OnEnter("20");
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Set frequency value error!"});
    EXPECT_TRUE(edit.Sent()) << "set when the write starts";
}

TEST_F(FrequencyEdit, RefusalsSendNothing) {
    EXPECT_TRUE(edit.CheckRange("60.000001"));
    EXPECT_FALSE(edit.CheckRange("60.01"));
    host.lower = 100;
    EXPECT_FALSE(edit.CheckRange("0"));
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages.back(), "Frequency value beyond the range!");

    ui.messages.clear();
    host.frequencyEntry = false;
    edit.OnEnter("20");
    edit.OnKillFocus("20", true);  // the focus the message box took
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Frequency command source selection error!"});
    host.frequencyEntry = true;
    edit.OnKillFocus("20", false);  // to another window: nothing
    EXPECT_TRUE(drive.Frames().empty());
}

}  // namespace
