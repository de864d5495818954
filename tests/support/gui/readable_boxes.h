// Every kind of box a program shows (information, warning, error, Yes/No
// question), shown through the program's own user-interface services as its
// commands show them, read through the accessibility bus as a screen reader
// reads it: the box's labels hold its whole text, wrapped or not. Texts: a
// program's two-line failure, a sentence longer than a box is wide, Chinese
// and Cyrillic. Program-neutral: each program's GUI tests run it in their
// session, on an accessibility bus started before the program.
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>

#include <string>
#include <vector>

#include "shared/base/ui_services.h"
#include "shared/ui/wx_text.h"
#include "support/gui/accessibility_bus.h"
#include "support/gui/scripted_dialogs.h"
#include "support/gui/user_input.h"

namespace readable_boxes {

enum class Kind { Information, Warning, Error, Question };

struct Text {
    const char* name;
    const char* text;
};

inline const Text kTexts[] = {
    {"failure", "TimeOut!\nThe station num 1 communcation error!"},
    {"long",
     "The values read from station 1 cannot be trusted: a reply answered another request. The project is "
     "unchanged, and nothing was written to the drive. Check the line and the station numbers, then read "
     "again."},
    {"chinese",
     "通讯错误：站号 1 "
     "没有应答。请检查通讯线、波特率和站号设置，然后再读一次。项目没有改变，变频器也没有写入任何"
     "参数。"},
    {"cyrillic",
     "Ошибка связи: станция 1 не отвечает. Проверьте кабель, скорость и номер станции, затем повторите "
     "чтение. "
     "Проект не изменён, в привод ничего не записано."},
};

inline const char* NameOf(Kind kind) {
    switch (kind) {
        case Kind::Information:
            return "information";
        case Kind::Warning:
            return "warning";
        case Kind::Error:
            return "error";
        default:
            return "question";
    }
}

// The text without blanks and line breaks: what a reader reads, however the
// box wraps it.
inline std::string Letters(const std::string& text) {
    std::string letters;
    for (char c : text)
        if (c != ' ' && c != '\n') letters += c;
    return letters;
}

// Shows the box of `kind` with `text` through Ui() as the program's commands
// do; once it is on screen, reads it through the accessibility bus, keeps a
// picture `picture` (none when empty) and closes it.
inline void ExpectBoxReadable(ScriptedDialogs& dialogs, ScreenReader& reader, Kind kind,
                              const std::string& text, const std::string& picture) {
    ReadWindow seen;
    std::string title;
    dialogs.Expect(ActOnScreen(
        [&](wxDialog* box) {
            title = Std(box->GetTitle());
            seen = reader.Read(title);
            box->EndModal(wxID_CANCEL);
        },
        picture));
    if (kind == Kind::Question)
        Ui().AskYesNo(text, true);
    else
        Ui().ShowMessage(text, kind == Kind::Information ? MessageKind::Information
                               : kind == Kind::Warning   ? MessageKind::Warning
                                                         : MessageKind::Error);
    ASSERT_TRUE(seen.found) << "the screen reader found no window \"" << title << "\"";
    EXPECT_EQ(seen.name, title);
    std::string said;
    for (const std::string& label : seen.labels) said += label;
    EXPECT_EQ(Letters(said), Letters(text)) << testing::PrintToString(seen.labels);
}

// Every text in the box of `kind`, read by one screen reader, a picture of
// each under `prefix`.
inline void ExpectEveryTextReadable(ScriptedDialogs& dialogs, Kind kind, const std::string& prefix) {
    ScreenReader reader;
    for (const Text& text : kTexts) {
        SCOPED_TRACE(text.name);
        ExpectBoxReadable(dialogs, reader, kind, text.text, prefix + "-" + NameOf(kind) + "-" + text.name);
    }
}

// A box that a screen reader's action opens, read by the reader that opened
// it: the reader acts on the menu item `item` of the main window (listed
// without opening its menu) and is answered at once; while the box it opened
// is on screen, the same reader finds the box's button `button` and presses
// it, which closes the box. The program answers the reader while the box is
// open, and the box's loop reads the reader's questions.
inline void ExpectBoxOfAnActionReadable(ScriptedDialogs& dialogs, const std::string& item,
                                        const std::string& button) {
    AccessiblePresser reader;
    ASSERT_TRUE(reader.FindMenuItem(item));
    std::string answer;
    bool found = false;
    bool closed = false;
    bool acted = false;
    dialogs.Expect(ActOnScreen([&](wxDialog* box) {
        user_input::WaitFor([&] { return !(answer = reader.Answer()).empty(); },
                            "the screen reader's answer to its action");
        found = !answer.empty() && reader.Find(button);
        closed = found && reader.Press() &&
                 user_input::WaitFor([&] { return !box->IsModal(); }, "the screen reader's press to close the box");
        acted = true;
    }));
    ASSERT_TRUE(reader.Press());
    EXPECT_TRUE(user_input::WaitFor([&] { return acted; }, "the box of " + item));
    EXPECT_EQ(answer, "pressed") << "the program did not answer the action while its box was open";
    EXPECT_TRUE(found) << "the screen reader did not find the box's " << button;
    EXPECT_TRUE(closed) << "the screen reader's press did not close the box";
    EXPECT_EQ(dialogs.Pending(), 0u) << "no box came";
}

inline std::string KindName(const testing::TestParamInfo<Kind>& info) {
    return NameOf(info.param);
}

inline const auto kKinds = testing::Values(Kind::Information, Kind::Warning, Kind::Error, Kind::Question);

}  // namespace readable_boxes
