// The progress window of a Read all on a slow line, as a user and a screen
// reader meet it while the command waits for the drive (the simulated drive
// on 127.0.0.1 holding the reply to the first read of a group): the windows
// it covers are greyed, it is not; its bar shows how far the read has come,
// as the X server shows it and as a screen reader reads it; and a screen
// reader names it by the step it shows.
#include <gtest/gtest.h>
#include <wx/gauge.h>
#include <wx/image.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "by_user.h"
#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "linked_drive.h"
#include "q730/shell/ui/main_frame.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/gui/accessibility_bus.h"
#include "support/gui/input_while_held.h"
#include "support/gui/scripted_dialogs.h"
#include "support/gui/user_input.h"

using namespace q730;
namespace user = user_input;

namespace {

// The groups a Read all reads before group 24, the last: 00 to 18 and 20 to 24.
constexpr int kGroupsRead = 24;

// The first read of a group's registers (function 3, the group's number the
// address's high byte).
std::function<bool(const std::vector<uint8_t>&)> ReadOfGroup(int group) {
    return [group](const std::vector<uint8_t>& request) {
        return request.size() >= 4 && request[1] == 0x03 && request[2] == group;
    };
}

// What the X server shows of the bar: along the row where the bar is drawn
// (the theme draws it thinner than its window), the pixels that have the
// colour of the fill, taken at the middle of the part that `fraction` fills,
// where that colour differs from the colour of the part it leaves empty; 0
// when no row has two such colours (no fill).
int FilledPixels(const wxImage& bar, double fraction) {
    if (!bar.IsOk() || bar.GetWidth() < 8) return 0;
    const int width = bar.GetWidth();
    const auto alike = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24;
    };
    int filled = 0;
    for (int y = 0; y < bar.GetHeight(); ++y) {
        const auto colour = [&](int x) {
            return std::array<int, 3>{bar.GetRed(x, y), bar.GetGreen(x, y), bar.GetBlue(x, y)};
        };
        const std::array<int, 3> fill = colour(static_cast<int>(width * fraction / 2));
        const std::array<int, 3> empty = colour(static_cast<int>(width * (1 + fraction) / 2));
        if (alike(fill, empty)) continue;
        int row = 0;
        for (int x = 0; x < width; ++x) row += alike(colour(x), fill) ? 1 : 0;
        filled = std::max(filled, row);
    }
    return filled;
}

// A look at the progress window while the drive holds the reply to a
// group's first read.
struct Look {
    int group = 0;
    int position = 0;  // the groups read before it: the bar's step
    // Taken on the window thread, from the X server and the toolkit.
    std::string shownText;
    bool takesInput = false;
    int filled = 0;
    int barWidth = 0;
    // Taken by a screen reader.
    ReadStates read;
    std::atomic<bool> readDone{false};
    bool looked = false;
};

class ProgressDuringWaits : public WithAccessibilityBus, public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running());
        ASSERT_TRUE(s.StartWithProject(33));
        ASSERT_TRUE(user::WaitUntilReady(s.Frame()));
        ASSERT_TRUE(LinkToSimulatedDrive(s, sim));
        // A held reply lasts as long as the screen reader takes to read.
        s.App().Transport().SetReplyTimeout(static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(2 * user::kPatience).count()));
        s.Frame().Shell().stations = {1};
        s.Frame().Document()->Modify(false);
    }
    void TearDown() override {
        if (s.App().MainFrame()) s.App().Transport().Close();
    }

    // Whether the drive holds the reply to the first read of `group`.
    bool Holds(int group) const {
        if (!sim.HoldsAReply()) return false;
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        return !log.empty() && ReadOfGroup(group)(log.back().bytes);
    }

    GuiSession s;
    drivesim::DriveSim sim{drivesim::Options{.modelCode = 33}};
};

// Read all chosen from the Drive menu with the keys, its station and what to
// read confirmed with a click on OK; the drive holds the reply to the first
// read of group 03 and then of group 10. Meanwhile the progress window takes its look
// from the X server, and a screen reader reads it: it is not greyed (its
// contents take input in the toolkit, nothing in it is insensitive to the
// reader), its bar is filled to the groups read (3 and 10 of 24) on the
// screen and to the reader, and its name is the step it shows.
TEST_F(ProgressDuringWaits, TheProgressWindowOfAReadAllStaysLiveAndFillsAsTheGroupsGo) {
    StateReader reader;
    std::vector<std::unique_ptr<Look>> looks;
    for (const int group : {3, 10}) {
        looks.push_back(std::make_unique<Look>());
        looks.back()->group = looks.back()->position = group;
        sim.InjectFault({.kind = drivesim::FaultKind::HoldReply, .when = ReadOfGroup(group)});
    }
    CProgressDlg& progress = s.Frame().Progress();
    std::vector<std::thread> readers;
    std::vector<std::unique_ptr<SendWhileHeld>> holds;
    // Each hold is watched for from the end of the one before, the user's
    // patience counted from there.
    std::function<void(size_t)> watch = [&](size_t i) {
        Look* at = looks[i].get();
        holds.push_back(std::make_unique<SendWhileHeld>(
            InputWhileHeld{"a screen reader's look",
                           [&, at] {
                               // The reader waits for the program's answers,
                               // which come from the wait's passes.
                               readers.emplace_back([&reader, at] {
                                   at->read = reader.Read("progress bar");
                                   at->readDone = true;
                               });
                               return true;
                           }},
            [this, at] { return Holds(at->group); },
            [&, i] {
                sim.ReleaseReply();
                if (i + 1 < looks.size()) watch(i + 1);
            },
            [&progress, at] {
                if (!at->readDone) return false;
                if (!at->looked) {
                    // By now the wait's passes have painted the window.
                    at->looked = true;
                    at->shownText = Std(progress.m_strText);
                    at->takesInput = user::Observe(progress).takesInput;
                    const wxRect bar = progress.m_ctlProgress->GetScreenRect();
                    at->barWidth = bar.width;
                    at->filled =
                        FilledPixels(user::ScreenImage(bar), static_cast<double>(at->position) / kGroupsRead);
                    (void)user::SaveScreen(
                        ScreenshotPath("q730-progress-during-read-all-" + std::to_string(at->group)));
                }
                return true;
            }));
    };
    watch(0);
    s.dialogs.Expect(PressButton(wxID_OK));  // the station
    s.dialogs.Expect(PressButton(wxID_OK));  // the parameters only
    s.dialogs.Expect(PressKey(WXK_RETURN));  // the read is complete
    ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), "Drive", "Read from Drive..."));
    // The read's holds last as long as the screen reader takes.
    EXPECT_TRUE(RunLoopFor([&] { return s.dialogs.Pending() == 0u; }, 4 * user::kPatience))
        << "the read's dialogs did not come";
    for (std::thread& thread : readers) thread.join();
    ASSERT_FALSE(s.dialogs.texts.empty());
    EXPECT_EQ(s.dialogs.texts.back(), "The read is complete.");

    ASSERT_EQ(holds.size(), looks.size());
    for (size_t i = 0; i < looks.size(); ++i) {
        const Look& look = *looks[i];
        SCOPED_TRACE("held at group " + std::to_string(look.group));
        EXPECT_TRUE(holds[i]->Sent()) << "the drive did not hold the group's read";
        ASSERT_TRUE(look.looked);
        EXPECT_EQ(look.shownText, "Reading parameters " + std::string(look.group < 10 ? "0" : "") +
                                      std::to_string(look.group) + "-XX");
        EXPECT_TRUE(look.takesInput) << "greyed with the windows it covers";
        const double fraction = static_cast<double>(look.position) / kGroupsRead;
        EXPECT_NEAR(look.filled, look.barWidth * fraction, 4 + look.barWidth / 20.0)
            << "of a bar " << look.barWidth << " pixels wide";
        ASSERT_TRUE(look.read.found) << "the screen reader found no progress window";
        EXPECT_EQ(look.read.name, look.shownText) << "the name a screen reader reads";
        EXPECT_EQ(look.read.insensitive, std::vector<std::string>{}) << "greyed to a screen reader";
        ASSERT_EQ(look.read.values.size(), 1u);
        EXPECT_NEAR(look.read.values.front(), fraction, 1e-3);
    }
}

}  // namespace
