// The message boxes of both configurators and of the launcher under X with a
// window manager: the longest texts of each program's bundle (and the R640's
// message of a read in doubt, which its code holds) in the error dialog, the
// Yes/No question and the message box. Each box, as the X server shows it,
// stays about 600 pixels wide and whole on the screen, and its text stands
// whole inside it, wrapped to the box; a sentence of two clauses breaks
// between them. Run on a 1024x768 screen as well.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialog_host.h"
#include "r640/link/link_texts.h"
#include "shared/base/string_table.h"
#include "shared/monitor/live_helpers.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"
#include "support/gui/user_input.h"

namespace {

// The box with the window manager's frame: about 600 pixels.
constexpr int kMostBoxWidth = 620;
// The longest texts of each bundle shown.
constexpr size_t kLongestTexts = 3;

struct Program {
    const char* name;
    const char* bundle;   // folder under resources/
    const char* dialogs;  // the file with its error dialog
    bool asks;            // it has the Yes/No question too
    std::vector<std::string> codeTexts;
};

// The text numbers of a bundle, as its strings files list them.
std::vector<int> TextNumbers(const std::string& folder) {
    std::vector<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("strings") || entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
                numbers.push_back(std::stoi(line));
    }
    return numbers;
}

// The program's longest texts, with those its code holds.
std::vector<std::string> LongestTexts(const Program& program, const std::string& folder) {
    std::vector<std::string> texts;
    for (int number : TextNumbers(folder)) texts.push_back(LoadString(number));
    std::sort(texts.begin(), texts.end(),
              [](const std::string& a, const std::string& b) { return Wx(a).length() > Wx(b).length(); });
    texts.resize(std::min(texts.size(), kLongestTexts));
    texts.insert(texts.end(), program.codeTexts.begin(), program.codeTexts.end());
    return texts;
}

// The text without its blanks and line breaks: what a reader reads, however
// it is wrapped.
wxString Letters(const wxString& text) {
    wxString letters;
    for (wxUniChar c : text)
        if (c != ' ' && c != '\n') letters += c;
    return letters;
}

// The box as the X server shows it: about 600 pixels wide, whole on the screen.
void ExpectBoxOnScreen(const wxDialog& box) {
    const user_input::WindowOnScreen seen = user_input::Observe(box);
    EXPECT_LE(seen.frame.GetWidth(), kMostBoxWidth) << "the box is " << seen.frame.GetWidth() << " px wide";
    EXPECT_TRUE(user_input::WholeOnScreen(box));
}

// Where the box shows its text: the static text that holds it.
wxRect ShownTextRect(const wxDialog& box, const wxString& shown) {
    for (const wxWindow* child : box.GetChildren())
        if (const auto* text = dynamic_cast<const wxStaticText*>(child);
            text && text->GetLabelText() == shown)
            return text->GetRect();
    ADD_FAILURE() << "the box shows no text \"" << shown.utf8_string() << "\"";
    return wxRect();
}

// A painted text whole inside the box's client area.
void ExpectPaintedTextWhole(const wxDialog& box, const wxRect& text, const wxString& shown,
                            const wxString& message) {
    EXPECT_TRUE(wxRect(box.GetClientSize()).Contains(text))
        << "text at " << text.GetRight() << " of " << box.GetClientSize().GetWidth();
    EXPECT_EQ(Letters(shown), Letters(message));
}

// One of the dialogs that paint their text, shown modally: on screen as a
// box should be, its text whole inside it; a picture under `picture`.
template <class PaintedBox>
void ExpectPaintedBoxWhole(PaintedBox& box, const std::string& picture) {
    RunModal(box, [&] {
        ExpectBoxOnScreen(box);
        ExpectPaintedTextWhole(box, ShownTextRect(box, box.m_strShown), box.m_strShown, box.m_strText);
        if (!picture.empty()) Screenshot(box, picture);
        box.EndModal(wxID_CANCEL);
    });
}

// The box's static texts whole inside its client area, each as wide as its text.
void ExpectStaticTextWhole(wxDialog& box, const wxString& message) {
    const wxRect client(box.ClientToScreen(wxPoint(0, 0)), box.GetClientSize());
    wxString said;
    for (wxWindow* child : box.GetChildren()) {
        auto* text = dynamic_cast<wxStaticText*>(child);
        if (!text) continue;
        said += text->GetLabel();
        EXPECT_TRUE(client.Contains(text->GetScreenRect())) << Std(text->GetLabel());
        EXPECT_GE(text->GetSize().GetWidth(), text->GetBestSize().GetWidth()) << Std(text->GetLabel());
    }
    EXPECT_EQ(Letters(said), Letters(message));
}

class MessageBoxes : public testing::TestWithParam<Program> {
protected:
    static void TearDownTestSuite() {
        // The R640 bundle of the other tests of this program, as it was.
        ASSERT_TRUE(LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/"));
    }
};

TEST_P(MessageBoxes, WrapTheLongestTextsToTheScreen) {
    const Program& program = GetParam();
    const std::string folder = std::string(FERROWEN_SOURCE_DIR "/resources/") + program.bundle;
    const std::string dialogs = folder + program.dialogs;
    ASSERT_TRUE(LoadStringBundle(folder));
    ASSERT_TRUE(wxXmlResource::Get()->Load(dialogs));
    const std::string prefix = std::string("message_") + program.name;
    bool first = true;
    for (const std::string& text : LongestTexts(program, folder)) {
        SCOPED_TRACE(text);
        const wxString message = Wx(text);

        CErrorDlg error;
        error.m_strText = message;
        ExpectPaintedBoxWhole(error, first ? prefix + "_error" : "");
        if (program.asks) {
            CMessageDlg question;
            question.m_strText = message;
            ExpectPaintedBoxWhole(question, first ? prefix + "_question" : "");
        }

        ActOnNextDialog box([&](wxDialog& shown) {
            ExpectBoxOnScreen(shown);
            ExpectStaticTextWhole(shown, message);
            EXPECT_EQ(dynamic_cast<wxMessageDialogBase&>(shown).GetMessage(), message)
                << "the box says its message as given";
            if (first) Screenshot(shown, prefix + "_box");
            shown.EndModal(wxID_OK);
        });
        ShowMessageBox(message, wxOK | wxICON_WARNING);
        EXPECT_TRUE(box.Done());
        first = false;
    }
    EXPECT_TRUE(wxXmlResource::Get()->Unload(dialogs));
}

// The boxes of a live window's command that was not sent: a sentence of two
// clauses too long for one line breaks between them, the second whole on its
// line ("...before it:" / "that command was not sent to the drive."), in the
// message box of a command a STOP went ahead of and in the error dialog of a
// silent drive that tells the command it stopped.
TEST(CommandMessages, ASentenceOfTwoClausesBreaksBetweenThem) {
    const std::string folder = FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/";
    ASSERT_TRUE(LoadStringBundle(folder));
    ASSERT_TRUE(wxXmlResource::Get()->Load(folder + "shell-dialogs.xrc"));
    const auto secondClause = [](const std::string& text) { return Wx(text.substr(text.find(": ") + 2)); };
    const std::string superseded = LoadString(kStrCommandSuperseded);
    ActOnNextDialog box([&](wxDialog& shown) {
        wxString said;
        for (wxWindow* child : shown.GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child)) said += text->GetLabel();
        EXPECT_TRUE(said.EndsWith("\n" + secondClause(superseded))) << said.utf8_string();
        Screenshot(shown, "message_command_superseded");
        shown.EndModal(wxID_OK);
    });
    ShowMessageBox(Wx(superseded), wxOK | wxICON_WARNING);
    EXPECT_TRUE(box.Done());

    const std::string notSent = LoadString(kStrCommandNotSent);
    CErrorDlg error;
    error.m_strText = Wx("TimeOut!\n" + notSent);
    RunModal(error, [&] {
        EXPECT_TRUE(error.m_strShown.EndsWith("\n" + secondClause(notSent))) << error.m_strShown.utf8_string();
        Screenshot(error, "message_command_not_sent");
        error.EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(wxXmlResource::Get()->Unload(folder + "shell-dialogs.xrc"));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, MessageBoxes,
    testing::Values(Program{"q730", "q730/Uiskin/", "shell-dialogs.xrc", true, {}},
                    Program{"launcher", "launcher/Z7ozi/", "launcher-dialogs.xrc", false, {}},
                    Program{"r640", "r640/Uiskin/", "shell-dialogs.xrc", true, {r640::kTextRepliesInDoubt}}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
