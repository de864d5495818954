/*
 * Checks which project a session holds, under which path, and when that changes. The session gets
 * its projects from a factory, here fakes that read and write a map instead of files. A project
 * takes effect only through Commit, which copies its fields to the shared Program, so the tests
 * can tell there whether a new or opened project has replaced the one before.
 */
#include "shared/base/project_session.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// What the projects of a test did to the program: the frame fields the last
// committed project applied, and the files as the projects wrote them.
struct Program {
    std::string frameFields = "start";
    std::map<std::string, std::string> files;
};

class FakeProject : public SessionProject {
public:
    FakeProject(Program& program, std::string fields) : m_program(program), m_fields(std::move(fields)) {}
    // A path that is unknown or holds "damaged" fails before m_fields is touched. On failure
    // message must point to a string.
    bool Load(const std::string& path, std::string* message) override {
        const auto file = m_program.files.find(path);
        if (file == m_program.files.end() || file->second == "damaged") {
            *message = "cannot read " + path;
            return false;
        }
        m_fields = file->second;
        return true;
    }
    bool Save(const std::string& path) override {
        // Fails before the map is written, so a refused save leaves no entry. Success does not
        // clear m_modified; the tests expect the session to do that.
        if (path.find("read-only") != std::string::npos) return false;
        m_program.files[path] = m_fields;
        return true;
    }
    bool IsModified() const override { return m_modified; }
    void SetModified(bool modified) override { m_modified = modified; }
    void Commit() override { m_program.frameFields = m_fields; }

private:
    Program& m_program;
    std::string m_fields;
    bool m_modified = false;
};

class ProjectSessionTest : public ::testing::Test {
protected:
    ProjectSessionTest() {
        program.files["/p/a.qpc"] = "fields of a";
        program.files["/p/bad.qpc"] = "damaged";
    }
    Program program;
    // Declared after program and so destroyed before it, since the fakes keep a reference to
    // program.
    ProjectSession session{[this] { return std::make_unique<FakeProject>(program, "new"); }};
};

TEST_F(ProjectSessionTest, NewProjectAppliesItsFieldsAndHasNoPath) {
    // Opened first, so that New has a path to drop and applied fields to replace.
    ASSERT_TRUE(session.Open("/p/a.qpc", nullptr));
    ASSERT_NE(session.New(), nullptr);
    EXPECT_EQ(program.frameFields, "new");
    EXPECT_TRUE(session.Path().empty());
}

TEST_F(ProjectSessionTest, OpenReplacesTheProjectOnlyWhenTheFileWasRead) {
    ASSERT_TRUE(session.Open("/p/a.qpc", nullptr));
    // Kept to show that after a failed open the session still holds the same object, not an equal
    // one loaded again.
    SessionProject* shown = session.Project();
    shown->SetModified(true);
    struct Case {
        const char* path;
        const char* message;
    };
    const Case failures[] = {{"/p/bad.qpc", "cannot read /p/bad.qpc"},
                             {"/p/missing.qpc", "cannot read /p/missing.qpc"}};
    for (const Case& c : failures) {
        SCOPED_TRACE(c.path);
        std::string message;
        EXPECT_FALSE(session.Open(c.path, &message));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(session.Project(), shown);
        EXPECT_EQ(session.Path(), "/p/a.qpc");
        EXPECT_TRUE(session.IsModified());
        EXPECT_EQ(program.frameFields, "fields of a");
    }
}

// The same session fails and then succeeds: only the second save moves the path and clears the
// change mark.
TEST_F(ProjectSessionTest, AFailedSaveKeepsPathAndChanges) {
    ASSERT_TRUE(session.Open("/p/a.qpc", nullptr));
    session.Project()->SetModified(true);
    EXPECT_FALSE(session.SaveTo("/read-only/a.qpc"));
    EXPECT_EQ(session.Path(), "/p/a.qpc");
    EXPECT_TRUE(session.IsModified());
    EXPECT_EQ(program.files.count("/read-only/a.qpc"), 0u);

    EXPECT_TRUE(session.SaveTo("/p/b.qpc"));
    EXPECT_EQ(session.Path(), "/p/b.qpc");
    EXPECT_FALSE(session.IsModified());
    EXPECT_EQ(program.files["/p/b.qpc"], "fields of a");
}

TEST_F(ProjectSessionTest, NothingToSaveWithoutAProjectOrAPath) {
    // Refused twice for different reasons: first there is no project, then there is one but the
    // path is empty.
    EXPECT_FALSE(session.SaveTo("/p/c.qpc"));
    session.New();
    EXPECT_FALSE(session.SaveTo(""));
    session.Close();
    EXPECT_EQ(session.Project(), nullptr);
    EXPECT_FALSE(session.IsModified());
}

}  // namespace
