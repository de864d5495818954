/*
 * Builds the document's parameter table and fills in its defaults. A rebuild loads the definition
 * file for the project's model code, clears the changed flags, then checks and applies the
 * initial-value records. Model code, model text and base frequency are taken from the shared
 * ProjectValues at each step, so they must be set beforehand.
 */
#include "r640/document/r640_doc.h"

#include "r640/document/definition_file.h"
#include "r640/document/model_table.h"
#include "shared/base/string_table.h"

namespace r640 {

void InitTrendSettings(ProjectValues& project) {
    for (TrendCurveSetting& curve : project.m_curves) curve = {0, LoadString(kStrNoDisplay), "10.00", "0.00"};
    project.m_nTrendStation = 0;
}

// Only a pointer to the project is kept, so it must outlive the document.
CR640Doc::CR640Doc(ProjectValues& project) : m_project(&project) {
    LoadTable(project.m_nModelCode, m_groups);
    SetBaseDefaults();
    InitTrendSettings(project);
}

bool CR640Doc::Fail(const std::string& message) {
    m_lastError = message;
    return false;
}

std::string CR640Doc::InitialValuesPath() const {
    return m_project->m_strProgramFolder + "IntialParam.DAT";
}

bool CR640Doc::LoadTable(int modelCode, std::vector<ParamGroup>& groups) {
    std::string error;
    const std::string path = m_project->m_strProgramFolder + DefinitionFileOf(modelCode);
    if (!LoadParamDefinitions(path, FamilyOf(modelCode), groups, error)) return Fail(error);
    return true;
}

bool CR640Doc::OnNewDocument() {
    m_bInitSetValues = 1;
    return LoadInitialValues(InitialValuesPath());
}

bool CR640Doc::ReloadDefinitions() {
    // Loaded into a local table, so a definition file that fails leaves the old table and its
    // flags untouched.
    std::vector<ParamGroup> groups;
    if (!LoadTable(m_project->m_nModelCode, groups)) return false;
    m_groups = std::move(groups);
    m_paramChanged.fill(0);
    return LoadInitialValues(InitialValuesPath());
}

std::string ModelOfLine(const std::string& line) {
    const size_t colon = line.find(':');
    return colon == std::string::npos ? line : line.substr(colon + 1);
}

bool CR640Doc::ChangeModel(const std::string& text) {
    m_project->m_strModel = ModelOfLine(text);
    std::string capacity;
    LookupModelCode(m_project->m_strModel, m_project->m_nModelCode, capacity);
    return ReloadDefinitions();
}

bool CR640Doc::LoadInitialValues(const std::string& path) {
    // Emptied first, so an earlier model's records do not linger after a failure. New ones are
    // kept only once the cover check has passed, before any value is written.
    m_initialRecords.clear();
    const std::string cannot = LoadString(kStrCannotOpen) + " IntialParam.DAT: ";
    std::vector<InitialRecord> records;
    if (!ReadInitialValuesFile(path, records)) return Fail(cannot + "the file cannot be opened.");
    std::string reason;
    if (!InitialValuesCover(records, m_project->m_nModelCode, reason)) return Fail(cannot + reason);
    m_initialRecords = std::move(records);
    ApplyInitialValues();
    return true;
}

// LoadProject clears m_bInitSetValues so that this step spares the set values from the file;
// OnOpenDocument then sets it back to 1.
void CR640Doc::ApplyInitialValues() {
    ApplyInitialRecords(m_initialRecords, m_project->m_nModelCode, m_bInitSetValues != 0, m_groups);
}

void CR640Doc::SetBaseDefaults() {
    ApplyBaseFrequencyValues(m_project->m_nModelCode, m_project->m_strModel, m_project->m_nBaseFreq, true,
                             m_groups);
}

void CR640Doc::ApplyBaseDefaults() {
    ApplyBaseFrequencyValues(m_project->m_nModelCode, m_project->m_strModel, m_project->m_nBaseFreq, false,
                             m_groups);
}

int CR640Doc::IsParamChanged(int row, int shownGroup) const {
    if (shownGroup >= 0) {
        if (row <= 0 || shownGroup >= kGroupCount) return 0;
        return m_paramChanged[static_cast<size_t>(shownGroup * 100 + row - 1)];
    }
    // Each group takes one heading row plus its entries. With 20 entries in group 00, row 23 loses
    // 21 and becomes row 2 of group 01, which reads flag 101.
    for (size_t g = 0; g < m_groups.size() && g < kGroupCount; ++g) {
        if (row == 0) return 0;  // the group's heading
        const int entries = static_cast<int>(m_groups[g].m_entries.size());
        // Each group has 100 flag slots; an entry beyond them counts as unchanged instead of
        // reading the next group's flags.
        if (row <= entries) return row - 1 < 100 ? m_paramChanged[g * 100 + static_cast<size_t>(row - 1)] : 0;
        row -= entries + 1;
    }
    return 0;
}

}  // namespace r640
