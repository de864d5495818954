// Replacing one ladder element by another without a window: the check of a
// typed element text against the element ranges of the drive's PLC, the
// search from the cell cursor (down, up, or all around), the rules that keep
// the program valid (a coil never takes a contact-only kind, a contact slot
// never a block name, a T, C, G, F, AS or MD coil is never used twice), one
// replacement with a confirmation and replace all. The replace dialog feeds
// it the typed texts; the questions and messages go through ReplaceUi.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "q730/ladder/ladder_geometry.h"

namespace q730 {

class LadderDocument;
class LadderEditor;

enum class ReplaceDirection : int { Up = 0, Down = 1, All = 2 };

// The dialog's completion of a typed text: D, d and - become D---, d--- and
// ----, a find text -- becomes ----, an empty text four spaces.
std::string ExtendTypedText(const std::string& typed, bool findText);

// Normalises an extended text in place (I1 and I001 become I01, AS1 becomes
// AS01) and checks its element number against the PLC's ranges (I 1-6, Q 1-2,
// M 1-15, T C G F 1-8, AS MD 1-4); 0 when valid, 2 when not.
int CheckElementText(std::string& text);

class ReplaceUi {
public:
    virtual ~ReplaceUi() = default;
    // A find or new text that is no element; `typed` as the user typed it.
    virtual void ShowInvalidText(const std::string& typed) = 0;
    virtual void ShowNotFound(const std::string& findText) = 0;
    // Replace the find text by the new text? Yes is true.
    virtual bool AskReplace(const std::string& findTyped, const std::string& newTyped) = 0;
    // The found cell cannot take the new element; `usedElement` names the
    // coil that the program uses already (empty when the slot cannot hold the
    // kind). True (Yes) goes on past the cell.
    virtual bool AskRefused(const std::string& findText, const std::string& newText,
                            const std::string& usedElement) = 0;
    // The cursor moved: scroll its line into view and repaint.
    virtual void ShowCursor(LadderCellPos cursor) = 0;
};

class LadderReplacer {
public:
    LadderReplacer(LadderDocument& doc, LadderEditor& editor, ReplaceUi& ui);

    // Next / OK: finds the next cell, asks, and replaces it.
    void Next(const std::string& findTyped, const std::string& newTyped, ReplaceDirection direction);
    // Replaces every cell found in the direction after one question; each
    // cell at most once, so a new text that still matches ends the run.
    // The number of cells written.
    int ReplaceAll(const std::string& findTyped, const std::string& newTyped, ReplaceDirection direction);

    // Finds the next cell holding the find text from the cell cursor and puts
    // the cursor on it; the position in the line records (16 x line + 0, 4, 8
    // for a contact, + 13 for the coil's letter), or none.
    std::optional<int> SearchNext(const std::string& findText, ReplaceDirection direction);
    // Moves the cursor n columns (-2 to 2) from a slot column, across lines.
    void MoveCursor(int n);
    std::optional<int> FoundPosition() const { return m_found; }

private:
    enum class Applied { Written, Refused, Stop };
    bool CheckTexts(const std::string& findTyped, const std::string& newTyped, std::string& findText,
                    std::string& newText);
    // Applies the replacement rules to the cell; Refused after the user chose
    // to go on, Stop when not.
    Applied Apply(int position, const std::string& findText, const std::string& newText);
    std::string UsedCoil(const std::string& newText) const;
    void Write(int position, const std::string& newText);
    // One cell on in the search direction (down and all), so that the next
    // search starts behind it; the up search already starts before the cursor.
    void StepPast(int position, ReplaceDirection direction);
    void AfterWrite();

    LadderDocument& m_doc;
    LadderEditor& m_editor;
    ReplaceUi& m_ui;
    std::optional<int> m_found;
};

}  // namespace q730
