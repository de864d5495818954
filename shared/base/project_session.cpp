/*
 * Holds one project and its path, and replaces them only with a project that was made and
 * committed, and on Open loaded first. In Open the old project is still held while the new one
 * commits; in New it is released before.
 */
#include "shared/base/project_session.h"

SessionProject* ProjectSession::New() {
    Close();
    std::unique_ptr<SessionProject> project = m_factory();
    if (!project) return nullptr;
    project->Commit();
    m_project = std::move(project);
    return m_project.get();
}

bool ProjectSession::Open(const std::string& path, std::string* message) {
    std::unique_ptr<SessionProject> project = m_factory();
    if (!project) {
        if (message) message->clear();
        return false;
    }
    std::string why;
    if (!project->Load(path, &why)) {
        if (message) *message = why;
        return false;
    }
    project->Commit();
    m_project = std::move(project);
    m_path = path;
    return true;
}

bool ProjectSession::SaveTo(const std::string& path) {
    if (!m_project || path.empty() || !m_project->Save(path)) return false;
    m_path = path;
    m_project->SetModified(false);
    return true;
}

void ProjectSession::Close() {
    // Drops only the session's share; a holder of Shared() keeps the project alive.
    m_project.reset();
    m_path.clear();
}
