// How the R640 program starts: a project on the command line, the
// launcher's hand-over file, the recent projects, and New through the model
// slot.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "r640/document/model_table.h"
#include "r640/shell/command_table.h"
#include "r640/shell/ui/configurator_app.h"
#include "r640/shell/ui/main_frame.h"
#include "r640_session.h"

using namespace r640;

namespace {

// A saved project of the shipped data files.
std::string SaveProject(const R640Session& session, const std::string& name) {
    // The document is built and saved directly, without the window, so the project file can exist
    // before the program under test starts.
    ProjectValues values;
    values.m_strProgramFolder = session.ProgramFolder().Path() + "/";
    CR640Doc document(values);
    document.OnNewDocument();
    // This set value marks the file: a test that finds "1" in group 0, entry 2 after opening knows
    // the saved values were loaded.
    document.Groups()[0].m_entries[2].m_strSet = "1";
    const std::string path = session.Work().File(name);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
    // compile only in functions returning void.
    EXPECT_TRUE(document.SaveTo(path)) << document.LastError();
    return path;
}

TEST(R640Startup, OpensTheProjectOfTheCommandLine) {
    R640Session session;
    ASSERT_TRUE(session.Start({SaveProject(session, "line.rf7")}));
    // ASSERT stops the test here, since the next line dereferences the pointer.
    ASSERT_NE(session.Frame().Document(), nullptr);
    EXPECT_EQ(session.Frame().Document()->Groups()[0].m_entries[2].m_strSet, "1");
    EXPECT_EQ(StatusPane(session, 0), "File name:line.rf7");
}

// A FIFO named on the command line: the window comes up and names the file
// and why it cannot be opened, instead of waiting on it for good.
TEST(R640Startup, AFifoOnTheCommandLineIsRefusedWithItsReason) {
    R640Session session;
    const std::string fifo = session.Work().File("fifo.rf7");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The answer is queued before Start because the message comes up while the program is
    // starting.
    session.dialogs.Expect(AnswerErrorDialog());
    ASSERT_TRUE(session.Start({fifo}));
    ASSERT_EQ(session.dialogs.texts.size(), 1u);
    EXPECT_NE(session.dialogs.texts[0].find("fifo.rf7: not a regular file (a FIFO)"), std::string::npos)
        << session.dialogs.texts[0];
    EXPECT_TRUE(session.Frame().IsShown());
}

// Settings files that cannot be read (the port settings a FIFO, the device
// list a folder, the profile past its bound): one message at start names
// each, with the Enter key the user closes it, and none is written over.
TEST(R640Startup, NamesTheSettingsFilesItCannotReadOnceAndKeepsThem) {
    R640Session session;
    // File names are appended to this string without a separator, so it has to end in a slash.
    const std::string folder = session.ConfigFolder().File(R640Session::kUserFolder);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(mkfifo((folder + "rcomfile.ini").c_str(), 0600), 0);
    std::filesystem::create_directory(folder + "wx4comfile.ini");
    // The temporary stream closes at the end of the statement, so the one byte is on disk before
    // the file is resized below.
    std::ofstream(folder + "M7-6300 Ferrowen.conf").put('x');
    // 1u << 20 is 1,048,576 bytes; resize_file fills the added length with zeros.
    const uintmax_t large = 1u << 20;
    std::filesystem::resize_file(folder + "M7-6300 Ferrowen.conf", large);
    session.dialogs.Expect(PressKey(WXK_RETURN, "r640-unreadable-settings"));
    ASSERT_TRUE(session.Start());
    // No answer left over and exactly one text recorded: together they show that the three files
    // share a single message.
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    ASSERT_EQ(session.dialogs.texts.size(), 1u);
    const std::string& text = session.dialogs.texts[0];
    EXPECT_NE(text.find(folder + "rcomfile.ini: not a regular file (a FIFO)"), std::string::npos) << text;
    EXPECT_NE(text.find(folder + "wx4comfile.ini: Is a directory"), std::string::npos) << text;
    EXPECT_NE(text.find(folder + "M7-6300 Ferrowen.conf: "), std::string::npos) << text;
    // As a link saves them.
    session.App().SavePortSettings();
    // The files are examined only after the program has ended, so a write made while closing would
    // be noticed too.
    session.Stop();
    EXPECT_EQ(std::filesystem::symlink_status(folder + "rcomfile.ini").type(),
              std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "wx4comfile.ini"));
    // An unchanged size shows that the profile was neither truncated nor replaced by a shorter
    // one.
    EXPECT_EQ(std::filesystem::file_size(folder + "M7-6300 Ferrowen.conf"), large);
}

TEST(R640Startup, HandOverModeOneOpensTheProject) {
    R640Session session;
    // Line one is the mode, line two the project path. The stream is a temporary, so the file is
    // complete before Start.
    std::ofstream(session.RunFolder().File("curfile.ini")) << "1\n"
                                                           << SaveProject(session, "handed.rf7") << "\n";
    ASSERT_TRUE(session.Start());
    ASSERT_NE(session.Frame().Document(), nullptr);
    EXPECT_EQ(StatusPane(session, 0), "File name:handed.rf7");
    // The hand-over file is used up by the start, so the next start does not open the same project
    // again.
    EXPECT_FALSE(std::filesystem::exists(session.RunFolder().File("curfile.ini")));
}

TEST(R640Startup, ADamagedHandOverFileIsNamedAndNothingElseHappens) {
    R640Session session;
    // The mode is 2 here, and the line after it carries further text behind COM3, which makes the
    // file unacceptable.
    std::ofstream(session.RunFolder().File("curfile.ini")) << "2\nCOM3;rm -rf /\n9600\n801\n1\n0\n";
    session.dialogs.Expect(AnswerErrorDialog());
    ASSERT_TRUE(session.Start());
    ASSERT_EQ(session.dialogs.texts.size(), 1u);
    EXPECT_NE(session.dialogs.texts[0].find("curfile.ini"), std::string::npos) << session.dialogs.texts[0];
    // Neither a link nor a project may result, so no part of the damaged file has been acted on.
    EXPECT_EQ(session.Frame().Fields().m_bLinked, 0);
    EXPECT_EQ(session.Frame().Document(), nullptr);
}

TEST(R640Startup, RecentProjectsOpenAndAMissingOneLeavesTheList) {
    R640Session session;
    const std::string kept = SaveProject(session, "kept.rf7");
    const std::string gone = SaveProject(session, "gone.rf7");
    ASSERT_TRUE(session.Start({kept}));
    ASSERT_TRUE(session.Frame().OpenProjectFile(gone));
    // The file is removed only after it was opened, so its entry is already in the list when the
    // file disappears.
    std::filesystem::remove(gone);
    session.Pump();
    // The newest project comes first: gone was opened after kept.
    ASSERT_EQ(session.App().RecentFiles().Entries(), (std::vector<std::string>{gone, kept}));
    session.dialogs.Expect(AnswerErrorDialog());
    session.Command(cmd::FirstRecentFile);
    // The failed open drops only the missing entry, and kept moves up to first place.
    EXPECT_EQ(session.App().RecentFiles().Entries(), std::vector<std::string>{kept});
    // The failed open leaves the current project in the window, here the one whose file was
    // removed.
    EXPECT_EQ(StatusPane(session, 0), "File name:gone.rf7");
    // The same command now reaches kept, because the list has shifted by one.
    session.Command(cmd::FirstRecentFile);
    EXPECT_EQ(StatusPane(session, 0), "File name:kept.rf7");
}

TEST(R640Startup, NewTakesTheModelAndBaseFrequencyOfTheModelSlot) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    std::string capacity;
    // The expected name is taken from the model table; capacity is only the output argument the
    // call requires.
    const std::string model = LookupModelName(1205, capacity);
    session.Frame().Hooks().selectModel = [&](const HookContext&) {
        // The blanks around the name must be trimmed: the document is expected to hold the bare
        // name. The 1 is the base frequency checked below.
        return std::optional<ModelChoice>(ModelChoice{"  " + model + " ", 1});
    };
    session.Command(cmd::FileNew);
    ASSERT_NE(session.Frame().Document(), nullptr);
    EXPECT_EQ(session.Frame().Values().m_strModel, model);
    EXPECT_EQ(session.Frame().Values().m_nBaseFreq, 1);
    EXPECT_EQ(StatusPane(session, 3), "Model:" + model);
    // An empty optional stands for a choice that was cancelled. This also replaces the hook that
    // refers to the local model.
    session.Frame().Hooks().selectModel = [](const HookContext&) { return std::optional<ModelChoice>(); };
    const CR640Doc* shown = session.Frame().Document();
    session.Command(cmd::FileNew);
    // The same pointer means that the cancelled New kept the open document instead of building
    // another.
    EXPECT_EQ(session.Frame().Document(), shown);
}

}  // namespace
