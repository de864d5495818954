// The shell's small tables and texts: element letters, project tree, command
// table, status panes, hyperlink messages, recent files.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "q730/shell/command_table.h"
#include "q730/shell/element_letters.h"
#include "q730/shell/project_tree.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/status_panes.h"
#include "shared/base/hyperlink_errors.h"
#include "shared/base/recent_files.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

// The letters are indexed by kind - 1: kind 1 is 'I', kind 8 is 'i', kind 14 is 'f'. Zero and
// anything above 14 give a space, up to the largest 32-bit value.
TEST(ElementLetters, KindsOneToFourteen) {
    const std::string letters = "IQMTCGFiqmtcgf";
    for (uint32_t kind = 1; kind <= 14; ++kind) EXPECT_EQ(ElementLetterFromKind(kind), letters[kind - 1]);
    for (uint32_t kind : {0u, 15u, 16u, 255u, 0xFFFFFFFFu})
        EXPECT_EQ(ElementLetterFromKind(kind), ' ') << kind;
}

// Four fixed items come first, then 24 parameter groups whose data runs on from 1002. The group
// index is the data less 1002, so 1025 gives 23. It is a position and not the group's number:
// there is no group 19, so position 19 is "20-XX".
TEST(ProjectTree, ItemsInOrderWithTheirData) {
    const auto items = ProjectTreeItems();
    ASSERT_EQ(items.size(), 28u);
    EXPECT_EQ(items[0].data, 0);
    EXPECT_EQ(items[0].parentData, -1);
    EXPECT_EQ(items[1].data, 1);
    EXPECT_EQ(items[2].data, 1000);
    EXPECT_EQ(items[3].data, 1001);
    EXPECT_EQ(items[4].text, "00-XX");
    EXPECT_EQ(items[4].data, 1002);
    EXPECT_EQ(items[22].text, "18-XX");
    EXPECT_EQ(items[23].text, "20-XX");
    EXPECT_EQ(items[27].text, "24-XX");
    EXPECT_EQ(items[27].data, 1025);
    for (size_t i = 4; i < items.size(); ++i) EXPECT_EQ(items[i].parentData, 1001);
    EXPECT_EQ(GroupIndexOfTreeItem(1002), 0);
    EXPECT_EQ(GroupIndexOfTreeItem(1025), 23);
    EXPECT_EQ(GroupIndexOfTreeItem(1001), -1);
    EXPECT_TRUE(IsExpandedTreeItem(1001));
    EXPECT_FALSE(IsExpandedTreeItem(1000));
}

// Ids and names must be unique over the whole table, pictures only within their toolbar. Toolbar 0
// means that the command has no picture to check.
TEST(CommandTable, IdsNamesAndPicturesAreConsistent) {
    std::set<int> ids;
    std::set<std::string> names;
    std::map<int, std::set<int>> images;
    for (const ShellCommand& c : ShellCommands()) {
        EXPECT_TRUE(ids.insert(c.id).second) << c.id;
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        if (c.toolbar != 0) {
            EXPECT_TRUE(images[c.toolbar].insert(c.image).second) << c.name;
        }
    }
    for (const auto& [toolbar, used] : images) {
        // The set is sorted and holds no repeats, so a first picture of 0 and a last one of size -
        // 1 prove an unbroken run. Pictures 0, 1 and 3 would fail: the last is 3, the size less
        // one is 2.
        EXPECT_EQ(*used.begin(), 0) << toolbar;
        EXPECT_EQ(*used.rbegin(), static_cast<int>(used.size()) - 1) << toolbar << ": pictures leave a gap";
    }
    // An accelerator must name a command of the table, or its keys would lead nowhere.
    for (const ShellAccelerator& a : ShellAccelerators())
        EXPECT_NE(FindShellCommand(a.command), nullptr) << a.keys;
}

TEST(ShellStrings, TheBundleHasEveryTextTheShellShows) {
    std::string error;
    ASSERT_TRUE(LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin", &error)) << error;
    const int numbers[] = {kStrMainTitle,     kStrDocTemplate,   kStrPaneProject,    kStrPaneFirmware,
                           kStrPaneLabel2,    kStrNotConnected,  kStrPaneModel,      kStrPaneStation,
                           kStrProfileVendor, kStrPortNotOpened, kStrCommFailed,     kStrHelpName,
                           kStrHelpMissing,   kStrProjectBar,    kStrProjectTab,     kStrSaveCaption,
                           kStrSaveQuestion,  kStrConnected,     kStrLadderTitle,    kStrParamTitle,
                           kStrOpenFilter,    kStrSaveFilter,    kStrTreeRoot,       kStrTreeProject,
                           kStrTreeLadder,    kStrTreeParams,    kStrStopAutoRefresh};
    // A number without a text is expected to come back as "#" and the number, so a difference from
    // that shows the text is in the bundle.
    for (int id : numbers) EXPECT_NE(LoadString(id), "#" + std::to_string(id));
    for (const ShellCommand& c : ShellCommands()) {
        // The ladder editor's edit commands are keys only; the editor brings their texts.
        if (c.toolbar == 0 && std::string(c.name).rfind("ID_LADDER_", 0) == 0) continue;
        EXPECT_NE(LoadString(c.id), "#" + std::to_string(c.id)) << c.name;
        EXPECT_FALSE(CommandTip(c.id).empty()) << c.name;
    }
    // The texts the program quotes as they stand.
    EXPECT_EQ(LoadString(kStrMainTitle), "Q730-Ferrowen V0.31");
    EXPECT_EQ(LoadString(kStrPaneProject), "none.qpc");
    EXPECT_EQ(LoadString(kStrProfileVendor), "Ambrel");
    EXPECT_EQ(LoadString(kStrHelpName), "Q730Help");
    EXPECT_EQ(LoadString(kStrStopAutoRefresh),
              "PC software is under auto-refresh,Please stop auto-refresh first!");
}

// The label is the pane's default text up to its last colon, and the value replaces what follows:
// "State: a: b" with "Run" gives "State: a:Run". Panes 0 and 3 show the value alone, as does a
// default text without a colon. Panes 0 to 4 begin with a space, pane 5 does not.
TEST(StatusPanes, TextsWithTheirLabels) {
    EXPECT_EQ(*PaneText(0, "a.qpc", "none.qpc"), " a.qpc");
    EXPECT_EQ(*PaneText(1, "1.44", "Ver:x.x"), " Ver:1.44");
    EXPECT_EQ(*PaneText(2, "Run", "State: a: b"), " State: a:Run");
    EXPECT_EQ(*PaneText(3, "Connected", "Not connected"), " Connected");
    EXPECT_EQ(*PaneText(4, "Q730-2001-H", "Model: ----"), " Model:Q730-2001-H");
    EXPECT_EQ(*PaneText(4, "X", "no colon"), " X");
    EXPECT_EQ(*PaneText(5, "3", "ID:"), "ID:3");
    // Only panes 0 to 5 exist; an index on either side gives no text at all.
    EXPECT_FALSE(PaneText(6, "x", "").has_value());
    EXPECT_FALSE(PaneText(-1, "x", "").has_value());
}

TEST(StatusPanes, WidthsFromTheScreenWidth) {
    // The shares are a seventh, a tenth, a sixth, a tenth, a seventh and a sixth of the width,
    // each rounded down: 1024 / 7 gives 146. Together they take 836, which leaves 188 free.
    const std::array<int, 6> at1024{146, 102, 170, 102, 146, 170};
    EXPECT_EQ(PaneWidths(1024), at1024);
    struct Case {
        const char* name;
        int width;
        std::array<int, 6> least;
        std::array<int, 6> widths;
    };
    // `least` is the room each pane's text needs. Missing room comes first from the free part,
    // then from the panes with most to spare: in the third case pane 2 goes from 170 to 158, while
    // pane 5, equally wide, keeps its width. When nothing can be given, each pane still gets its
    // least width, even if the sum of 600 is wider than the screen's 300.
    const Case cases[] = {
        {"every pane has its room", 1280, {100, 80, 60, 110, 100, 60}, {182, 128, 213, 128, 182, 213}},
        // 24 more for the link pane, from the 188 no pane takes.
        {"the link pane from the free part", 1024, {0, 0, 0, 126, 0, 0}, {146, 102, 170, 126, 146, 170}},
        // 200 more: the 188 free, then 12 from a pane with most to spare.
        {"beyond the bar", 1024, {0, 0, 0, 302, 0, 0}, {146, 102, 158, 302, 146, 170}},
        {"no room to give", 300, {100, 100, 100, 100, 100, 100}, {100, 100, 100, 100, 100, 100}},
    };
    for (const Case& c : cases) EXPECT_EQ(PaneWidths(c.width, c.least), c.widths) << c.name;
}

// A code without a text of its own is shown by its number, so the user still has something to
// report.
TEST(HyperlinkErrors, KnownAndUnknownCodes) {
    EXPECT_EQ(HyperlinkErrorText(2), "Unable to open hyperlink:\n\nThe specified file was not found.");
    EXPECT_EQ(HyperlinkErrorText(31),
              "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename "
              "extension.");
    EXPECT_EQ(HyperlinkErrorText(77), "Unable to open hyperlink:\n\nUnknown Error (77) occurred.");
    EXPECT_EQ(HyperlinkErrorText(kHyperlinkNoBrowser),
              "Unable to open hyperlink:\n\nNo program to open web pages was found\n(no web browser is "
              "installed).");
}

// Adding a listed path moves it to the front instead of repeating it: after the second "/b" the
// list is /b, /c, /a, and "/d" then pushes "/a" out of the three places. An index past the end
// removes nothing. Assign keeps the given order, drops empty and repeated texts and stops at the
// limit, so "/w" is left out.
TEST(RecentFiles, NewestFirstWithoutRepeats) {
    RecentFileList list(3);
    for (const char* p : {"/a", "/b", "/c", "/b", "/d"}) list.Add(p);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/d", "/b", "/c"}));
    list.Remove(1);
    list.Remove(7);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/d", "/c"}));
    list.Assign({"/x", "", "/y", "/x", "/z", "/w"});
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/x", "/y", "/z"}));
}

// Names a file may have are read back; texts a menu line cannot show are not.
TEST(RecentFiles, ReadsEveryNameAMenuLineShows) {
    // Eight places for seven texts, so a missing one was refused and not pushed out. Tab, line
    // feed, carriage return and the zero character are refused; other control characters stay.
    RecentFileList list(8);
    list.Assign({"/a\x1B[1m.qpc", "/b\x7F.qpc", "/c\x01.qpc", "/d\t.qpc", "/e\n.qpc", "/f\r.qpc",
                 std::string("/g\0.qpc", 7)});
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/a\x1B[1m.qpc", "/b\x7F.qpc", "/c\x01.qpc"}));
}

// The owner writes the list when it is told of a change: every change that
// Add and Remove make is told, once, and nothing else.
TEST(RecentFiles, ChangesAreToldOnce) {
    struct Step {
        const char* what;
        std::function<void(RecentFileList&)> act;
        int told;
    };
    const Step steps[] = {
        {"a new path", [](RecentFileList& l) { l.Add("/c"); }, 1},
        {"the first path again", [](RecentFileList& l) { l.Add("/a"); }, 0},
        {"a listed path moved up", [](RecentFileList& l) { l.Add("/b"); }, 1},
        {"an empty path", [](RecentFileList& l) { l.Add(""); }, 0},
        {"an entry removed", [](RecentFileList& l) { l.Remove(0); }, 1},
        {"an index past the end", [](RecentFileList& l) { l.Remove(9); }, 0},
        {"the list read again", [](RecentFileList& l) { l.Assign({"/x"}); }, 0},
    };
    // Each step gets a list of its own, filled before the callback is set, so that only the step's
    // own changes are counted.
    for (const Step& step : steps) {
        RecentFileList list(3);
        list.Assign({"/a", "/b"});
        int told = 0;
        list.OnChange([&told] { ++told; });
        step.act(list);
        EXPECT_EQ(told, step.told) << step.what;
    }
}

// Paths of more than 30 characters lose folders from the left: "/.../plant-a/pump-3.qpc" has 23,
// and keeping "/projects" too would make 32. The file name itself is not cut, so a long name
// stands alone and may pass the limit, as the one of 33 characters does.
TEST(RecentFiles, MenuTextsStayShort) {
    EXPECT_EQ(AbbreviatePath("/home/u/p.qpc"), "/home/u/p.qpc");
    EXPECT_EQ(AbbreviatePath("/home/engineer/projects/plant-a/pump-3.qpc"), "/.../plant-a/pump-3.qpc");
    EXPECT_EQ(AbbreviatePath("/home/engineer/a-very-long-project-file-name.qpc"),
              "a-very-long-project-file-name.qpc");
    for (const char* p :
         {"/home/engineer/projects/plant-a/pump-3.qpc", "/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p.qpc"})
        EXPECT_LE(AbbreviatePath(p).size(), 30u) << p;
    // The label counts from 1 and puts "&" before the digit to make it the menu key; an "&" in the
    // path is doubled so that it shows as a character.
    EXPECT_EQ(RecentMenuLabel(0, "/tmp/R&D.qpc"), "&1 /tmp/R&&D.qpc");
    EXPECT_EQ(RecentMenuLabel(7, "/p.qpc"), "&8 /p.qpc");
}

}  // namespace
