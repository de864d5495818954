// An R640 project as the shared project session keeps it: the document and
// the project-wide values it stores, in one object, so that Open reads a file
// into a new project and the shown one is replaced only when the whole file
// was taken.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "r640/document/r640_doc.h"
#include "shared/base/project_session.h"

namespace r640 {

class R640Project : public SessionProject {
public:
    // `values` seeds the project's own values (program folder, model, base
    // frequency); `committed` runs when the session makes it the shown project.
    R640Project(const ProjectValues& values, std::function<void(R640Project&)> committed);

    CR640Doc& Doc() { return *m_doc; }
    const CR640Doc& Doc() const { return *m_doc; }
    ProjectValues& Values() { return *m_values; }
    const std::string& LastError() const { return m_doc->LastError(); }

    bool Load(const std::string& path, std::string* message) override;
    bool Save(const std::string& path) override;
    bool IsModified() const override { return m_doc->IsModified(); }
    void SetModified(bool modified) override { m_doc->SetModifiedFlag(modified); }
    void Commit() override;

private:
    // The document holds a pointer to the values: both live on the heap, so
    // the pair keeps its link whatever happens to this object.
    std::unique_ptr<ProjectValues> m_values;
    std::unique_ptr<CR640Doc> m_doc;
    std::function<void(R640Project&)> m_committed;
};

// The file-name part of a path (after its last '/'); empty for an unsaved project.
std::string ProjectFileName(const std::string& path);

}  // namespace r640
