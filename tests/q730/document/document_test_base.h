// The set-up that the document tests share: the document's strings, a user
// interface that records messages, a program folder with the fixture files and
// a new document.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "project_fixture.h"

class DocumentTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDocumentStrings();
        InstallUiServices(&ui);
        doc = std::make_unique<CQ730Doc>(frame);
    }
    void TearDown() override { InstallUiServices(nullptr); }

    HeadlessUiServices ui;
    FixtureFolder folder;
    ProjectFrameState frame;
    std::unique_ptr<CQ730Doc> doc;
};
