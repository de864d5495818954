// Test data for the Q730 document: a definition file shaped like the shipped
// one (24 groups, 801 entries, the drive's parameter numbers), an initial-value
// file, a folder that holds them as the program folder, and a project with
// every section filled.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "q730/document/q730_doc.h"
#include "shared/base/ui_services.h"

using namespace q730;

// The parameter numbers of each group, in table order (group numbers 00 to 18, 20 to 24).
int FixtureGroupNumber(int groupIndex);
// PARAM.DAT text: "GG-NN Name GG-NN@<factory>$<set>*<rest>" lines, a "#Group GG" line after each group.
std::string DefinitionFileText();
// IntialParam.DAT text: `records` lines of `columns` values "r<record>c<column>", then END.
std::string InitialValuesText(int records = 54, int columns = 44);

// prefix, the number n, suffix: "r" 5 "c0" gives "r5c0".
std::string Numbered(const std::string& prefix, int n, const std::string& suffix = "");

void WriteTextFile(const std::filesystem::path& path, const std::string& text);
// Loads the Q730 resource bundle's strings.
void LoadDocumentStrings();

// A fresh folder under the temporary folder, removed again at destruction,
// holding PARAM.DAT and IntialParam.DAT; it becomes the program folder.
class FixtureFolder {
public:
    FixtureFolder();
    ~FixtureFolder();
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Fills every section that the project file carries: every set value, the
// print title, all 125 line records and the link map of lines 0 to 79, three
// comment lines with comments (one of exactly 52 characters), the
// function-block tables, notes of several kinds, the ladder counter, the
// model words and the trend curves.
void FillProject(CQ730Doc& doc, ProjectFrameState& frame);

// A project with every section filled, as benchmarks use one: the bundle's
// strings loaded, a user interface that records messages installed, the
// fixture folder as the program folder.
struct FilledProject {
    FilledProject();
    ~FilledProject();
    FilledProject(const FilledProject&) = delete;
    FilledProject& operator=(const FilledProject&) = delete;

    HeadlessUiServices ui;
    FixtureFolder folder;
    ProjectFrameState frame;
    std::unique_ptr<CQ730Doc> doc;
};
