/*
 * Copies the editable parts of a ladder program into a ring of snapshots and back. Save moves to
 * the next slot and fills it, while Undo and Redo move one slot back or forward and write that
 * slot into the document. The current state takes a slot of its own, which is why four slots give
 * three steps. Save and Restore have to cover the same regions, or an undo would mix two states.
 */
#include "q730/ladder/ladder_undo.h"

#include <algorithm>

#include "q730/ladder/function_blocks.h"
#include "q730/ladder/ladder_document.h"

namespace q730 {

namespace {

constexpr size_t kBlocksStart = TimerBlock::RegionStart;
// The three tables travel as one block of 1200 bytes, so the counters must start 400 and the
// comparators 800 bytes after the timers.
static_assert(CounterBlock::RegionStart == kBlocksStart + 400 &&
              ComparatorBlock::RegionStart == kBlocksStart + 800);

template <size_t N>
void Take(std::array<uint8_t, N>& into, const LadderProgram& program, size_t start) {
    auto range = program.Range(start, N);
    std::copy(range.begin(), range.end(), into.begin());
}

template <size_t N>
void Put(const std::array<uint8_t, N>& from, LadderProgram& program, size_t start) {
    std::ranges::copy(from, program.Range(start, N).begin());
}

}  // namespace

LadderUndoRing::LadderUndoRing() : m_slots(std::make_unique<std::array<Slot, SlotCount>>()) {}

LadderUndoRing::~LadderUndoRing() = default;

void LadderUndoRing::Save(const LadderDocument& doc, LadderCellPos cursor) {
    // The count starts at -1, so the first Save only sets the base state. Five saves give 0, 1, 2,
    // 3, 3, and the fifth overwrites the first slot.
    m_undoCount = std::min(m_undoCount + 1, MaxSteps);
    m_redoCount = 0;
    m_current = (m_current + 1) % SlotCount;
    Slot& slot = (*m_slots)[static_cast<size_t>(m_current)];
    const LadderProgram& program = doc.Ladder();
    slot.cursor = cursor;
    slot.lineCount = doc.LineCount();
    Take(slot.lineText, program, LadderProgram::LineRecordsStart);
    Take(slot.linkMap, program, LadderProgram::LinkMapStart);
    Take(slot.flags, program, LadderProgram::LineFlagsStart);
    Take(slot.comments, program, 0);
    Take(slot.blocks, program, kBlocksStart);
}

void LadderUndoRing::Restore(const Slot& slot, LadderDocument& doc, LadderCellPos& cursor) const {
    LadderProgram& program = doc.Ladder();
    cursor = slot.cursor;
    // The line count goes in before the bytes, so the snapshot has the last word on the copied
    // regions.
    doc.SetLineCount(slot.lineCount);
    Put(slot.lineText, program, LadderProgram::LineRecordsStart);
    Put(slot.linkMap, program, LadderProgram::LinkMapStart);
    Put(slot.flags, program, LadderProgram::LineFlagsStart);
    Put(slot.comments, program, 0);
    Put(slot.blocks, program, kBlocksStart);
}

bool LadderUndoRing::Undo(LadderDocument& doc, LadderCellPos& cursor) {
    if (!CanUndo()) return false;
    --m_undoCount;
    m_redoCount = std::min(m_redoCount + 1, MaxSteps);
    // Adding SlotCount - 1 steps back without going negative: slot 0 leads to slot 3.
    m_current = (m_current + SlotCount - 1) % SlotCount;
    Restore((*m_slots)[static_cast<size_t>(m_current)], doc, cursor);
    return true;
}

bool LadderUndoRing::Redo(LadderDocument& doc, LadderCellPos& cursor) {
    if (!CanRedo()) return false;
    --m_redoCount;
    // No cap is needed: each redo takes back an earlier undo, so the two counts together stay
    // within MaxSteps.
    ++m_undoCount;
    m_current = (m_current + 1) % SlotCount;
    Restore((*m_slots)[static_cast<size_t>(m_current)], doc, cursor);
    return true;
}

}  // namespace q730
