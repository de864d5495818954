// One change of a drive's control word: read the register fresh, set, clear or
// toggle a bit, and write the word back, so that no stale copy of the word
// ever undoes what another window or the drive changed since.
#pragma once

#include <cstdint>
#include <functional>

#include "shared/monitor/register_port.h"

enum class BitChange : uint8_t { Set, Clear, Toggle };

struct ControlWordStep {
    uint16_t reg = 0;
    uint16_t mask = 0;
    BitChange change = BitChange::Set;
    // Write nothing when the change leaves the word as read.
    bool skipWhenUnchanged = false;
};

enum class StepOutcome : uint8_t {
    Written,    // the word was written and the drive echoed it
    Unchanged,  // the bit already held; nothing written (skipWhenUnchanged)
    ReadFailed,
    WriteFailed,
    // The drive answered the write, and a read after it shows the word
    // without the change (RunStopStep only).
    NotHeld,
};

struct ControlWordResult {
    StepOutcome outcome = StepOutcome::ReadFailed;
    RegisterResult reply;  // the failed exchange's, else the last one's
    uint16_t before = 0;   // the word as read
    uint16_t after = 0;    // the word as changed (written unless Unchanged)
    // RunStopStep: a write of the change went out and the drive answered it
    // (or, its answer lost, was read back holding it), though a later
    // exchange of the step failed.
    bool writeAnswered = false;
    // RunStopStep: a request of the step drew its reply only after the
    // link had stopped waiting for it (found as the line settled before the
    // next): the drive answers, too late for the time-out.
    bool answeredLate = false;
    // RunStopStep: its failure so far was told while it went on (StopOverdue).
    bool overdueTold = false;
};

uint16_t ApplyBitChange(uint16_t word, uint16_t mask, BitChange change);

ControlWordResult RunControlWordStep(RegisterPort& port, int station, const ControlWordStep& step);

// How often a STOP's step is made at most.
inline constexpr int kStopAttempts = 5;
// How many of the link's waits (RegisterPort::LineWaitMs) a STOP's own
// exchanges take at most before the user is told that the drive has not
// stopped yet: with the exchange in flight when STOP was pressed (which STOP
// goes ahead of) the user learns within six of them of the press whether
// the drive holds it, and why not.
inline constexpr int kStopTimeouts = 5;

// Told once, while a STOP's step goes on, what its last failed attempt found
// (the step's result as it would end there).
using StopOverdue = std::function<void(const ControlWordResult& failedSoFar)>;

// A STOP's step: as RunControlWordStep, then a read of the word: the step is
// done only when that read shows the drive holds the change. Made again
// while it fails and the drive still answers (a reply spoilt, cut short,
// late, a write refused for reads in doubt, a write unanswered whose
// read-back the drive answered, or answered and not held), until the drive
// holds the word, answers with a refusal, or the line is lost (two
// exchanges in a row heard nothing of the drive, each a time-out whose
// reply did not come while the line settled after it, or a request that a
// line never quiet kept back; the link failed), and kStopAttempts times at
// most. When, at the pace of the slowest attempt so far, the next attempt
// would end past kStopTimeouts waits of the line of the first, `overdue` is
// told the failure so far, once (unless the last exchange heard nothing of
// a drive that never answered late: the next such ends the step), and the
// step goes on: a drive that answers
// slowly, late or not at all is told in time, and a later success is the
// step's result. Each exchange's own result tells what it heard. The last
// step's result: Written or Unchanged only when the drive was seen to hold
// the word.
ControlWordResult RunStopStep(RegisterPort& port, int station, const ControlWordStep& step,
                              const StopOverdue& overdue = nullptr);
