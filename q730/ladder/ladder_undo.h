// The ladder view's undo history: a ring of four snapshots of the program's
// lines, comments and the timer, counter and comparator tables, taken after
// every edit. At most three edits can be undone; a new edit after an undo
// discards the redo steps. Undo and redo leave the modified flag alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "q730/ladder/ladder_geometry.h"
#include "q730/ladder/ladder_program.h"

namespace q730 {

class LadderDocument;

class LadderUndoRing {
public:
    static constexpr int SlotCount = 4;
    static constexpr int MaxSteps = 3;

    LadderUndoRing();
    ~LadderUndoRing();
    LadderUndoRing(const LadderUndoRing&) = delete;
    LadderUndoRing& operator=(const LadderUndoRing&) = delete;

    // Stores the program and the cell cursor as the newest step.
    void Save(const LadderDocument& doc, LadderCellPos cursor);
    bool CanUndo() const { return m_undoCount >= 1 && m_undoCount <= MaxSteps && m_current >= 0; }
    bool CanRedo() const { return m_redoCount >= 1 && m_redoCount <= MaxSteps; }
    // Restores the step before (after) the current one into the document and
    // the cursor; false, with nothing changed, when there is none.
    bool Undo(LadderDocument& doc, LadderCellPos& cursor);
    bool Redo(LadderDocument& doc, LadderCellPos& cursor);

    int UndoCount() const { return m_undoCount; }
    int RedoCount() const { return m_redoCount; }
    int CurrentSlot() const { return m_current; }

private:
    struct Slot {
        LadderCellPos cursor;
        int lineCount = 0;
        std::array<uint8_t, LadderProgram::LineRegionSize> lineText{};
        std::array<uint8_t, LadderProgram::LineRegionSize> linkMap{};
        std::array<uint8_t, MaxDisplayLines> flags{};
        std::array<uint8_t, LadderProgram::CommentBytes> comments{};
        // The timer, counter and comparator regions, which lie side by side.
        std::array<uint8_t, 1200> blocks{};
    };
    void Restore(const Slot& slot, LadderDocument& doc, LadderCellPos& cursor) const;

    std::unique_ptr<std::array<Slot, SlotCount>> m_slots;
    int m_undoCount = -1;
    int m_redoCount = 0;
    int m_current = -1;
};

}  // namespace q730
