// The open/save policy of a program's project, without a window: New, Open,
// Save and Save As, for any program whose project implements SessionProject.
//
// Open reads the file into a new project first; the shown project is replaced
// only when the whole file was read, and only then are the project's frame
// fields applied (Commit). A failed open changes nothing. A failed save keeps
// the old file (projects write through a temporary file), the path and the
// modified flag.
#pragma once

#include <functional>
#include <memory>
#include <string>

// What the session needs of a program's project.
class SessionProject {
public:
    virtual ~SessionProject() = default;
    // Reads the whole file into this new project. On failure nothing outside
    // the project changed and *message says why.
    virtual bool Load(const std::string& path, std::string* message) = 0;
    // Writes the whole project; the project shows its own failure message.
    virtual bool Save(const std::string& path) = 0;
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;
    // The project became the program's project: its frame fields (model words,
    // trend settings and the like) now apply.
    virtual void Commit() = 0;
};

class ProjectSession {
public:
    using Factory = std::function<std::unique_ptr<SessionProject>()>;
    explicit ProjectSession(Factory factory) : m_factory(std::move(factory)) {}

    SessionProject* Project() const { return m_project.get(); }
    // The project's file; empty for a project never saved.
    const std::string& Path() const { return m_path; }
    bool IsModified() const { return m_project && m_project->IsModified(); }

    // A new project, never saved, replaces the current one. Null when the
    // program could not make one (the current project is then closed).
    SessionProject* New();
    // Reads the file into a new project; on success it replaces the current
    // one and the path is the file's. False, with *message, and nothing
    // changed otherwise.
    bool Open(const std::string& path, std::string* message);
    // Writes the project to its own path (Save) or to a new one (Save As). On
    // success the path is the one written and the project is not modified.
    bool SaveTo(const std::string& path);
    // Forgets the project (the caller asked the save question).
    void Close();

    // Hands the project to the program's document adapter, which keeps it
    // alive as long as the session shows it; the session keeps using it.
    std::shared_ptr<SessionProject> Shared() const { return m_project; }

private:
    Factory m_factory;
    std::shared_ptr<SessionProject> m_project;
    std::string m_path;
};
