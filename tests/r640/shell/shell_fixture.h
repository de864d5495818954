// A simulated R640 drive on 127.0.0.1, a project document of the shipped
// data files and the shell's link over both, for the shell's command tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "r640/shell/drive_commands.h"
#include "r640_drive.h"
#include "shared/base/ui_services.h"

class ShellFixture : public testing::Test {
protected:
    explicit ShellFixture(R640Setup setup = {});
    ~ShellFixture() override;

    // The request frames since the last ClearLog.
    std::vector<std::string> Frames() const { return drive.Frames(); }
    // The messages shown since the last call.
    std::vector<std::string> TakeMessages();
    // Set values and drive values that the groups' own checks let through.
    void MakeWritable();
    void SetText(int group, int entry, const std::string& text) {
        document->Groups()[static_cast<size_t>(group)].m_entries[static_cast<size_t>(entry)].m_strSet = text;
    }
    // Every set value of the document, group after group.
    std::vector<std::string> SetValues() const;

    R640Drive drive;
    ProjectValues values;
    std::unique_ptr<CR640Doc> document;
    ShellLink link{drive.session, drive.transfer, drive.transport};
    HeadlessUiServices ui;
};
