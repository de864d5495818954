// A ladder program with its fields for the editing tests, and dialogs that
// answer as the test says.
#pragma once

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "q730/ladder/ladder_document.h"
#include "q730/ladder/ladder_editor.h"

namespace q730 {

// The editor's origin in the editing tests.
inline constexpr int kOrigin = 300;

// The state behind the LadderDocument overrides sits in public members, so a test sets up and
// inspects directly what the editing functions reach through the interface. The constructor blanks
// the program, so a test starts with no lines of its own to clear.
class TestLadderDoc : public LadderDocument {
public:
    TestLadderDoc() { program.Blank(); }

    LadderProgram& Ladder() override { return program; }
    const LadderProgram& Ladder() const override { return program; }
    int LineCount() const override { return lineCount; }
    void SetLineCount(int count) override { lineCount = count; }
    int LadderCounter() const override { return counter; }
    void SetLadderCounter(int value) override { counter = value; }
    CElemNote& Notes() override { return notes; }
    const CElemNote& Notes() const override { return notes; }
    void SetModifiedFlag(bool value) override { modified = value; }

    // Writes a 16-byte line record ("I01-m0F\x03---\x05\x07Q03").
    void SetText(int line, const char* text) {
        LadderLine record;
        // The copy takes exactly LadderLine::Size bytes and does not look for a terminator. The
        // text must therefore hold at least 16 characters, padded with spaces where a slot is
        // empty; a shorter literal would be read past its end.
        std::memcpy(record.bytes.data(), text, LadderLine::Size);
        program.SetLine(line, record);
    }
    std::string Text(int line) const {
        const LadderLine record = program.Line(line);
        return std::string(record.bytes.begin(), record.bytes.end());
    }
    // Makes display line d a comment line with a first text.
    void AddComment(int displayLine, const std::string& text) {
        InsertCommentLine(*this, displayLine, {text, "", "", ""});
    }
    // Returns a reference into the program's link map, so a test can plant a value there as well
    // as read one. The offset is not checked here.
    uint8_t& Map(int line, int offset) { return program.LinkMapBytes(line)[static_cast<size_t>(offset)]; }

    LadderProgram program;
    int lineCount = BaseLineCount;
    int counter = 0;
    CElemNote notes;
    bool modified = false;
};

// Most calls record what the editor showed and then answer from fields the test filled in
// beforehand. Answers left unset act as Cancel for the contact, coil and comment dialogs, while a
// line deletion is agreed to by default.
class ScriptedEditorUi : public LadderEditorUi {
public:
    bool EditContact(std::array<uint8_t, 4>& slot, bool closed) override {
        // Recorded before the answer is written into the slot, so the list holds what the editor
        // offered, even for a dialog that is then cancelled.
        contactShown.push_back(std::string(slot.begin(), slot.end()));
        closedPreset = closed;
        if (!contactAnswer) return false;
        slot = *contactAnswer;
        return true;
    }
    bool EditCoil(CoilEdit& edit) override {
        coilShown.push_back(edit);
        // Calling an empty std::function throws, hence the test first. The function gets the edit
        // by reference, so it can change the fields as well as decide the result.
        return coilAnswer ? coilAnswer(edit) : false;
    }
    bool EditComment(std::array<std::string, 4>& lines) override {
        ++commentShown;
        if (!commentAnswer) return false;
        lines = *commentAnswer;
        return true;
    }
    bool AskDeleteLine(int displayLine) override {
        deleteAsked.push_back(displayLine);
        return deleteAnswer;
    }
    void ShowLinesDoNotFit() override { ++doNotFit; }

    std::optional<std::array<uint8_t, 4>> contactAnswer;
    std::function<bool(CoilEdit&)> coilAnswer;
    std::optional<std::array<std::string, 4>> commentAnswer;
    bool deleteAnswer = true;

    std::vector<std::string> contactShown;
    bool closedPreset = false;
    std::vector<CoilEdit> coilShown;
    int commentShown = 0;
    std::vector<int> deleteAsked;
    int doNotFit = 0;
};

// The parameter type accepts only a literal of four characters plus its terminating zero; another
// length does not compile. Slot("I01-") gives the bytes I, 0, 1 and -.
inline std::array<uint8_t, 4> Slot(const char (&text)[5]) {
    return {static_cast<uint8_t>(text[0]), static_cast<uint8_t>(text[1]), static_cast<uint8_t>(text[2]),
            static_cast<uint8_t>(text[3])};
}

}  // namespace q730
