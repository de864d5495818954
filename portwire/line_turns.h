// Whose turn it is on a line. Background work (a window's polls) lets a stop
// go ahead of it: a thread that polls installs a gate, which the link asks at
// each exchange boundary (before a request goes out, with the line's lock
// held). While the gate says so, the thread lets the line go: its gate either
// waits until it may go on, or throws to end the work in flight (its caller
// catches it), and nothing of that exchange has been sent.
//
// A claim on a line stands while a stop waits for its turn or runs: every
// gate other than its owner's yields on that line until it is gone, so the
// stop's exchanges follow the one in flight. A command a user pressed claims
// the line too, at a lower rank: background work yields to it, a stop does
// not. A claim made before its owner knows its line (nothing exchanged yet)
// stands on every line.
//
// The gate is also told how each exchange of its thread ended, so that the
// work it guards can learn what its exchanges met without every caller
// passing that on.
#pragma once

#include <functional>

#include "portwire/exchange.h"

class CSerial;

class TurnGate {
public:
    virtual ~TurnGate() = default;
    // Asked with the line's lock held: whether the calling thread must let
    // others go first on `line` now. Cheap; never waits.
    virtual bool MustYield(const CSerial* line) = 0;
    // Asked with the line's lock released, after MustYield said so: returns
    // when the thread may ask again, or throws to end the work in flight.
    virtual void Yield(const CSerial* line) = 0;
    // Told after an exchange that the thread asked for on `line` ended (a
    // closing read too, and a write refused before it went out, with what
    // refused it): how it ended, and whether the request was a write.
    virtual void Ended(const CSerial* /*line*/, const ExchangeResult& /*result*/, bool /*write*/) {}
};

// Installs the calling thread's gate (null removes it); the gate must outlive
// its installation.
void SetTurnGate(TurnGate* gate);
TurnGate* CurrentTurnGate();

// Called by the link once an exchange of the calling thread has ended: tells
// the thread's gate, if any.
inline void TellExchangeEnded(const CSerial* line, const ExchangeResult& result, bool write) {
    if (TurnGate* gate = CurrentTurnGate()) gate->Ended(line, result, write);
}

// Lets `gate` yield with `lock` let go until the calling thread may go on
// (see TakeTurn). True when it let the line go.
template <class Lock>
bool YieldTurns(TurnGate* gate, const CSerial* line, Lock& lock) {
    bool yielded = false;
    while (gate->MustYield(line)) {
        yielded = true;
        lock.unlock();
        try {
            gate->Yield(line);
        } catch (...) {
            lock.lock();
            throw;
        }
        lock.lock();
    }
    return yielded;
}

// Called by the link at an exchange boundary with its lock held in `lock`
// (a lockable that can be let go and taken again): lets the calling thread's
// gate yield until it may go on. The lock is held again however the gate
// returns, a throw that ends the work in flight too. True when the thread
// let the line go: others' exchanges may have come between. A thread with
// no gate, the common case, pays for the look only.
template <class Lock>
inline bool TakeTurn(const CSerial* line, Lock& lock) {
    TurnGate* gate = CurrentTurnGate();
    return gate != nullptr && YieldTurns(gate, line, lock);
}

// How much a claim goes ahead of: a command a user pressed goes ahead of
// background work, a stop ahead of commands too.
enum class ClaimRank { Command, Stop };

// A claim on a line by an owner (any address that names it, such as a
// poller). Movable; released when destroyed.
class LineClaim {
public:
    LineClaim() = default;
    // `line` null: every line.
    LineClaim(const CSerial* line, const void* owner, ClaimRank rank = ClaimRank::Stop);
    ~LineClaim();
    LineClaim(LineClaim&& other) noexcept;
    LineClaim& operator=(LineClaim&& other) noexcept;
    LineClaim(const LineClaim&) = delete;
    LineClaim& operator=(const LineClaim&) = delete;
    // Ends the claim now.
    void Release();
    bool Stands() const { return m_id != 0; }

private:
    unsigned long m_id = 0;
};

// Whether a claim of another owner than `owner`, of `rank` or above, stands on `line`.
bool ClaimedByOther(const CSerial* line, const void* owner, ClaimRank rank = ClaimRank::Command);
// Waits until no such claim stands on `line`, or `giveUp` holds (looked at
// whenever a claim ends, and at least every few milliseconds).
void WaitWhileClaimedByOther(const CSerial* line, const void* owner, const std::function<bool()>& giveUp,
                             ClaimRank rank = ClaimRank::Command);
