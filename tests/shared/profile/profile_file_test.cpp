// The programs' profile keeps every value the toolkit's own file profile
// writes: read as the programs read it, changed, written and read again.
#include "shared/profile/profile_file.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace {

// The name only labels failures; the text is UTF-8, and the entry's place in the table decides the
// key it is kept under.
struct Value {
    const char* name;
    std::string text;
};

// An entry's index gives its key, so inserting one in the middle renumbers those after it. The
// empty value must still be found as an entry that exists, not be taken for a missing one. The
// control-character text is split in two literals because a hex escape would otherwise take the b
// as a further digit.
const Value kValues[] = {
    {"a quote inside", "/home/u/projects/my \"best\" drive.qpc"},
    {"quotes in a title", "Pump \"A\" speed"},
    {"a quote at the end", "/tmp/a b\""},
    {"a quote first", "\"quoted\" start"},
    {"a leading blank", " /tmp/lead.qpc"},
    {"blanks at the end", "/tmp/trail.qpc  "},
    {"backslashes", "C:\\Projects\\pump.qpc"},
    {"a backslash at the end", "/tmp/x\\"},
    {"a tab", "a\tb"},
    {"non-ASCII", "/home/u/проекты/泵 1.qpc"},
    {"a dollar", "$HOME/p.qpc"},
    {"an equals sign and a comment mark", "a=b;c#d"},
    {"empty", ""},
    {"an escape sequence", "/tmp/a\x1B[1m.qpc"},
    {"a delete", "/tmp/b\x7F.qpc"},
    {"other control characters",
     "a\x01\x08\x0B\x0C\x1F"
     "b"},
    {"a vertical tab first", "\x0B/tmp/v.qpc"},
    {"a form feed first and last", "\x0C/tmp/f.qpc\x0C"},
    {"line breaks", "a\nb\rc\r\n"},
};

constexpr const char* kGroup = "/My File List/";

// Keys count from 1: index 0 gives "/My File List/MyFile1".
wxString Key(size_t index) {
    return wxString(kGroup) + wxString::Format("MyFile%d", static_cast<int>(index + 1));
}

// Warnings and failed checks of the toolkit, which would reach the user in a box.
class RecordingLog : public wxLog {
public:
    std::vector<std::string> said;

protected:
    // The toolkit numbers graver levels lower, so this keeps errors and warnings and drops plain
    // messages and anything more talkative.
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Warning) said.push_back(std::string(text.utf8_str()));
    }
};

// The toolkit's assert handler is a plain function that carries no context, so it reaches the
// test's list through this pointer. While it is null, failed checks are dropped.
std::vector<std::string>* g_checks = nullptr;

void RecordCheck(const wxString&, int, const wxString&, const wxString& condition, const wxString& message) {
    if (g_checks) g_checks->push_back(std::string((condition + " " + message).utf8_str()));
}

// Each value of the table under its key, with the added entry when given.
void ExpectValues(wxConfigBase& profile, const std::string& added) {
    for (size_t i = 0; i < std::size(kValues); ++i) {
        wxString value;
        EXPECT_TRUE(profile.Read(Key(i), &value)) << kValues[i].name;
        EXPECT_EQ(std::string(value.utf8_str()), kValues[i].text) << kValues[i].name;
    }
    // An empty added text means the entry must be absent: Read then returns false and leaves the
    // value empty, which satisfies both checks.
    wxString value;
    EXPECT_EQ(profile.Read("/Settings/Added", &value), !added.empty());
    EXPECT_EQ(std::string(value.utf8_str()), added);
}

TEST(ProgramProfile, KeepsEveryValueTheToolkitWrites) {
    // Declared first so that the toolkit outlives the profiles and the log handling below.
    wxInitializer toolkit;
    ASSERT_TRUE(toolkit.IsOk());
    auto* log = new RecordingLog;
    // The toolkit owns its active target, so the new log is not held here; the one it replaces is,
    // until it is put back at the end.
    std::unique_ptr<wxLog> previous(wxLog::SetActiveTarget(log));
    std::vector<std::string> checks;
    g_checks = &checks;
    const wxAssertHandler_t previousHandler = wxSetAssertHandler(RecordCheck);

    TestFolder folder;
    const std::string path = folder.File("profile.conf");
    {
        wxFileConfig toolkitProfile(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                    wxCONFIG_USE_LOCAL_FILE);
        for (size_t i = 0; i < std::size(kValues); ++i)
            ASSERT_TRUE(toolkitProfile.Write(Key(i), wxString::FromUTF8(kValues[i].text)));
        // Flushed by hand to see the result, which the destructor could not report. The block then
        // ends, so this profile is gone before the file is opened again.
        ASSERT_TRUE(toolkitProfile.Flush());
    }
    {
        std::unique_ptr<wxConfigBase> profile(OpenProfileFile(path));
        ExpectValues(*profile, "");
        // One change, as a program makes it; the lines of the others stay.
        profile->Write("/Settings/Added", "new \"one\"");
        ASSERT_TRUE(profile->Flush());
    }
    {
        std::unique_ptr<wxConfigBase> profile(OpenProfileFile(path));
        ExpectValues(*profile, "new \"one\"");
        // The group written anew, as the recent projects are.
        std::vector<wxString> values;
        // All values are read before the group is deleted, since deleting it removes the entries
        // they come from. The added entry lies in another group and must survive.
        for (size_t i = 0; i < std::size(kValues); ++i) values.push_back(profile->Read(Key(i)));
        profile->DeleteGroup(kGroup);
        for (size_t i = 0; i < values.size(); ++i) profile->Write(Key(i), values[i]);
        ASSERT_TRUE(profile->Flush());
    }
    {
        std::unique_ptr<wxConfigBase> profile(OpenProfileFile(path));
        ExpectValues(*profile, "new \"one\"");
    }
    // The streamed front() is evaluated only when the check fails, so an empty list is not
    // touched.
    EXPECT_TRUE(log->said.empty()) << log->said.front();
    EXPECT_TRUE(checks.empty()) << checks.front();
    wxSetAssertHandler(previousHandler);
    g_checks = nullptr;
    // Setting the previous target returns the recording log, which is deleted here; its messages
    // have to be read before this line.
    delete wxLog::SetActiveTarget(previous.release());
}

}  // namespace
