// The Q730 pages against the simulated drive: a linked drive session (see
// tests/q730/link/link_test_support.h), the page engine's seams over it, and
// the page and group engines of the Q730's tables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../link/link_test_support.h"
#include "q730/pages/group_tables.h"
#include "q730/pages/page_profile.h"
#include "q730/pages/page_seams.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "shared/base/param_codes.h"
#include "shared/pages/group_core.h"
#include "shared/pages/para_page_core.h"

// Loads strings-pages.txt beside the link's texts.
void LoadPageStrings();

// A numbered text with its arguments, as the pages show it.
std::string Text(int id, std::initializer_list<std::string> arguments = {});

class PagesFixture : public ::testing::Test {
protected:
    // Links a simulated drive of this setup with a project from the shipped PARAM.DAT.
    void Link(const DriveSetup& setup = {});
    // A page of the project, filled.
    ParaPageCore& Page(const PageTable& table);
    // A group of the project, opened at a start row.
    GroupCore& Group(int groupIndex, int startRow = 0);
    // The open group's transmit with a fresh request log and no messages.
    void Transmit();
    // Presses a row's button with a fresh request log.
    void Press(ParaPageCore& page, int row);
    std::vector<std::string>& Messages() { return drive->ui.messages; }
    // The messages but the list of parameters that the drive's version left
    // out of a group write (tested on its own).
    std::vector<std::string> MessagesButUnwritten() const;
    // The frames the drive received, functions 0x06 and 0x10 only.
    std::vector<std::string> Writes() const;

    std::unique_ptr<LinkedDrive> drive;
    std::unique_ptr<Q730PageDrive> pageDrive;
    std::unique_ptr<Q730PageDocument> pageDocument;
    std::vector<std::unique_ptr<ParaPageCore>> pages;
    std::unique_ptr<GroupCore> group;
    std::vector<int> changedGroups;
    // The groups whose rows the list repainted, in order.
    std::vector<int> repainted;
};
