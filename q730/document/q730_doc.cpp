/*
 * Sets up a new project document and answers questions about its parameter flags. The constructor
 * loads the definition file that fills the presence table, which IsPresent reads by group number
 * and parameter number. ParamIndex turns such a number into an entry position, the column by which
 * the modified flags are kept.
 */
#include "q730/document/q730_doc.h"

#include <stdexcept>

#include "q730/document/document_strings.h"
#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace q730 {

void ProjectFrameState::InitTrendSettings() {
    for (TrendCurveSetting& curve : trendCurves) {
        curve = TrendCurveSetting{};
        curve.itemText = LoadString(kStrCurveNotShown);
    }
    trendSpan = 120000;
    trendStation = 0;
}

CQ730Doc::CQ730Doc(ProjectFrameState& frame) : m_pFrame(&frame), m_projectFrame(frame) {
    LoadParamTable(ProgramFile("PARAM.DAT"));
    m_ladder.Blank();
    // A new project's trend settings; the frame takes them when the project is committed.
    m_projectFrame.InitTrendSettings();
}

void CQ730Doc::OnNewDocument() {
    m_bModified = false;
    InitBlockTables();
}

namespace {

// The bounds are those of FlagTable, so one test serves both the presence and the modified table.
bool InTable(int row, int column) {
    return row >= 0 && row < 25 && column >= 0 && column < 100;
}

}  // namespace

bool CQ730Doc::IsPresent(int groupNumber, int number) const {
    return InTable(groupNumber, number) &&
           m_presence[static_cast<size_t>(groupNumber)][static_cast<size_t>(number)] != 0;
}

// With 00, 01 and 03 present, number 3 gives 2. An absent number gives the position of the next
// present one, so check IsPresent first.
int CQ730Doc::ParamIndex(int groupNumber, int number) const {
    int position = 0;
    for (int n = 0; n < number && n < 100; ++n) {
        position += IsPresent(groupNumber, n) ? 1 : 0;
    }
    return position;
}

bool CQ730Doc::IsParamChanged(int groupIndex, int position) const {
    return InTable(groupIndex, position) &&
           m_modified[static_cast<size_t>(groupIndex)][static_cast<size_t>(position)] != 0;
}

// Unlike IsParamChanged, which answers false outside the table, a write there throws.
void CQ730Doc::SetParamChanged(int groupIndex, int position, bool changed) {
    if (!InTable(groupIndex, position)) {
        throw std::out_of_range("modified flag out of range");
    }
    m_modified[static_cast<size_t>(groupIndex)][static_cast<size_t>(position)] = changed ? 1 : 0;
}

void CQ730Doc::ClearModifiedFlags() {
    m_modified = FlagTable{};
}

void CQ730Doc::ShowFileProblem(int stringId, const std::string& path) const {
    Ui().ShowMessage(LoadString(stringId) + "\n" + path, MessageKind::Error);
}

}  // namespace q730
