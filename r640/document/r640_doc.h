// The R640 project document's core: the parameter table of the project's
// model family, the changed flags, the firmware version of the last drive
// read and the initial-value records; its rebuilds and its project file.
// The project-wide values live in the frame's ProjectValues, which the
// document is handed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "r640/document/initial_values.h"
#include "r640/document/param_types.h"
#include "r640/document/project_values.h"

namespace r640 {

inline constexpr int kStrCannotOpen = 61579;    // "Can't open the file!"
inline constexpr int kStrFileTooNew = 61582;    // the file's version is newer than the program
inline constexpr int kStrNotAProject = 62358;   // after the file name: not a project or damaged
inline constexpr int kStrNoDisplay = 61491;     // "No display"
inline constexpr int kStrUnderRefresh = 61576;  // opening refused while auto-refresh runs

// The model text of a model line: what follows its first ':' (the whole line without one).
std::string ModelOfLine(const std::string& line);

class CR640Doc {
public:
    // The table of the project's model from the program folder, its
    // base-frequency values as factory settings and set values, the curves reset.
    explicit CR640Doc(ProjectValues& project);

    std::vector<ParamGroup>& Groups() { return m_groups; }
    const std::vector<ParamGroup>& Groups() const { return m_groups; }
    ProjectValues& Project() { return *m_project; }
    const ProjectValues& Project() const { return *m_project; }
    // The message of the last operation that failed.
    const std::string& LastError() const { return m_lastError; }

    // A new project: the initial values as factory settings and set values.
    bool OnNewDocument();

    // ---- Rebuilds: every set and read value of the old table is gone. ----
    // For the project's model code; false with LastError when the definition
    // or initial-value file does not serve the model (the old table stays).
    bool ReloadDefinitions();
    // For a model text ("...:name" or "name"): the project's model text, and
    // its code when the model table knows it.
    bool ChangeModel(const std::string& text);

    // Reads IntialParam.DAT and applies it; a file that cannot be read or is
    // short of the model's lines applies nothing (LastError: 61579 and why).
    bool LoadInitialValues(const std::string& path);
    void ApplyInitialValues();
    void SetBaseDefaults();
    void ApplyBaseDefaults();

    // ---- Project file (.rf7, version 6). ----
    std::vector<uint8_t> SerializeProject() const;
    // Decodes into copies and commits the table and the project values only
    // when the whole file was taken; false with LastError otherwise.
    bool LoadProject(std::span<const uint8_t> bytes, const std::string& fileName);
    // Opening and saving as the commands do them; a failed save keeps the old file.
    bool OnOpenDocument(const std::string& path);
    bool SaveTo(const std::string& path);

    // The changed flag shown on a list row: all groups shown (shownGroup -1)
    // count each group's heading row; one group shown, row 0 is its heading.
    int IsParamChanged(int row, int shownGroup) const;

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    int m_bInitSetValues = 1;
    std::vector<InitialRecord> m_initialRecords;
    float m_fFirmwareVersion = 0.0f;
    std::array<int, kGroupCount * 100> m_paramChanged{};

private:
    std::string InitialValuesPath() const;
    bool LoadTable(int modelCode, std::vector<ParamGroup>& groups);
    bool Fail(const std::string& message);

    ProjectValues* m_project;
    std::vector<ParamGroup> m_groups;
    std::string m_lastError;
    bool m_modified = false;
};

}  // namespace r640
