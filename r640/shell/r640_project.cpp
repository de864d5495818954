/*
 * Keeps a document together with its own copy of the project values. Loading and saving go
 * straight to the document, and a commit runs the callback handed over at construction.
 */
#include "r640/shell/r640_project.h"

namespace r640 {

// Members are built in declaration order: m_values comes before m_doc, so *m_values exists when
// the document is given it.
R640Project::R640Project(const ProjectValues& values, std::function<void(R640Project&)> committed)
    : m_values(std::make_unique<ProjectValues>(values)),
      m_doc(std::make_unique<CR640Doc>(*m_values)),
      m_committed(std::move(committed)) {}

bool R640Project::Load(const std::string& path, std::string* message) {
    if (m_doc->OnOpenDocument(path)) return true;
    if (message) *message = m_doc->LastError();
    return false;
}

bool R640Project::Save(const std::string& path) {
    return m_doc->SaveTo(path);
}

void R640Project::Commit() {
    if (m_committed) m_committed(*this);
}

std::string ProjectFileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

}  // namespace r640
