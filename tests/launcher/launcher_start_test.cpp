// The launcher's start-up work against real parts: the simulated drive on a
// pseudo terminal answers (or fails) the model read, and stub configurators
// in a temporary launcher tree record what they were started with.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <deque>
#include <filesystem>

#include "drivesim/drive_sim.h"
#include "launcher/launcher_core.h"
#include "launcher/launcher_strings.h"
#include "launcher_tree.h"
#include "shared/base/program_folder.h"
#include "shared/base/settings_files.h"
#include "shared/base/string_table.h"
#include "shared/link/transport_holder.h"
#include "support/frame_text.h"
#include "support/ordinary_user.h"
#include "support/queued_ui.h"
#include "support/reply_timeouts.h"

using namespace launcher;
using namespace std::chrono_literals;

namespace {

// Drives a LauncherCore through its public calls and judges it by what it leaves behind: the texts
// in ui.messages, the hide and show counts, the simulated drive's request log, and the stubs'
// records in the tree. A start ends only when the core has seen its program end, so a test calls
// WaitForEnd, which pumps the queued UI, before it reads a record. Work the core posts stays in
// `posted` until RunPosted runs it, which lets a test look at the time between the two.
class LauncherStart : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/launcher/Z7ozi/strings-launcher.txt"));
        InstallUiServices(&ui);
        SetProgramFolder(tree.Folder());
        // The three callbacks are hide, show and post. The first two only count, so a test can
        // tell a window that was never hidden from one hidden and shown again.
        core.SetWindow({[this] { ++hides; }, [this] { ++shows; },
                        [this](std::function<void()> work) { posted.push_back(std::move(work)); }});
        transport.SetPacedPause(std::chrono::milliseconds(0));
        transport.SetReplyTimeout(kReplyPatienceMs);
    }
    void TearDown() override {
        // A stub may still be running when a test stops early. Its end is waited for while the UI
        // services are still installed and the core and tree still exist.
        WaitForEnd();
        InstallUiServices(nullptr);
    }
    // Returns the pseudo terminal's path, which the tests use as the port name. The drive lives in
    // `sim`, so a second call would replace the first drive.
    std::string StartDrive(uint16_t series) {
        drivesim::Options options;
        options.seriesCode = series;
        sim = std::make_unique<drivesim::DriveSim>(options);
        return sim->StartPty();
    }
    LauncherLinkSettings Settings(const std::string& port) {
        LauncherLinkSettings settings;
        settings.portName = port;
        return settings;
    }
    // The 32776 road once its dialog opened the port with these settings.
    void LinkAsTheDialogDoes(const LauncherLinkSettings& settings) {
        std::string message;
        // A failed ASSERT leaves only this helper: LinkFromDialog is then not called, but the
        // calling test goes on.
        ASSERT_TRUE(OpenLinkPort(transport, settings, &message)) << message;
        core.LinkFromDialog(true, settings);
    }
    bool WaitForEnd() {
        // Gives false if the core is still busy after 20 s, so tests assert the result, while
        // TearDown only waits.
        return ui.PumpUntil([this] { return !core.Busy(); }, 20s);
    }
    void RunPosted() {
        while (!posted.empty()) {
            // The work is taken out of the queue before it runs, so work that posts more work
            // finds the queue in order, and the loop runs that too.
            auto work = std::move(posted.front());
            posted.pop_front();
            work();
        }
    }
    // The stub appends a record for each run, so the last "handover=" starts the latest one, and
    // the text from there to the end is that run's hand-over alone. Gives "" when the stub has not
    // run.
    std::string Handover(int command) {
        const std::string runs = tree.Runs(command);
        const size_t start = runs.rfind("handover=");
        return start == std::string::npos ? "" : runs.substr(start);
    }

    // Members are built in this order and destroyed in reverse. The tree comes first, so its
    // run-time and user folders are set before the core exists and are put back after it is gone;
    // the core refers to the transport, so it must stay below it.
    LauncherTree tree;
    QueuedUi ui;
    CTransportHolder transport;
    LauncherCore core{transport};
    std::unique_ptr<drivesim::DriveSim> sim;
    std::deque<std::function<void()>> posted;
    int hides = 0, shows = 0;
};

TEST_F(LauncherStart, ALinkedQ730StartsItsConfiguratorWithTheLinkThenPlainly) {
    const std::string pty = StartDrive(0x0420);
    LinkAsTheDialogDoes(Settings(pty));
    ASSERT_EQ(sim->RequestLog().size(), 1u);
    // One Modbus read: station 01, function 03, register 252F, count 0001, then the CRC with its
    // low byte first.
    EXPECT_EQ(FrameText(sim->RequestLog()[0].bytes), "01 03 25 2F 00 01 BE CF");
    // The port is closed as soon as the link call returns, because the configurator opens the same
    // port itself.
    EXPECT_FALSE(transport.IsOpen());
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Handover(kCmdStartQ730), "handover=present\n2\n" + pty + "\n19200\n801\n1\n0\n<end>\n");
    EXPECT_EQ(core.m_nModelCode, 0x0420);
    EXPECT_FALSE(core.m_bHandoverPending);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(tree.Runs(kCmdStartR640), "");

    // The first start used up the pending link, so the same command now hands over mode 0, with no
    // settings.
    core.OnStart(kCmdStartQ730);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Handover(kCmdStartQ730), "handover=present\n0\n<end>\n");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LauncherStart, TheStubIsStartedWithItsPathAloneInTheLaunchersFolder) {
    core.OnStart(kCmdStartR640);
    ASSERT_TRUE(WaitForEnd());
    const std::string runs = tree.Runs(kCmdStartR640);
    EXPECT_NE(runs.find("argc=1\nargv0=" + tree.ProgramPath(kCmdStartR640) + "\n"), std::string::npos)
        << runs;
    // The expected folder is this test process's own working folder, which the stub inherits.
    EXPECT_NE(runs.find("cwd=" + std::filesystem::current_path().string() + "\n"), std::string::npos);
    // The stub deletes the hand-over once it has read it.
    EXPECT_FALSE(std::filesystem::exists(tree.HandoverFile()));
}

TEST_F(LauncherStart, TheLinkSettingsAreKeptAndSavedOnlyWhenTheDriveAnswered) {
    const std::string pty = StartDrive(0x0100);
    LauncherLinkSettings settings = Settings(pty);
    settings.baud = 38400;
    settings.mainsIndex = 1;
    LinkAsTheDialogDoes(settings);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Handover(kCmdStartR640), "handover=present\n2\n" + pty + "\n38400\n801\n1\n1\n<end>\n");
    // The saved file holds the same five lines as the hand-over, without the mode line before
    // them.
    EXPECT_EQ(tree.UserFiles().Read("comfile.ini"), pty + "\n38400\n801\n1\n1\n");
    EXPECT_FALSE(std::filesystem::exists(tree.Files().File("comfile.ini")))
        << "the launcher's folder is not written";
}

// The settings of a link that worked, refused by the user's folder: the user
// is told which file and why.
TEST_F(LauncherStart, ASettingsSaveTheFolderRefusesIsTold) {
    ASSERT_EQ(chmod(tree.UserFiles().Path().c_str(), 0555), 0);
    const std::string expected =
        SettingsNotSavedMessage(tree.UserFiles().File("comfile.ini") + ": Permission denied");
    // Root is not held back by permission bits, so the save has to run as an ordinary user for
    // mode 0555 to refuse it. The messages are compared inside the call, and only 0 or 1 comes
    // back.
    const int result = RunAsOrdinaryUser([&] {
        core.SavePortSettings();
        return ui.messages == std::vector<std::string>{expected} ? 0 : 1;
    });
    EXPECT_EQ(result, 0) << "expected only: " << expected;
}

TEST_F(LauncherStart, AFailedModelReadClosesThePortAndStartsNothing) {
    const struct {
        drivesim::FaultKind kind;
        const char* name;
    } faults[] = {
        {drivesim::FaultKind::Exception, "exception"},
        {drivesim::FaultKind::Silence, "silence"},
        {drivesim::FaultKind::BadCrc, "bad CRC"},
    };
    const std::string pty = StartDrive(0x0420);
    transport.SetReplyTimeout(kSilentDriveTimeoutMs);
    for (const auto& fault : faults) {
        drivesim::Fault spoil;
        spoil.kind = fault.kind;
        spoil.exceptionCode = 2;
        sim->InjectFault(spoil);
        ui.messages.clear();
        LauncherLinkSettings settings = Settings(pty);
        settings.station = 5;
        settings.baud = 9600;
        // The kept and the tried settings must differ for the checks below to tell them apart:
        // station 1 against 5, and the default speed 19200 against 9600.
        core.m_settings.station = 1;
        LinkAsTheDialogDoes(settings);
        EXPECT_EQ(ui.messages, std::vector<std::string>{LoadString(kStrNoModelReply)}) << fault.name;
        EXPECT_FALSE(transport.IsOpen()) << fault.name;
        EXPECT_FALSE(core.m_bHandoverPending) << fault.name;
        // The dialog's settings are kept for the dialog alone, until a link works.
        EXPECT_EQ(core.m_settings.station, 1) << fault.name;
        EXPECT_EQ(core.m_settings.baud, 19200) << fault.name;
        EXPECT_EQ(core.DialogSettings().station, 5) << fault.name;
        EXPECT_EQ(core.DialogSettings().baud, 9600) << fault.name;
    }
    EXPECT_FALSE(core.Busy());
    EXPECT_EQ(tree.Runs(kCmdStartQ730), "");
    EXPECT_FALSE(std::filesystem::exists(tree.UserFiles().File("comfile.ini")));
}

TEST_F(LauncherStart, SavedSettingsWithAnUnknownModelStartTheR640Configurator) {
    // 0x0101 matches no known model, and the core then falls back to the R640 configurator instead
    // of refusing.
    const std::string pty = StartDrive(0x0101);
    core.m_settings = Settings(pty);
    core.LinkWithSavedSettings();
    EXPECT_FALSE(transport.IsOpen());
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Handover(kCmdStartR640), "handover=present\n2\n" + pty + "\n19200\n801\n1\n0\n<end>\n");
    EXPECT_FALSE(core.m_bHandoverPending);
    // Only a link made from the dialog writes the file; saved settings that worked are not saved
    // again.
    EXPECT_FALSE(std::filesystem::exists(tree.UserFiles().File("comfile.ini")));
}

// A drive that did not answer on station 5 leaves "Link with Saved Settings"
// on the station of the last link that worked.
TEST_F(LauncherStart, SavedSettingsKeepTheStationOfTheLastLinkThatWorked) {
    const std::string pty = StartDrive(0x0420);
    transport.SetReplyTimeout(kSilentDriveTimeoutMs);
    LauncherLinkSettings tried = Settings(pty);
    tried.station = 5;
    LinkAsTheDialogDoes(tried);  // the simulated drive answers station 1 alone
    ASSERT_EQ(ui.messages, std::vector<std::string>{LoadString(kStrNoModelReply)});
    // Station 1 answers: its replies are waited for however busy the machine.
    transport.SetReplyTimeout(kReplyPatienceMs);
    // The failed link left m_settings alone, so the port name has to be filled in here. The
    // station is still the default 1, which the hand-over below shows.
    core.m_settings.portName = pty;
    ui.messages.clear();
    core.LinkWithSavedSettings();
    ASSERT_TRUE(WaitForEnd());
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    EXPECT_EQ(Handover(kCmdStartQ730), "handover=present\n2\n" + pty + "\n19200\n801\n1\n0\n<end>\n");
}

// The settings handed on are those the port took: a pseudo terminal takes
// the open that changes its speed and drops parity, which the configurator's
// own open of the same port then refuses.
TEST_F(LauncherStart, SettingsThePortDidNotTakeAreNotHandedOn) {
    const std::string pty = StartDrive(0x0420);
    core.m_settings = Settings(pty);
    // Parity 2 is even, as the expected message names it.
    core.m_settings.parity = 2;
    core.LinkWithSavedSettings();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              LoadString(kStrPortNotOpened) + "\nthe port " + pty + " did not take parity even");
    EXPECT_FALSE(transport.IsOpen());
    EXPECT_FALSE(core.m_bHandoverPending);
    EXPECT_FALSE(core.Busy());
    EXPECT_EQ(tree.Runs(kCmdStartQ730), "");
}

TEST_F(LauncherStart, SavedStationZeroIsRefusedBeforeThePortOpens) {
    const std::string pty = StartDrive(0x0420);
    core.m_settings = Settings(pty);
    // Station 0 is the Modbus broadcast address, which no drive answers, so a model read sent
    // there could only time out.
    core.m_settings.station = 0;
    core.LinkWithSavedSettings();
    EXPECT_EQ(ui.messages, std::vector<std::string>{LoadString(62357)});
    EXPECT_TRUE(sim->RequestLog().empty());
    EXPECT_FALSE(transport.IsOpen());
    EXPECT_FALSE(core.Busy());
}

TEST_F(LauncherStart, APortThatCannotOpenIsToldWithTheSystemsReason) {
    core.m_settings = Settings("/dev/ferrowen-no-such-port");
    core.LinkWithSavedSettings();
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind with position 0 looks at the start alone, so this is a prefix test. The system's own
    // wording is left open; the next check only asks that some text follows the line break.
    EXPECT_EQ(ui.messages[0].rfind(LoadString(kStrPortNotOpened) + "\n", 0), 0u) << ui.messages[0];
    EXPECT_GT(ui.messages[0].size(), LoadString(kStrPortNotOpened).size() + 1);
    EXPECT_FALSE(core.Busy());
}

TEST_F(LauncherStart, AProjectStartsItsConfiguratorWithItsPathUnchanged) {
    // The name holds a space, letters outside ASCII and an extension in mixed case: the path must
    // arrive byte for byte, and "Rf7" must still find the R640 program.
    const std::string project = tree.Files().Write("мой проект.Rf7", "");
    EXPECT_TRUE(core.OpenProjectFile(project));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Handover(kCmdStartR640), "handover=present\n1\n" + project + "\n<end>\n");
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(shows, 1);
}

// The hand-over's format is fixed for every program the launcher starts,
// also for the S950 and T820 programs outside the suite that read it: each
// mode writes its lines and nothing else, byte for byte.
TEST_F(LauncherStart, EachModeWritesExactlyItsLinesForEveryProgram) {
    // These values all differ from the defaults (19200, 801, station 1, mains 0), so a field left
    // at its default would show in the hand-over.
    core.m_settings.portName = "/dev/ttyUSB3";
    core.m_settings.baud = 38400;
    core.m_settings.dataBits = 7;
    core.m_settings.parity = 2;
    core.m_settings.stopBits = 2;
    core.m_settings.station = 12;
    core.m_settings.mainsIndex = 1;
    for (const ConfiguratorEntry& entry : DefaultConfigurators()) {
        SCOPED_TRACE(entry.program);
        // The tree holds only the R640 and Q730 stubs at first; this puts one in place for the
        // other programs too.
        tree.Install(entry.command, LAUNCHER_STUB_CONFIGURATOR);
        core.OnStart(entry.command);
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(Handover(entry.command), "handover=present\n0\n<end>\n");

        // Setting the flag by hand stands in for a link that worked, so no drive is needed.
        // OnStart uses it up, which is why it is set again for each program.
        core.m_bHandoverPending = true;
        core.OnStart(entry.command);
        ASSERT_TRUE(WaitForEnd());
        // 722 is 7 data bits, parity 2 and 2 stop bits, followed by station 12 and mains index 1.
        EXPECT_EQ(Handover(entry.command), "handover=present\n2\n/dev/ttyUSB3\n38400\n722\n12\n1\n<end>\n");

        // A program without a project extension cannot be reached by OpenProjectFile.
        if (entry.extension.empty()) continue;
        const std::string project = tree.Files().Write("проект 1." + entry.extension, "");
        EXPECT_TRUE(core.OpenProjectFile(project));
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(Handover(entry.command), "handover=present\n1\n" + project + "\n<end>\n");
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LauncherStart, ProjectsThatNameNoProgramOrDoNotExistStartNothing) {
    core.m_bHandoverPending = true;
    // In turn: an extension no program has, a file that does not exist, and a file with no
    // extension. Writing the last one also creates the folder "folder.rf7", used below.
    for (const std::string& path : {tree.Files().Write("project.tf8", ""), tree.Files().File("missing.qpc"),
                                    tree.Files().Write("folder.rf7/x", "")}) {
        EXPECT_FALSE(core.OpenProjectFile(path)) << path;
    }
    // The name carries a known extension but is a folder, so the extension alone must not be
    // enough to start a program.
    const std::string folder = tree.Files().File("folder.rf7");
    EXPECT_FALSE(core.OpenProjectFile(folder));
    EXPECT_FALSE(core.Busy());
    EXPECT_TRUE(ui.messages.empty());
    // The project route leaves a pending link alone.
    EXPECT_TRUE(core.m_bHandoverPending);
}

TEST_F(LauncherStart, AProjectPathWithALineBreakIsRefused) {
    // A file name may hold a line break here, but the hand-over gives the path one line, so this
    // path would be read back cut off after "two".
    const std::string project = tree.Files().Write("two\nlines.qpc", "");
    EXPECT_FALSE(core.OpenProjectFile(project));
    EXPECT_EQ(ui.messages, std::vector<std::string>{LoadString(kStrProjectPathLineBreak)});
    EXPECT_EQ(tree.Runs(kCmdStartQ730), "");
}

// The hand-over written for a program that did not start is removed, so that
// no later start of another program takes it.
TEST_F(LauncherStart, AProgramThatIsNotThereIsToldWithItsPath) {
    core.m_bHandoverPending = true;
    core.m_settings.portName = "TCPIP";
    core.OnStart(kCmdStartS950);
    EXPECT_FALSE(std::filesystem::exists(tree.HandoverFile()));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(LoadString(kStrProgramNotStarted)), std::string::npos);
    EXPECT_NE(ui.messages[0].find("M7-6600 Ferrowen/M7-6600 Ferrowen: No such file"), std::string::npos)
        << ui.messages[0];
    // The window is hidden only for a program that did start; otherwise nothing would end to bring
    // it back.
    EXPECT_EQ(hides, 0);
    EXPECT_FALSE(core.Busy());

    const std::string project = tree.Files().Write("old.spc", "");
    ui.messages.clear();
    EXPECT_FALSE(core.OpenProjectFile(project));
    ASSERT_EQ(ui.messages.size(), 1u);
    // The project route tells the same kind of failure with a different text than OnStart, and
    // also returns false.
    EXPECT_EQ(ui.messages[0].rfind(LoadString(kStrCreateProcessFailed), 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(tree.HandoverFile()));
}

TEST_F(LauncherStart, AFailedHandOverIsToldAndTheProgramStartsAnyway) {
    // A folder in the file's place: no file can be put there.
    std::filesystem::create_directory(tree.HandoverFile());
    core.OnStart(kCmdStartQ730);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(LoadString(kStrHandoverWriteFailed)), std::string::npos);
    EXPECT_NE(ui.messages[0].find(tree.HandoverFile()), std::string::npos) << ui.messages[0];
    // The stub counts only a regular file as a hand-over, so the folder in its place is recorded
    // as missing.
    EXPECT_NE(tree.Runs(kCmdStartQ730).find("handover=missing"), std::string::npos);
}

TEST_F(LauncherStart, AStartWhileOneIsPostedOrRunningIsIgnored) {
    // The hold must be in place before the start, or the stub could end before the checks made
    // while it runs.
    tree.Hold(kCmdStartQ730);
    EXPECT_TRUE(core.PostStart(kCmdStartQ730));
    // The first start is only queued at this point, and that already blocks a second one.
    EXPECT_FALSE(core.PostStart(kCmdStartQ730));
    RunPosted();
    EXPECT_TRUE(core.Busy());
    EXPECT_FALSE(core.PostStart(kCmdStartR640));
    EXPECT_FALSE(core.OpenProjectFile(tree.Files().Write("a.qpc", "")));
    EXPECT_TRUE(posted.empty());
    // The stub must be released before the wait: held, it runs for up to 30 s, longer than the 20
    // s WaitForEnd allows.
    tree.Release(kCmdStartQ730);
    ASSERT_TRUE(WaitForEnd());
    const std::string runs = tree.Runs(kCmdStartQ730);
    // A second run would append a second "argc=", and the first and last positions would then
    // differ.
    EXPECT_EQ(runs.find("argc="), runs.rfind("argc=")) << runs;
    EXPECT_EQ(tree.Runs(kCmdStartR640), "");
    EXPECT_EQ(shows, 1);
}

}  // namespace
