// The R640 pages against the simulated drive on 127.0.0.1: a linked drive
// session (tests/r640/link/r640_drive.h), a project from the shipped
// definition files, the page engine's seams over both, and the page and group
// engines of the R640 tables.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../link/r640_drive.h"
#include "r640/document/r640_doc.h"
#include "r640/pages/group_tables.h"
#include "r640/pages/page_profile.h"
#include "r640/pages/page_seams.h"
#include "r640/pages/page_strings.h"
#include "r640/pages/page_tables.h"
#include "shared/base/ui_services.h"
#include "shared/pages/group_core.h"

// Second-family model codes: 0x1100000 plus the drive code.
inline constexpr int kSecond1205 = 0x1100000 + 1205;

// A numbered text with its arguments, as the pages show it.
std::string Text(int id, std::initializer_list<std::string> arguments = {});

// The read of the drive's run state.
inline const std::string kRunRead = "01 03 25 20 00 01 8E CC";

// Puts a text into a row's edit, or (text nullptr) selects item 1 of its list.
inline void SetRow(ParaPageCore& page, int row, const char* text) {
    const int control = page.Row(row).Control();
    if (text) {
        page.Values().SetText(control, text);
    } else {
        page.Values().SetSelection(control, 1);
    }
}

class PagesFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Links a simulated drive of this setup with a project of its model, the
    // drive's registers holding the project's set values.
    void Link(const R640Setup& setup = {});
    void ProjectInRange();
    // A page of the project, filled.
    ParaPageCore& Page(const PageTable& table);
    // A group of the project (the family of the model), opened at a start row.
    GroupCore& Group(int number, int startRow = -1);
    // Presses a row's button with a fresh request log and no messages.
    void Press(ParaPageCore& page, int row);
    // The open group's transmit with a fresh request log and no messages.
    void Transmit();
    std::vector<std::string>& Messages() { return ui.messages; }
    std::vector<std::string> Frames() const { return drive->Frames(); }
    // The frames of functions 0x06 and 0x10 only.
    std::vector<std::string> Writes() const;
    ParamEntry& Entry(int number, int position) {
        return document->Groups().at(size_t(number)).m_entries.at(size_t(position));
    }

    HeadlessUiServices ui;
    int station = 1;
    std::vector<std::chrono::milliseconds> pauses;
    std::unique_ptr<R640Drive> drive;
    ProjectValues project;
    std::unique_ptr<CR640Doc> document;
    std::unique_ptr<R640PageDrive> pageDrive;
    std::unique_ptr<R640PageDocument> pageDocument;
    std::vector<std::unique_ptr<ParaPageCore>> pages;
    std::unique_ptr<GroupCore> group;
};
