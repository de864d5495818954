// The save question before a command drops the shown project, answered by
// the user through the X server: Yes, then a save that does not happen (its
// file chooser left by Escape, or its file that cannot be written) ends the
// command, and the unsaved edit stays in the project.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "by_user.h"
#include "gui_session.h"
#include "q730/document/q730_doc.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "support/gui/user_input.h"

using namespace q730;
namespace user = user_input;
namespace fs = std::filesystem;

namespace {

class SaveFirstByUser : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.Start());
        ASSERT_TRUE(user::WaitUntilReady(s.Frame()));
        s.dialogs.Expect(AnswerModelSelect(0, CModelSelectDlg::kParameterProject));
        s.Command(cmd::FileNew);
        ASSERT_NE(s.Frame().Document(), nullptr);
    }

    // The set value of 00-17 in the shown project.
    std::string& Value0017() {
        CQ730Doc& doc = s.Frame().Document()->Core();
        return doc.Groups().at(0).entries.at(static_cast<size_t>(doc.ParamIndex(0, 17))).setValue;
    }

    GuiSession s;
};

// File > New and File > Open with 00-17 edited: Yes to the save question,
// then the save does not happen. No model choice or file chooser of the
// command follows (the dialog script fails on any), and the project shown is
// the edited one, still marked changed.
TEST_F(SaveFirstByUser, ASaveThatDoesNotHappenEndsTheCommand) {
    const std::string folder = s.Work().File("site");
    const struct {
        const char* item;
        bool saved;  // the project has a file, which cannot be written now
    } cases[] = {{"New", false}, {"Open...", false}, {"New", true}, {"Open...", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.saved ? ", its file unwritable" : ", Save As left"));
        if (c.saved && s.Frame().Shell().projectPath.empty()) {
            // The project's folder goes away and a plain file takes its name.
            fs::create_directory(folder);
            s.dialogs.Expect(AnswerFileDialog(folder + "/pump.qpc"));
            s.Command(cmd::FileSaveAs);
            ASSERT_EQ(s.Frame().Shell().projectPath, folder + "/pump.qpc");
            fs::rename(folder, s.Work().File("moved"));
            s.Work().Write("site", "");
        }
        CQ730WxDoc* shown = s.Frame().Document();
        Value0017() = "33.3";
        shown->Modify(true);
        s.dialogs.Expect(PressButton(wxID_YES, "SaveFirstByUser.save-question"));
        bool left = c.saved;
        std::string chooserFolder;
        if (c.saved) {
            s.dialogs.Expect(PressButton(wxID_CANCEL, "SaveFirstByUser.save-failed"));
        } else {
            s.dialogs.Expect(user::LeaveFileChooser(&chooserFolder, &left));
        }
        const size_t told = s.dialogs.texts.size();
        ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), "File", c.item));
        // The next case's answers would meet this case's dialogs.
        ASSERT_TRUE(user::WaitFor([&] { return s.dialogs.Pending() == 0u && left; }, "the save's dialogs"));
        // Whatever the command would show next comes within these events.
        PumpEvents(20);
        EXPECT_EQ(s.dialogs.texts.size(), told + (c.saved ? 2u : 1u));
        // A command that went on has dropped the project `shown` points to.
        ASSERT_EQ(s.Frame().Document(), shown);
        EXPECT_TRUE(shown->IsModified());
        EXPECT_EQ(Value0017(), "33.3");
    }
}

}  // namespace
