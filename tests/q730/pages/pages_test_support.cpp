/*
 * Builds the page and group engines over a simulated drive and works them for the tests. Link()
 * has to run first, since pages and groups are built on the document and drive objects it makes.
 * Transmit() and Press() clear the request log and the messages before they act, so what Writes()
 * and MessagesButUnwritten() return afterwards belongs to that one action.
 */
#include "pages_test_support.h"

#include <mutex>

#include "q730/link/link_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"

void LoadPageStrings() {
    // The strings are loaded once for the whole test program, so a file that fails to load is
    // reported only in the first test that links.
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char* file : {"strings-pages.txt", "strings-pages2.txt", "strings-pages-14-24.txt"}) {
            std::string error;
            const std::string path = std::string(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin/") + file;
            if (!LoadStringTable(path, &error)) ADD_FAILURE() << error;
        }
    });
}

std::string Text(int id, std::initializer_list<std::string> arguments) {
    return FillText(LoadString(id), arguments);
}

void PagesFixture::Link(const DriveSetup& setup) {
    // Users go before what they use: pages and group are built on pageDocument and pageDrive,
    // which are built on the drive.
    pages.clear();
    group.reset();
    pageDrive.reset();
    pageDocument.reset();
    // The old drive uninstalls its user-interface services: it goes first.
    drive.reset();
    drive = std::make_unique<LinkedDrive>(setup);
    LoadPageStrings();
    drive->ui.answer = false;
    pageDrive = std::make_unique<Q730PageDrive>(drive->session, drive->transfer);
    pageDocument = std::make_unique<Q730PageDocument>(
        *drive->document, [this](int index) { changedGroups.push_back(index); }, [this](int index) { repainted.push_back(index); });
}

ParaPageCore& PagesFixture::Page(const PageTable& table) {
    pages.push_back(std::make_unique<ParaPageCore>(table, Q730PageProfile(), *pageDocument, *pageDrive));
    pages.back()->Fill();
    return *pages.back();
}

GroupCore& PagesFixture::Group(int groupIndex, int startRow) {
    group = std::make_unique<GroupCore>(*GroupTableOf(groupIndex), Q730GroupProfile(), Q730PageProfile(),
                                        *pageDocument, *pageDrive, -1);
    EXPECT_TRUE(group->CanOpen());
    group->Open(startRow);
    return *group;
}

void PagesFixture::Transmit() {
    drive->ClearLog();
    Messages().clear();
    group->Transmit();
}

void PagesFixture::Press(ParaPageCore& page, int row) {
    drive->ClearLog();
    Messages().clear();
    page.OnRowButton(row);
}

std::vector<std::string> PagesFixture::MessagesButUnwritten() const {
    const std::string list = Text(q730::kStrUnwrittenParameters, {""});
    std::vector<std::string> out;
    for (const std::string& message : drive->ui.messages) {
        // Searching back from position 0 can match only at the start, so this is a prefix test.
        if (message.rfind(list, 0) != 0) out.push_back(message);
    }
    return out;
}

std::vector<std::string> PagesFixture::Writes() const {
    std::vector<std::string> out;
    for (const std::string& frame : drive->Frames()) {
        // The function code is the two characters at offset 3; a frame too short to hold them gets
        // an empty code and is left out.
        const std::string function = frame.size() > 4 ? frame.substr(3, 2) : std::string();
        if (function == "06" || function == "10") out.push_back(frame);
    }
    return out;
}
