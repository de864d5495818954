// The R640 project file (.rf7): version 6, the model text, the set values of
// every group, the four trend curves, the base frequency index and the print
// title block. Texts are a 32-bit length and their bytes.
#include <string>

#include "r640/document/definition_file.h"
#include "r640/document/model_table.h"
#include "r640/document/r640_doc.h"
#include "shared/base/atomic_file.h"
#include "shared/base/byte_stream.h"
#include "shared/base/string_table.h"

namespace r640 {

namespace {

constexpr int32_t kVersion = 6;
constexpr size_t kMaxText = 99;
constexpr size_t kMaxCurveText = 49;
constexpr size_t kMaxProjectBytes = 16 * 1024 * 1024;

bool IsTableModel(const std::string& name) {
    int code = 0;
    std::string capacity;
    return LookupModelCode(name, code, capacity);
}

bool EndsInXx(const std::string& model) {
    return model.size() >= 2 && model.compare(model.size() - 2, 2, "xx") == 0;
}

// A name of the model table stays as it is: the reseller's names end without
// "xx", and that is how this program writes them. Such a name with "xx"
// appended is that model too.
// Old files name the other models without "xx", and the second family as
// "R640S-...".
std::string NormalisedModel(std::string model) {
    if (IsTableModel(model)) return model;
    if (EndsInXx(model)) {
        const std::string bare = model.substr(0, model.size() - 2);
        if (IsTableModel(bare)) return bare;
    }
    if (!EndsInXx(model)) model += "xx";
    if (model.compare(0, 5, "R640S") == 0) {
        model.erase(4, 1);
        const size_t dash = model.rfind('-');
        model.insert(dash == std::string::npos ? 0 : dash + 1, "S");
    }
    return model;
}

// Reads the project file into copies; the caller commits them.
class ProjectReader {
public:
    ProjectReader(std::span<const uint8_t> bytes, std::string& reason) : m_in(bytes), m_reason(reason) {}

    bool Text(std::string& text, size_t limit) {
        uint32_t length = 0;
        std::span<const uint8_t> bytes;
        if (!m_in.U32(length)) return Cut();
        if (length > limit) return Refuse("a text is longer than " + std::to_string(limit) + " bytes.");
        if (!m_in.View(length, bytes)) return Cut();
        text.assign(bytes.begin(), bytes.end());
        return true;
    }
    bool Int(int32_t& value) { return m_in.I32(value) || Cut(); }
    bool Count(int32_t& value, size_t limit, const char* what) {
        if (!Int(value)) return false;
        if (value < 0 || static_cast<size_t>(value) > limit)
            return Refuse(std::string("more ") + what + " than the table has.");
        return true;
    }
    bool AtEnd() const { return m_in.AtEnd(); }
    bool Refuse(const std::string& reason) {
        m_reason = reason;
        return false;
    }

private:
    bool Cut() { return Refuse("the file ends too early."); }

    ByteReader m_in;
    std::string& m_reason;
};

bool ReadGroups(ProjectReader& in, int version, int modelCode, std::vector<ParamGroup>& groups) {
    int32_t groupCount = 0;
    if (!in.Count(groupCount, groups.size(), "groups")) return false;
    for (size_t g = 0; g < static_cast<size_t>(groupCount); ++g) {
        // Second-family files before version 5 lack 00-00 at the head of group 00.
        const size_t shift = g == 0 && version < 5 && FamilyOf(modelCode) == 2 ? 1 : 0;
        std::vector<ParamEntry>& entries = groups[g].m_entries;
        int32_t count = 0;
        if (!in.Count(count, entries.size() - shift, "parameters in a group")) return false;
        for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
            if (!in.Text(entries[k + shift].m_strSet, kMaxText)) return false;
        }
    }
    return true;
}

bool ReadCurves(ProjectReader& in, ProjectValues& project) {
    for (TrendCurveSetting& curve : project.m_curves) {
        int32_t item = 0;
        if (!in.Int(item) || !in.Text(curve.name, kMaxCurveText) || !in.Text(curve.maximum, kMaxCurveText) ||
            !in.Text(curve.minimum, kMaxCurveText)) {
            return false;
        }
        curve.item = item;
    }
    return true;
}

void WriteCurves(ByteWriter& out, const ProjectValues& project) {
    for (const TrendCurveSetting& curve : project.m_curves) {
        out.I32(curve.item);
        out.Text(curve.name);
        out.Text(curve.maximum);
        out.Text(curve.minimum);
    }
}

}  // namespace

std::vector<uint8_t> CR640Doc::SerializeProject() const {
    ByteWriter out;
    out.I32(kVersion);
    out.Text(m_project->m_strModel);
    out.I32(static_cast<int32_t>(m_groups.size()));
    for (const ParamGroup& group : m_groups) {
        out.I32(static_cast<int32_t>(group.m_entries.size()));
        for (const ParamEntry& entry : group.m_entries) out.Text(entry.m_strSet);
    }
    WriteCurves(out, *m_project);
    out.I32(m_project->m_nBaseFreq);
    out.Text(m_project->m_strTitle);
    out.Text(m_project->m_strName);
    out.Text(m_project->m_strDepartment);
    return out.Take();
}

bool CR640Doc::LoadProject(std::span<const uint8_t> bytes, const std::string& fileName) {
    std::string reason;
    ProjectReader in(bytes, reason);
    ProjectValues project = *m_project;
    int32_t version = 0;
    const auto refused = [&] { return Fail(LoadString(kStrCannotOpen) + " " + fileName + ": " + reason); };
    // Every version begins with its number and the model's name: a file
    // without them is no project; a later version is told only for a file
    // that names a model of ours.
    const auto notAProject = [&] {
        return Fail(LoadString(kStrCannotOpen) + " " + fileName + LoadString(kStrNotAProject));
    };
    if (!in.Int(version) || version < 1 || !in.Text(project.m_strModel, kMaxText)) return notAProject();
    project.m_strModel = NormalisedModel(project.m_strModel);
    if (version > kVersion)
        return IsTableModel(project.m_strModel) ? Fail(LoadString(kStrFileTooNew)) : notAProject();
    std::string capacity;
    LookupModelCode(project.m_strModel, project.m_nModelCode, capacity);
    std::vector<ParamGroup> groups;
    std::string error;
    const std::string definitions = project.m_strProgramFolder + DefinitionFileOf(project.m_nModelCode);
    if (!LoadParamDefinitions(definitions, FamilyOf(project.m_nModelCode), groups, error)) return Fail(error);
    if (!ReadGroups(in, version, project.m_nModelCode, groups)) return refused();
    if (version > 2 && !ReadCurves(in, project)) return refused();
    int32_t baseFreq = project.m_nBaseFreq;
    if (!in.AtEnd() && !in.Int(baseFreq)) return refused();
    project.m_nBaseFreq = baseFreq;
    if (!in.AtEnd() && !(in.Text(project.m_strTitle, kMaxText) && in.Text(project.m_strName, kMaxText) &&
                         in.Text(project.m_strDepartment, kMaxText))) {
        return refused();
    }
    *m_project = std::move(project);
    m_groups = std::move(groups);
    m_paramChanged.fill(0);
    m_bInitSetValues = 0;
    ApplyBaseDefaults();
    return true;
}

bool CR640Doc::OnOpenDocument(const std::string& path) {
    if (m_project->m_bAutoRefresh) return Fail(LoadString(kStrUnderRefresh));
    std::vector<uint8_t> bytes;
    std::string reason;
    const size_t slash = path.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!ReadWholeFile(path, kMaxProjectBytes, bytes, &reason))
        return Fail(LoadString(kStrCannotOpen) + " " + fileName + ": " + reason);
    if (bytes.empty()) {
        if (!ReloadDefinitions()) return false;
    } else if (!LoadProject(bytes, fileName)) {
        return false;
    }
    // The loaded set values stay; the initial values reach the factory settings only.
    const bool applied = bytes.empty() || LoadInitialValues(InitialValuesPath());
    m_bInitSetValues = 1;
    m_project->m_strProjectPath = path;
    m_modified = false;
    return applied;
}

bool CR640Doc::SaveTo(const std::string& path) {
    std::string reason;
    if (!WriteFileAtomically(path, SerializeProject(), &reason)) return Fail(path + ": " + reason);
    m_project->m_strProjectPath = path;
    m_modified = false;
    return true;
}

}  // namespace r640
