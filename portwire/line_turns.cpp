/*
 * Keeps one process-wide list of claims behind a single mutex, and a gate pointer for each thread
 * that needs no lock. Constructing a claim on a line adds an entry; releasing it takes the entry
 * out and wakes the waiters. The query and the wait judge the list by the same test.
 */
#include "portwire/line_turns.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

thread_local TurnGate* t_gate = nullptr;

struct Claim {
    unsigned long id;
    const CSerial* line;
    const void* owner;
    ClaimRank rank;
};

// The claims of the process: few, short-lived (one a stop pressed).
struct Claims {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Claim> claims;
    // Starts at 1 because an id of 0 marks a LineClaim that holds nothing.
    unsigned long nextId = 1;
};

Claims& AllClaims() {
    static Claims claims;
    return claims;
}

// Call with the mutex held. Asked at Stop, a Command claim does not count; asked at Command, both
// do. A null line on either side matches every line.
bool StandsFor(const std::vector<Claim>& claims, const CSerial* line, const void* owner, ClaimRank rank) {
    return std::any_of(claims.begin(), claims.end(), [&](const Claim& claim) {
        return claim.owner != owner && claim.rank >= rank &&
               (claim.line == nullptr || line == nullptr || claim.line == line);
    });
}

}  // namespace

void SetTurnGate(TurnGate* gate) {
    t_gate = gate;
}

TurnGate* CurrentTurnGate() {
    return t_gate;
}

LineClaim::LineClaim(const CSerial* line, const void* owner, ClaimRank rank) {
    Claims& all = AllClaims();
    const std::lock_guard<std::mutex> lock(all.mutex);
    m_id = all.nextId++;
    all.claims.push_back({m_id, line, owner, rank});
}

LineClaim::~LineClaim() {
    Release();
}

LineClaim::LineClaim(LineClaim&& other) noexcept : m_id(other.m_id) {
    other.m_id = 0;
}

LineClaim& LineClaim::operator=(LineClaim&& other) noexcept {
    if (this != &other) {
        // The claim held so far must end first, or its entry would stay in the list with no id
        // left to release it.
        Release();
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void LineClaim::Release() {
    if (m_id == 0) return;
    Claims& all = AllClaims();
    {
        const std::lock_guard<std::mutex> lock(all.mutex);
        std::erase_if(all.claims, [this](const Claim& claim) { return claim.id == m_id; });
    }
    m_id = 0;
    all.changed.notify_all();
}

bool ClaimedByOther(const CSerial* line, const void* owner, ClaimRank rank) {
    Claims& all = AllClaims();
    const std::lock_guard<std::mutex> lock(all.mutex);
    return StandsFor(all.claims, line, owner, rank);
}

// giveUp runs with the mutex held, so it must not make, release or query a claim: that would lock
// the same mutex again.
void WaitWhileClaimedByOther(const CSerial* line, const void* owner, const std::function<bool()>& giveUp,
                             ClaimRank rank) {
    Claims& all = AllClaims();
    std::unique_lock<std::mutex> lock(all.mutex);
    // `giveUp` may change without a claim ending: it is looked at again
    // every few milliseconds.
    while (StandsFor(all.claims, line, owner, rank) && !giveUp()) {
        all.changed.wait_for(lock, std::chrono::milliseconds(5));
    }
}
