// Start-up of the real program: without its bundle, with a project on the
// command line, with each hand-over mode of the launcher, the simulated drive
// answering over a pseudo terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/statusbr.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "q730/document/q730_doc.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/profile_text.h"
#include "shared/ui/assert_output.h"
#include "shared/ui/wx_text.h"
#include "support/special_files.h"

using namespace q730;

namespace fs = std::filesystem;

namespace {

// A project file of the given model, written by the document itself.
std::string MakeProject(const TestFolder& folder, const std::string& name, int modelCode) {
    ProjectFrameState frame;
    frame.modelCode = modelCode;
    CQ730Doc doc(frame);
    const std::string path = folder.File(name);
    EXPECT_TRUE(doc.SaveProject(path));
    return path;
}

struct RunResult {
    int status = -1;
    std::string errors;
    double seconds = 0;
};

// Runs a program file and collects its exit status and error output.
RunResult RunProgram(const std::string& program) {
    RunResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.errors.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

TEST(ProgramStart, WithoutItsBundleEndsAtOnceWithOneLine) {
    TestFolder folder;
    const std::string copy = folder.File("M7-H4100 Ferrowen");
    fs::copy_file(StagedProgramFolder() + "M7-H4100 Ferrowen", copy);
    fs::permissions(copy, fs::perms::owner_all);
    const RunResult run = RunProgram(copy);
    EXPECT_NE(run.status, 0);
    EXPECT_LT(run.seconds, 10.0);
    ASSERT_FALSE(run.errors.empty());
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    EXPECT_NE(run.errors.find("Uiskin"), std::string::npos) << run.errors;
}

TEST(ProgramStart, OpensTheProjectOfTheCommandLine) {
    GuiSession s;
    const std::string path = MakeProject(s.Work(), "pump 7.qpc", 46);
    ASSERT_TRUE(s.Start({path + "/dde"}));
    CMainFrame& f = s.Frame();
    EXPECT_EQ(f.Shell().projectPath, path);
    EXPECT_EQ(f.Shell().mode, 1);
    EXPECT_EQ(f.Shell().viewKind, 1);
    EXPECT_EQ(f.Shell().groupShown, -1);
    ASSERT_NE(f.GetParamFrame(), nullptr);
    EXPECT_EQ(f.GetPlcFrame(), nullptr);
    EXPECT_EQ(Pane(s, 0), " pump 7.qpc");
    EXPECT_EQ(Pane(s, 4), " Model:M7-Н4100-075H");
    EXPECT_NE(Std(f.GetTitle()).find("[pump 7.qpc]"), std::string::npos);
    EXPECT_TRUE(f.IsShown());
    EXPECT_EQ(s.App().RecentFiles().Entries().front(), path);
}

TEST(ProgramStart, WithoutArgumentsShowsNoProject) {
    GuiSession s;
    ASSERT_TRUE(s.Start());
    EXPECT_EQ(s.Frame().Document(), nullptr);
    EXPECT_EQ(s.Frame().Shell().mode, -1);
    EXPECT_EQ(Pane(s, 0), "none.qpc");
    EXPECT_EQ(Pane(s, 3), "Not connected");
}

class Handover : public ::testing::Test {
protected:
    // A hand-over of exactly these lines, as the launcher writes it.
    void Hand(const std::string& lines) { session.RunFolder().Write("curfile.ini", lines); }
    bool HandoverGone() const {
        return !fs::exists(fs::symlink_status(session.RunFolder().File("curfile.ini")));
    }
    std::string PortSettingsFile() const {
        return session.ConfigFolder().Read(std::string(GuiSession::kUserFolder) + "qcomfile.ini");
    }
    // A hand-over of mode 2 to a simulated drive (station 3, model 46,
    // firmware 1.44) on a pseudo terminal; the terminal's name.
    std::string HandALinkToADrive() {
        drivesim::Options options;
        options.stations = {3};
        options.modelCode = 46;
        options.firmwareWord = 144;
        drive = std::make_unique<drivesim::DriveSim>(options);
        const std::string port = drive->StartPty();
        Hand("2\n" + port + "\n19200\n812\n3\n77\n");
        return port;
    }

    GuiSession session;
    std::unique_ptr<drivesim::DriveSim> drive;
};

TEST_F(Handover, ModeZeroAndOtherLinesChangeNothing) {
    Hand("3\n/x.qpc\n");
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(HandoverGone());
    EXPECT_EQ(session.Frame().Document(), nullptr);
}

TEST_F(Handover, ModeOneOpensTheProject) {
    const std::string path = MakeProject(session.Work(), "handed.qpc", 1);
    Hand("1\n" + path + "\n");
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(HandoverGone());
    EXPECT_EQ(session.Frame().Shell().projectPath, path);
    EXPECT_NE(session.Frame().GetParamFrame(), nullptr);
}

// A handed project that does not open: the box says so over the main window,
// with the focus, and Enter closes it.
TEST_F(Handover, ModeOneWithAFileThatIsNoProject) {
    const std::string junk = session.Work().Write("junk.qpc", "not a project");
    Hand("1\n" + junk + "\n");
    session.dialogs.Expect(PressKey(WXK_RETURN, "startup-open-failed"));
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    ASSERT_EQ(session.dialogs.texts.size(), 1u);
    EXPECT_EQ(session.dialogs.texts[0].rfind("The file cannot be opened", 0), 0u) << session.dialogs.texts[0];
    EXPECT_EQ(session.Frame().Document(), nullptr);
}

TEST_F(Handover, ModeOneWithoutPathOpensNothing) {
    Hand("1\n\n");
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(HandoverGone());
    EXPECT_EQ(session.Frame().Document(), nullptr);
}

TEST_F(Handover, ModeTwoLinksToTheDriveAndStartsAProject) {
    const std::string port = HandALinkToADrive();
    ASSERT_TRUE(session.Start());
    CMainFrame& f = session.Frame();
    EXPECT_TRUE(HandoverGone());
    EXPECT_TRUE(f.Drive().connected);
    EXPECT_EQ(f.Drive().frame.modelCode, 46);
    EXPECT_EQ(f.Drive().frame.secondModelWord, 77);
    EXPECT_FLOAT_EQ(f.Drive().firmware, 1.44f);
    EXPECT_EQ(f.Shell().stations, (StationList{3}));
    ASSERT_NE(f.Document(), nullptr);
    EXPECT_EQ(f.Shell().viewKind, 0);
    EXPECT_NE(f.GetPlcFrame(), nullptr);
    EXPECT_EQ(Pane(session, 1), " Ver:1.44");
    EXPECT_EQ(Pane(session, 3), " Connected");
    EXPECT_EQ(Pane(session, 4), " Model:M7-Н4100-075H");
    EXPECT_EQ(Pane(session, 5), "ID:3");
    EXPECT_EQ(PortSettingsFile(), port + "\n4\n111\n3\n");
    const auto log = drive->RequestLog();
    ASSERT_FALSE(log.empty());
    const std::vector<uint8_t> probe(log[0].bytes.begin(), log[0].bytes.begin() + 6);
    EXPECT_EQ(probe, (std::vector<uint8_t>{3, 0x03, 0x0D, 0x00, 0x00, 0x02}));
    EXPECT_TRUE(session.App().Transport().IsOpen());
}

TEST_F(Handover, ModeTwoWithASilentDriveClosesThePort) {
    drivesim::DriveSim sim;
    const std::string port = sim.StartPty();
    sim.InjectFault({drivesim::FaultKind::Silence, 0, 0, 1, 0, 0, -1});
    Hand("2\n" + port + "\n9600\n812\n1\n0\n");
    session.dialogs.Expect(PressButton(wxID_CANCEL));
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(HandoverGone());
    ASSERT_EQ(session.dialogs.texts.size(), 1u);
    EXPECT_EQ(session.dialogs.texts[0], "The drive did not answer correctly.");
    EXPECT_FALSE(session.Frame().Drive().connected);
    EXPECT_FALSE(session.App().Transport().IsOpen());
    EXPECT_EQ(session.Frame().Document(), nullptr);
}

TEST_F(Handover, ModeTwoWithAPortThatDoesNotOpen) {
    Hand("2\n/dev/ferrowen-no-such-port\n115200\n813\n1\n0\n");
    // Over the maximised main window, with the focus, as the user meets it.
    session.dialogs.Expect(PressButton(wxID_CANCEL, "startup-port-error"));
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(HandoverGone());
    ASSERT_EQ(session.dialogs.texts.size(), 1u);
    EXPECT_EQ(session.dialogs.texts[0].rfind("Failed to open the port!\n", 0), 0u)
        << session.dialogs.texts[0];
    EXPECT_GT(session.dialogs.texts[0].size(), std::string("Failed to open the port!\n").size());
    EXPECT_EQ(session.Frame().Document(), nullptr);
    // 115200 is none of the six rates: the baud index stays; 8, odd parity are taken.
    EXPECT_EQ(PortSettingsFile(), "/dev/ferrowen-no-such-port\n3\n110\n1\n");
}

// A hand-over left by a start that failed long ago (the launcher of an
// older version, a killed start) opens nothing: it is named and deleted.
TEST_F(Handover, AStaleFileIsNamedDeletedAndOpensNothing) {
    const std::string path = MakeProject(session.Work(), "old.qpc", 1);
    Hand("1\n" + path + "\n");
    const std::string file = session.RunFolder().File("curfile.ini");
    const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    session.dialogs.Expect(PressButton(wxID_CANCEL));
    ASSERT_TRUE(session.Start());
    ASSERT_EQ(session.dialogs.texts.size(), 1u);
    EXPECT_NE(session.dialogs.texts[0].find("older than a start takes"), std::string::npos)
        << session.dialogs.texts[0];
    EXPECT_TRUE(HandoverGone());
    EXPECT_EQ(session.Frame().Document(), nullptr);
}

// A refused file is named in a box over the main window, as the R640 does.
TEST_F(Handover, ARefusedFileIsNamedDeletedAndIgnored) {
    Hand("2\n/etc/passwd\n9600\n812\n1\n0\n");
    session.dialogs.Expect(PressButton(wxID_CANCEL, "startup-handover-refused"));
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    ASSERT_EQ(session.dialogs.texts.size(), 1u);
    EXPECT_EQ(session.dialogs.texts[0].rfind("curfile.ini: hand-over: the port", 0), 0u)
        << session.dialogs.texts[0];
    EXPECT_TRUE(HandoverGone());
    EXPECT_EQ(session.Frame().Document(), nullptr);
    EXPECT_FALSE(
        fs::exists(session.ConfigFolder().File(std::string(GuiSession::kUserFolder) + "qcomfile.ini")));
}

// Settings files that cannot be read (the port settings a FIFO, the device
// list past its bound, the profile a folder): one message at start names
// each, with the Enter key the user closes it, and the link of the hand-over
// writes none of them over.
TEST_F(Handover, ALinkKeepsTheSettingsFilesThatCannotBeRead) {
    HandALinkToADrive();
    const std::string folder = session.ConfigFolder().File(GuiSession::kUserFolder);
    fs::create_directories(folder);
    ASSERT_EQ(mkfifo((folder + "qcomfile.ini").c_str(), 0600), 0);
    std::ofstream(folder + "wx4comfile.ini").put('x');
    const uintmax_t large = 30u << 20;
    fs::resize_file(folder + "wx4comfile.ini", large);
    fs::create_directory(folder + "M7-H4100 Ferrowen.conf");
    session.dialogs.Expect(PressKey(WXK_RETURN, "startup-unreadable-settings"));
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.Frame().Drive().connected);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    ASSERT_EQ(session.dialogs.texts.size(), 1u);
    const std::string& text = session.dialogs.texts[0];
    for (const char* name : {"M7-H4100 Ferrowen.conf", "qcomfile.ini", "wx4comfile.ini"})
        EXPECT_EQ(text.find(folder + name + ": "), text.rfind(folder + name + ": "))
            << name << " once: " << text;
    EXPECT_NE(text.find(folder + "qcomfile.ini: not a regular file (a FIFO)"), std::string::npos) << text;
    EXPECT_NE(text.find(folder + "wx4comfile.ini: "), std::string::npos) << text;
    EXPECT_NE(text.find(folder + "M7-H4100 Ferrowen.conf: Is a directory"), std::string::npos) << text;
    session.Stop();
    EXPECT_EQ(fs::symlink_status(folder + "qcomfile.ini").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::file_size(folder + "wx4comfile.ini"), large);
    EXPECT_TRUE(fs::is_directory(folder + "M7-H4100 Ferrowen.conf"));
}

}  // namespace

namespace {

// Profiles of every kind a user may find in the program's settings folder:
// the program reaches its window without the toolkit's debug box (which the
// test run counts as a failure), with what could be read of the file.
std::string RandomBytes(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::string ProfilePath(const GuiSession& session) {
    const std::string path =
        session.ConfigFolder().File(std::string(GuiSession::kUserFolder) + "M7-H4100 Ferrowen.conf");
    fs::create_directories(fs::path(path).parent_path());
    return path;
}

const std::string kKeptProfile = "[My File List]\nMyFile1=/tmp/kept.qpc\n";

// The profile's text is made when its case runs: every start of the test
// program registers every case, and a 20 MB text copied at each start (the
// tests' registration copies a case several times) cost the program a second
// of processor time at every start, in the tests that do not use it as well.
struct ProfileCase {
    const char* name;
    std::string (*text)();
    std::vector<std::string> recent;  // the recent projects read
    bool told = false;                // the file named in a message at start
};

void PrintTo(const ProfileCase& c, std::ostream* out) {
    *out << c.name;
}

// One program start a case: the toolkit keeps its first display for good.
class DamagedProfileStart : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(DamagedProfileStart, TheProgramStartsWithWhatCanBeRead) {
    GuiSession session;
    std::ofstream(ProfilePath(session), std::ios::binary) << GetParam().text();
    if (GetParam().told) session.dialogs.Expect(PressKey(WXK_RETURN));
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    EXPECT_TRUE(session.Frame().IsShown());
    EXPECT_EQ(session.App().RecentFiles().Entries(), GetParam().recent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedProfileStart,
    ::testing::Values(
        ProfileCase{"an entry without a key", [] { return "=x\n" + kKeptProfile; }, {"/tmp/kept.qpc"}},
        ProfileCase{"the mark of a fixed entry alone", [] { return "!=x\n" + kKeptProfile; }, {"/tmp/kept.qpc"}},
        ProfileCase{"a backslash and a stray quote",
                    [] { return kKeptProfile + "MyFile2=a\\\nMyFile3=\"b\"c\n"; },
                    {"/tmp/kept.qpc"}},
        ProfileCase{"a group given twice",
                    [] { return kKeptProfile + "[My File List]\nMyFile2=/tmp/x.qpc\n"; },
                    {"/tmp/kept.qpc"}},
        ProfileCase{"random bytes", [] { return RandomBytes(64 * 1024); }, {}},
        ProfileCase{"random bytes after what can be read",
                    [] { return kKeptProfile + RandomBytes(4096); },
                    {"/tmp/kept.qpc"}},
        ProfileCase{"an entry that cannot be a path",
                    [] { return kKeptProfile + "MyFile2=/tmp/" + std::string(5000, 'x') + "\n"; },
                    {"/tmp/kept.qpc"}},
        ProfileCase{"recent names with an escape and a delete",
                    [] { return std::string("[My File List]\nMyFile1=/tmp/a\x1B[1m.qpc\nMyFile2=/tmp/b\x7F.qpc\n"); },
                    {"/tmp/a\x1B[1m.qpc", "/tmp/b\x7F.qpc"}},
        ProfileCase{"a recent entry of 20 MB",
                    [] { return kKeptProfile + "MyFile2=" + std::string(20 << 20, 'x') + "\n"; },
                    {},
                    true}),
    [](const ::testing::TestParamInfo<ProfileCase>& param) { return "Case" + std::to_string(param.index); });

class SpecialProfileStart : public ::testing::TestWithParam<size_t> {};

// A FIFO, a folder, a device or a file past the bound in the profile's
// place is not waited on, is named in a message at start, and is not
// replaced when the recent projects change.
TEST_P(SpecialProfileStart, TheFileIsNotWaitedOnNorReplaced) {
    const SpecialFile special = SpecialFiles(kMaxProfileBytes)[GetParam()];
    SCOPED_TRACE(special.name);
    GuiSession session;
    const std::string path = ProfilePath(session);
    ASSERT_TRUE(special.make(path));
    const auto type = fs::symlink_status(path).type();
    session.dialogs.Expect(PressKey(WXK_RETURN));
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.Frame().IsShown());
    ASSERT_EQ(session.dialogs.texts.size(), 1u);
    EXPECT_NE(session.dialogs.texts[0].find(path + ": "), std::string::npos) << session.dialogs.texts[0];
    const std::string project = MakeProject(session.Work(), "p.qpc", 1);
    ASSERT_TRUE(session.Frame().OpenProjectFile(project));
    session.Stop();
    EXPECT_EQ(fs::symlink_status(path).type(), type) << "a file that could not be read is kept";
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialProfileStart, ::testing::Range<size_t>(0, SpecialFiles(0).size()));

// A profile that is a link (a dotfile manager's) stays a link; the recent
// projects are written to its target under their key names.
TEST(LinkedProfile, TheLinkIsKeptAndItsTargetWritten) {
    GuiSession session;
    TestFolder dotfiles;
    const std::string target = dotfiles.Write("q730.conf", "[My File List]\nMyFile1=/tmp/old.qpc\n");
    const std::string path =
        session.ConfigFolder().File(std::string(GuiSession::kUserFolder) + "M7-H4100 Ferrowen.conf");
    fs::create_directories(fs::path(path).parent_path());
    fs::create_symlink(target, path);
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.App().RecentFiles().Entries(), std::vector<std::string>{"/tmp/old.qpc"});
    const std::string project = MakeProject(session.Work(), "new.qpc", 1);
    ASSERT_TRUE(session.Frame().OpenProjectFile(project));
    session.Stop();
    EXPECT_TRUE(fs::is_symlink(path));
    // Under the key names the toolkit writes (a blank of a name escaped).
    EXPECT_EQ(dotfiles.Read("q730.conf"),
              "[My\\ File\\ List]\nMyFile1=" + project + "\nMyFile2=/tmp/old.qpc\n");
}

// A FIFO named on the command line: the window comes up and says that the
// file cannot be opened and why, instead of waiting on it for good.
TEST(ProgramStart, AFifoOnTheCommandLineIsRefusedWithItsReason) {
    GuiSession s;
    const std::string fifo = s.Work().File("fifo.qpc");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    s.dialogs.Expect(PressKey(WXK_RETURN, "startup-fifo"));
    ASSERT_TRUE(s.Start({fifo}));
    EXPECT_EQ(s.dialogs.Pending(), 0u);
    ASSERT_EQ(s.dialogs.texts.size(), 1u);
    EXPECT_NE(s.dialogs.texts[0].find(fifo + "\nnot a regular file (a FIFO)"), std::string::npos)
        << s.dialogs.texts[0];
    EXPECT_EQ(s.Frame().Document(), nullptr);
    EXPECT_TRUE(s.Frame().IsShown());
}

}  // namespace

namespace {

// The shipped programs send a failed check of the toolkit to the error
// output as one line, where its debug box would stop the user's work (and
// its Stop button end the program). Run in a child: the handler is the
// process's own.
TEST(ShippedProgram, AFailedToolkitCheckGoesToTheErrorOutput) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        SendWxChecksToErrorOutput(kProgramName);
        wxFAIL_MSG("a check that fails");
        _exit(0);
    }
    close(pipeFds[1]);
    std::string errors;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        errors.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program goes on";
    EXPECT_EQ(errors.rfind("M7-H4100 Ferrowen: wx check failed: ", 0), 0u) << errors;
    EXPECT_NE(errors.find("a check that fails\n"), std::string::npos) << errors;
}

}  // namespace
