// The graph monitor's picture command as the user meets it: the save dialog
// answered with a path, ".bmp" added to a bare name, the question before an
// existing file is replaced, and a picture that cannot be written named with
// its reason.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <fstream>

#include "answer_files.h"
#include "r640/monitor/trend_items.h"
#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "r640_drive.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "support/test_folder.h"

using namespace r640;

namespace {

class R640GraphPicture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Every text of the bundle, and the graph monitor's dialogs once.
        const std::string bundle = FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/";
        ASSERT_TRUE(LoadStringBundle(bundle));
        static const bool dialogs = wxXmlResource::Get()->Load(bundle + "graph-dialogs.xrc");
        ASSERT_TRUE(dialogs);
    }
    void SetUp() override {
        InstallUiServices(&ui);
        fields.m_stations = {1};
        InitTrendSettings(project);
        dialog = new CGraphMonitorDlg(nullptr, {&drive.transport, &fields, &project, [] {}, {}});
        dialog->SetClientSize(800, 500);
        dialog->Show();
        wxYield();
    }
    void TearDown() override {
        dialog->Destroy();
        wxYield();
        InstallUiServices(nullptr);
    }
    // The picture command with the save dialog answered by `path`.
    void SavePicture(const std::string& path) {
        AnswerFiles answer(path);
        dialog->OnSaveBitmap();
        EXPECT_EQ(answer.asked, 1);
    }

    HeadlessUiServices ui;
    R640Drive drive;
    LinkFields fields;
    ProjectValues project;
    TestFolder folder;
    CGraphMonitorDlg* dialog = nullptr;
};

TEST_F(R640GraphPicture, ABareNameBecomesABitmapTheImageLoaderReads) {
    SavePicture(folder.File("chart"));
    const std::string path = folder.File("chart.bmp");
    ASSERT_TRUE(std::filesystem::exists(path));
    wxImage loaded;
    ASSERT_TRUE(loaded.LoadFile(path, wxBITMAP_TYPE_BMP));
    EXPECT_EQ(loaded.GetSize(), dialog->GetClientSize());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(std::filesystem::directory_iterator(folder.Path())->path(), path) << "no file left beside it";
}

TEST_F(R640GraphPicture, AnExistingFileIsReplacedOnlyAfterYes) {
    const std::string path = folder.Write("old.bmp", "old");
    for (bool yes : {false, true}) {
        ui.questions.clear();
        ui.answer = yes;
        SavePicture(path);
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_NE(ui.questions[0].find(path), std::string::npos) << ui.questions[0];
        EXPECT_EQ(std::filesystem::file_size(path) == 3, !yes) << "the old file is three bytes";
    }
}

TEST_F(R640GraphPicture, APictureThatCannotBeWrittenSaysWhy) {
    // A folder where the picture would go: replacing it is agreed, but fails.
    const std::string path = folder.File("chart.bmp");
    std::filesystem::create_directory(path);
    std::ofstream(path + "/inside") << "kept";
    SavePicture(path);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind(LoadString(61563), 0), 0u) << ui.messages[0];
    EXPECT_GT(ui.messages[0].size(), LoadString(61563).size() + 1) << "the reason follows";
    EXPECT_TRUE(std::filesystem::exists(path + "/inside"));
}

}  // namespace
